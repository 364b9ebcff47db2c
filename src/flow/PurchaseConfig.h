// The shop's purchases: one component on the main scene, made by the game
// session and reached through PurchaseConfig::instance(). It owns the stored
// purchase state (the getters and setters below read and write the stored
// settings straight away, nothing is cached), asks the native part's store for
// a product, grants what was paid exactly once per order (PurchaseJournal.h),
// runs the month cards (progress/MonthCards.h) and the first-purchase gift, and
// puts the lasting products back from the store's purchase history.
//
// Buying, as a screen does it:
//
//     auto* shop = PurchaseConfig::instance();
//     if (shop->CanBuy(4)) shop->Buy(4);          // "Iap_Buy"; the store asks the player
//     ... later frames: the store's success -> the grant, then on the interface's
//     messages ShopGrant{Product, 4, 14000} and the plain "ShopBought"
//     shop->Owns(4); shop->GetTuhao() == 1;
//
// A cancelled or failed payment is not answered by the store: the shop stays as
// it was. A success message that names no product, or one the store was not
// asked for (repeated, or before any request), grants nothing and is logged
// once. Every grant sends "Iap_Buy_Success", ShopGrant and "ShopBought".
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "progress/MonthCards.h"
#include "progress/Products.h"
#include "progress/PurchaseJournal.h"
#include "progress/SettingKeys.h"
#include "services/PurchaseCallBack.h"
#include "util/Singleton.h"

namespace PassengerOrvellan {

// Sent on the interface's typed messages after each grant of the shop (the
// effects play the diamond burst and the purchase sound from it; the shop's
// screens show their "bought" popups).
struct ShopGrant {
    enum class Kind { Product, FirstPack, MonthCardDay };
    Kind kind = Kind::Product;
    int product = -1;  // Product: the index; MonthCardDay: 13 common, 12 super; FirstPack: -1
    int diamonds = 0;
    bool afterRestart = false;  // a paid order granted at the start after the game had stopped
};

// Sent when a month card ends (its month is over or its 30 claims made).
struct MonthCardEnded {
    MonthCardKind card = MonthCardKind::Common;
};

class PurchaseConfig : public Core::Utilities::Singleton<PurchaseConfig>, public PurchaseCallBack {
public:
    // The plain message sent whenever owned products, the month cards or the first-purchase gift change.
    static constexpr std::string_view kShopBought = "ShopBought";

    // --- The stored state --------------------------------------------------------------
    int GetNoAd() const { return SettingKeys::PURCHASE_NO_AD.get(); }
    int GetSuperGate() const { return SettingKeys::PURCHASE_SUPER_GATE.get(); }
    int GetManager() const { return SettingKeys::PURCHASE_MANAGER.get(); }
    int GetLimitedKill() const { return SettingKeys::PURCHASE_LIMITED_KILL.get(); }
    int GetTuhao() const { return SettingKeys::PURCHASE_TUHAO.get(); }
    int GetFirst() const { return SettingKeys::PURCHASE_FIRST.get(); }
    int GetDiamondBag() const { return SettingKeys::PURCHASE_DIAMOND_BAG.get(); }
    int GetMonthCardSuper() const { return SettingKeys::PURCHASE_MONTH_CARD_SUPER.get(); }
    int GetMonthCardCommon() const { return SettingKeys::PURCHASE_MONTH_CARD_COMMON.get(); }
    int GetDiscount1() const { return SettingKeys::PURCHASE_DISCOUNT_1.get(); }
    int GetDiscount2() const { return SettingKeys::PURCHASE_DISCOUNT_2.get(); }
    int GetRestore() const { return SettingKeys::PURCHASE_RESTORE.get(); }
    int GetReadyFirst() const { return SettingKeys::PURCHASE_READYFIRST.get(); }
    int GetPuka() const { return SettingKeys::PURCHASE_PUKA.get(); }
    int GetChaoka() const { return SettingKeys::PURCHASE_CHAOKA.get(); }
    int GetPukaReady() const { return SettingKeys::PURCHASE_PUKAREADY.get(); }
    int GetChaokaReady() const { return SettingKeys::PURCHASE_CHAOKAREADY.get(); }
    std::string GetPukaDate() const { return SettingKeys::PURCHASE_PUKADATE.get(); }
    std::string GetChaokaDate() const { return SettingKeys::PURCHASE_CHAOKADATE.get(); }
    std::string GetPukaEnd() const { return SettingKeys::PURCHASE_PUKAEND.get(); }
    std::string GetChaokaEnd() const { return SettingKeys::PURCHASE_CHAOKAEND.get(); }
    int GetPukaCount() const { return SettingKeys::PURCHASE_PUKACOUNT.get(); }
    int GetChaokaCount() const { return SettingKeys::PURCHASE_CHAOKACOUNT.get(); }

    // The owned flags' setters store 1; the others store (the counts add) the value given.
    void SetNoAd() { SettingKeys::PURCHASE_NO_AD.set(1); }
    void SetSuperGate() { SettingKeys::PURCHASE_SUPER_GATE.set(1); }
    void SetManager() { SettingKeys::PURCHASE_MANAGER.set(1); }
    void SetLimitedKill() { SettingKeys::PURCHASE_LIMITED_KILL.set(1); }
    void SetTuhao() { SettingKeys::PURCHASE_TUHAO.set(1); }
    void SetFirst() { SettingKeys::PURCHASE_FIRST.set(1); }
    void SetDiamondBag() { SettingKeys::PURCHASE_DIAMOND_BAG.set(1); }
    void SetMonthCardSuper() { SettingKeys::PURCHASE_MONTH_CARD_SUPER.set(1); }
    void SetMonthCardCommon() { SettingKeys::PURCHASE_MONTH_CARD_COMMON.set(1); }
    void SetDiscount1() { SettingKeys::PURCHASE_DISCOUNT_1.set(1); }
    void SetDiscount2() { SettingKeys::PURCHASE_DISCOUNT_2.set(1); }
    void SetRestore() { SettingKeys::PURCHASE_RESTORE.set(1); }
    void SetReadyFirst(int v) { SettingKeys::PURCHASE_READYFIRST.set(v); }
    void SetPuka(int v) { SettingKeys::PURCHASE_PUKA.set(v); }
    void SetChaoka(int v) { SettingKeys::PURCHASE_CHAOKA.set(v); }
    void SetPukaReady(int v) { SettingKeys::PURCHASE_PUKAREADY.set(v); }
    void SetChaokaReady(int v) { SettingKeys::PURCHASE_CHAOKAREADY.set(v); }
    void SetPukaDate(std::string_view v) { SettingKeys::PURCHASE_PUKADATE.set(v); }
    void SetChaokaDate(std::string_view v) { SettingKeys::PURCHASE_CHAOKADATE.set(v); }
    void SetPukaend(std::string_view v) { SettingKeys::PURCHASE_PUKAEND.set(v); }
    void SetChaokaend(std::string_view v) { SettingKeys::PURCHASE_CHAOKAEND.set(v); }
    void SetPukaCount(int add) { SettingKeys::PURCHASE_PUKACOUNT.set(GetPukaCount() + add); }
    void SetChaokaCount(int add) { SettingKeys::PURCHASE_CHAOKACOUNT.set(GetChaokaCount() + add); }

    // --- The catalogue, for display ----------------------------------------------------
    // The product of an index (0 to 15), or null; its name, price text, tab and contents.
    static const Product* GetProduct(int index) { return Products::find(index); }

    // --- Buying --------------------------------------------------------------------------
    // A lasting product whose every flag is set, or a month card running.
    bool Owns(int index) const;
    // An order of the product is with the store (asked, not answered yet).
    bool IsAsked(int index) const;
    // The product exists, is not owned (diamond packs never are), its month card
    // does not run, and the shop can record its order.
    bool CanBuy(int index) const;
    // Records the order, sends "Iap_Buy" and asks the store; false (with a log
    // line) when the product cannot be bought now. The grant follows the
    // store's success on a later frame. Asked again while its order is out,
    // the store is asked again for the same order.
    bool Buy(int index);

    // --- Month cards -------------------------------------------------------------------
    MonthCardStatus CardStatus(MonthCardKind card) const { return MonthCards::Status(card); }
    // Today's diamonds of a card (with the burst): the diamonds, or nullopt when
    // not claimable now. Yuekalingqu takes 1 for the common card, 2 for the super card.
    std::optional<int> ClaimMonthCard(MonthCardKind card);
    std::optional<int> Yuekalingqu(int i);
    // Ends the cards that are over (MonthCardEnded each) and keeps the ready
    // flags in step with today; run on the card tab, and by this component
    // whenever the local date changes.
    std::vector<MonthCardKind> EvaluateMonthCards();

    // --- First-purchase gift -----------------------------------------------------------
    // Every purchase until the gift is claimed makes it ready (READYFIRST 1).
    bool FirstPackReady() const { return GetFirst() != 1 && GetReadyFirst() == 1; }
    // 120 diamonds, once: FIRST 1, READYFIRST 0. False when not ready.
    bool ClaimFirstPack();

    // --- Restore -----------------------------------------------------------------------
    // Asks the store for its purchase history; its answer puts the lasting
    // products back (flags only: no diamonds, no month card) and sets RESTORE.
    void RequestRestore();

    // --- The store's answers (through the ad manager) ----------------------------------
    void Success(std::string_view index) override;
    void Restore(std::string_view indexes) override;

    // Where the orders are kept (the data folder's orders.json).
    const PurchaseJournal& journal() const { return *journal_; }

    // Where a grant may be stopped by a test that kills the game there: the
    // order marked paid and nothing granted, or granted and not yet marked so.
    enum class GrantStep { Paid, Granted };
    static void SetGrantStepForTests(std::function<void(GrantStep step, int product)> hook);

    void onCreate() override;
    void update() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "PurchaseConfig"; }

private:
    // Puts the product's content in the stored settings and the saved record.
    void grant(const Product& product);
    // After a grant: the analytics event and the messages.
    void granted(const Product& product, bool afterRestart);
    // Orders found paid at the start (once, on the first frame): granted now,
    // unless the saved record shows their grant landed.
    void settlePaidOrders();
    void shopBought();

    std::unique_ptr<PurchaseJournal> journal_;
    bool settled_ = false;
    bool restoreAsked_ = false;
    std::optional<CalendarDate> evaluatedOn_;
    float dateCheckTimer_ = 0;
};

}  // namespace PassengerOrvellan
