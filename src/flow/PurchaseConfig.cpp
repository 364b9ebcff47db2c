/*
 * Turns a purchase into stored content: Buy records an order and asks the store, and the store's
 * later answer reaches Success, which marks the order paid, grants it and marks it granted. The
 * journal and the saved diamond count are the shared state. Their write order lets
 * settlePaidOrders tell, after a restart, whether a paid order's grant already landed, so that
 * settlement has to come before a new grant changes the balance. The month cards are evaluated
 * from update when the local date changes, and a restore sets flags from the purchase history
 * without going through orders. Screens learn of changes through the interface's messages, which
 * are skipped when there is no interface.
 */
#include "flow/PurchaseConfig.h"

#include <algorithm>

#include "economy/Config.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "progress/GameDataManager.h"
#include "progress/LastingPurchases.h"
#include "services/AdManager.h"
#include "services/AnalyUtil.h"
#include "ui/UserInterface.h"
#include "util/LogText.h"

namespace PassengerOrvellan {

namespace {

// The hook is empty unless a test sets it, so Success checks it before each call.
std::function<void(PurchaseConfig::GrantStep, int)>& grantStepHook() {
    static std::function<void(PurchaseConfig::GrantStep, int)> hook;
    return hook;
}

std::string said(std::string_view method, std::string_view text) {
    return std::string(method) + " \"" + Core::Utilities::LogText(text) + "\"";
}

// The event carries the product's name under the key "scene"; neither the order id nor the price
// is sent.
void sendIap(std::string_view event, const Product& p) {
    AnalyUtil::sendEvent(event, {{"scene", std::string(p.name)}});
}

// Null while no interface exists. Callers then skip the message, but the grant or claim itself
// still goes through.
ui::Messages* messages() {
    auto* ui = ui::UserInterface::instance();
    return ui ? &ui->messages() : nullptr;
}

}  // namespace

void PurchaseConfig::SetGrantStepForTests(std::function<void(GrantStep step, int product)> hook) {
    grantStepHook() = std::move(hook);
}

void PurchaseConfig::onCreate() {
    Singleton<PurchaseConfig>::onCreate();
    // A component that is not the instance stops here, with no journal and without taking over the
    // store's answers.
    if (!isInstance()) return;
    journal_ = std::make_unique<PurchaseJournal>(PurchaseJournal::defaultPath());
    // Answers the store gives without a request of this run (a payment it
    // finishes after a restart) come here too.
    if (auto* ads = AdManager::instance()) ads->SetPurchaseCallBack(this);
}

void PurchaseConfig::onDestroy() {
    // Only the instance unhooks itself, so destroying a duplicate does not cut the live shop off
    // from the store.
    if (isInstance())
        if (auto* ads = AdManager::instance()) ads->SetPurchaseCallBack(nullptr);
    Singleton<PurchaseConfig>::onDestroy();
}

void PurchaseConfig::update() {
    // On the first frame, once the screens and effects listen: what was paid
    // before the game stopped, then the cards' day.
    if (!settled_) {
        // Orders go first, so a month card granted from a paid order is already running when the
        // cards are evaluated.
        settlePaidOrders();
        EvaluateMonthCards();
    }
    // The cards' day turns at local midnight, whether or not a screen looks.
    dateCheckTimer_ += engine::Time::unscaledDeltaTime();
    // The date is compared about once a second of real time, whatever the game's time scale: at
    // 0.02 s a frame, roughly every fifty frames.
    if (dateCheckTimer_ < 1.0f) return;
    dateCheckTimer_ = 0;
    // An empty evaluatedOn_ differs from any date. If a store answer settled the orders before the
    // first frame, the block above is skipped and the cards get their first evaluation here.
    if (evaluatedOn_ != Today()) EvaluateMonthCards();
}

void PurchaseConfig::shopBought() {
    if (auto* m = messages()) m->send(kShopBought);
}

// ---- buying ----

bool PurchaseConfig::Owns(int index) const {
    const Product* p = Products::find(index);
    if (!p) return false;
    // A card counts as owned only while it runs, so it can be bought again once it has ended.
    if (p->card) return MonthCards::Status(*p->card).running;
    return p->owned();
}

bool PurchaseConfig::IsAsked(int index) const { return journal_ && journal_->asked(index) != nullptr; }

// An unknown index is not owned either, so the product has to be looked up here as well. Buy does
// not call this; it makes its own checks so that each refusal gets its own log line.
bool PurchaseConfig::CanBuy(int index) const {
    return Products::find(index) != nullptr && !Owns(index) && journal_ && journal_->usable() &&
           AdManager::instance() != nullptr;
}

bool PurchaseConfig::Buy(int index) {
    const Product* p = Products::find(index);
    const std::string what = "Buy " + std::to_string(index);
    if (!p) {
        engine::Log::error(what + ": there is no such product");
        return false;
    }
    // This refusal also supports recovery: settlePaidOrders takes owned flags as proof that a
    // product without diamonds was granted, which holds only if they were not all set when it was
    // ordered.
    if (Owns(index)) {
        engine::Log::info(what + " (" + std::string(p->name) + "): already owned; the store is not asked");
        return false;
    }
    auto* ads = AdManager::instance();
    if (!ads) {
        engine::Log::error(what + ": no ad manager to reach the store");
        return false;
    }
    // The order is on disk before the store hears of it: a success can then
    // always be matched to what was asked, even after a restart.
    PurchaseJournal::Order order;
    if (!journal_->ask(index, &order)) {
        engine::Log::error(what + ": the order cannot be recorded, so the store is not asked");
        return false;
    }
    engine::Log::info(what + " (" + std::string(p->name) + ", " + p->priceText() + "): order " +
                      std::to_string(order.id) + " asked of the store");
    sendIap(Config::Iap_Buy, *p);
    ads->Purchase(index, this);
    return true;
}

void PurchaseConfig::Success(std::string_view text) {
    // If the answer arrives before the first frame, older paid orders must be compared with the
    // diamond count as it was saved. Granting this product first would shift the count and hide a
    // grant that had landed.
    settlePaidOrders();
    const auto index = Products::parseIndex(text);
    if (!index) {
        engine::Log::error("==Tallowen==, " + said("PurchaseNativeToGame", text) +
                           " names no product (0 to 15); nothing is granted");
        return;
    }
    // Only an order still waiting on the store can be granted. Once it is marked paid, a repeated
    // success message finds nothing here and stops.
    const PurchaseJournal::Order* asked = journal_->asked(*index);
    if (!asked) {
        engine::Log::error("==Tallowen==, " + said("PurchaseNativeToGame", text) +
                           ": no order of this product is with the store (repeated, or never asked); nothing is "
                           "granted");
        return;
    }
    const Product& p = *Products::find(*index);
    // The id is copied because asked points to the journal's order, and the journal is changed
    // below.
    const std::int64_t id = asked->id;
    auto& progress = GameDataManager::instance();
    // The record is saved, then the order marked paid with the diamonds it
    // holds: after a crash the saved diamonds tell whether the grant landed.
    progress.SaveData();
    if (!journal_->markPaid(id, progress.GetDiamond()))
        engine::Log::error("Purchases: order " + std::to_string(id) +
                           " is granted without a durable record (the journal cannot be written)");
    engine::Log::info(said("PurchaseNativeToGame", text) + ": order " + std::to_string(id) + " (" +
                      std::string(p.name) + ") paid");
    // A stop here leaves the order paid and the saved diamonds unchanged, so the next start grants
    // it.
    if (grantStepHook()) grantStepHook()(GrantStep::Paid, p.index);
    grant(p);
    // A stop here leaves the grant saved but the order still marked paid, so the next start only
    // closes it.
    if (grantStepHook()) grantStepHook()(GrantStep::Granted, p.index);
    journal_->markGranted(id);
    granted(p, false);
}

void PurchaseConfig::grant(const Product& p) {
    // The first-purchase gift waits from any purchase until it is claimed.
    if (GetFirst() != 1) SetReadyFirst(1);
    for (const IntSetting* flag : p.flags) flag->set(1);
    if (p.card) MonthCards::Start(*p.card);
    auto& progress = GameDataManager::instance();
    if (p.diamonds > 0) progress.AddDiamond(p.diamonds);
    // The save comes last and before the callers mark the order granted. If the game stops after
    // the flags are set but before this save, a diamond product still shows its old balance and is
    // granted again in full; setting its flags to 1 twice changes nothing.
    progress.SaveData();
}

// Runs after the order is marked granted, so listeners hear of it only once the content is saved
// and the order closed.
void PurchaseConfig::granted(const Product& p, bool afterRestart) {
    engine::Log::info("Purchases: " + std::string(p.name) + " granted" +
                      (p.diamonds > 0 ? " with " + std::to_string(p.diamonds) + " diamonds" : std::string()));
    sendIap(Config::Iap_Buy_Success, p);
    if (auto* m = messages()) m->send(ShopGrant{ShopGrant::Kind::Product, p.index, p.diamonds, afterRestart});
    shopBought();
}

void PurchaseConfig::settlePaidOrders() {
    if (settled_) return;
    // Set before the loop, so a listener reacting to a grant's messages cannot start a second
    // settlement.
    settled_ = true;
    auto& progress = GameDataManager::instance();
    for (const auto& order : journal_->paid()) {
        const Product* p = Products::find(order.product);
        if (!p) {
            engine::Log::error("Purchases: order " + std::to_string(order.id) + " names no product (" +
                               std::to_string(order.product) + "); it is closed without a grant");
            // Closing the order keeps it from coming back as paid at the next start.
            journal_->markGranted(order.id);
            continue;
        }
        // Saved just before the order was marked paid and right after its
        // grant: the saved diamonds are the ones before, or those after. A
        // product without diamonds is one whose flags were not all set
        // before (the shop sells no product already owned).
        const bool landed = p->diamonds > 0 ? progress.GetDiamond() == order.diamondsBefore + p->diamonds : p->owned();
        // For example, with 500 diamonds before and a product of 14000, a saved count of 14500
        // means the grant landed and the order is only closed; a count of 500 means it is granted
        // now.
        if (landed) {
            engine::Log::info("Purchases: order " + std::to_string(order.id) + " (" + std::string(p->name) +
                              ") was granted before the game stopped; it is closed");
            journal_->markGranted(order.id);
            continue;
        }
        engine::Log::info("Purchases: order " + std::to_string(order.id) + " (" + std::string(p->name) +
                          ") was paid before the game stopped; it is granted now");
        grant(*p);
        journal_->markGranted(order.id);
        granted(*p, true);
    }
}

// ---- month cards ----

std::optional<int> PurchaseConfig::ClaimMonthCard(MonthCardKind card) {
    const auto diamonds = MonthCards::Claim(card);
    // Nothing is saved or announced when the card has no claim to give.
    if (!diamonds) return std::nullopt;
    GameDataManager::instance().SaveData();
    const int product = card == MonthCardKind::Common ? 13 : 12;
    if (auto* m = messages()) m->send(ShopGrant{ShopGrant::Kind::MonthCardDay, product, *diamonds, false});
    // A claim can be the card's last, so the cards are evaluated again at once and MonthCardEnded
    // follows the claim's own message. That evaluation may send ShopBought too, so listeners can
    // hear it twice for one claim.
    EvaluateMonthCards();
    shopBought();
    return diamonds;
}

std::optional<int> PurchaseConfig::Yuekalingqu(int i) {
    if (i == 1) return ClaimMonthCard(MonthCardKind::Common);
    if (i == 2) return ClaimMonthCard(MonthCardKind::Super);
    engine::Log::error("Yuekalingqu " + std::to_string(i) + ": 1 is the common card, 2 the super card");
    return std::nullopt;
}

std::vector<MonthCardKind> PurchaseConfig::EvaluateMonthCards() {
    // Recording the day here also covers calls from screens, so update does not evaluate again
    // until the date changes.
    evaluatedOn_ = Today();
    const auto before = std::make_pair(GetPukaReady(), GetChaokaReady());
    auto ended = MonthCards::Evaluate();
    if (auto* m = messages())
        for (MonthCardKind card : ended) m->send(MonthCardEnded{card});
    // The plain message goes out only on a change. A new day that turns one ready flag from 0 to 1
    // sends it though no card ended; a second call the same day with nothing new stays silent.
    if (!ended.empty() || before != std::make_pair(GetPukaReady(), GetChaokaReady())) shopBought();
    return ended;
}

// ---- first-purchase gift ----

bool PurchaseConfig::ClaimFirstPack() {
    if (!FirstPackReady()) {
        engine::Log::info(GetFirst() == 1 ? "First-purchase gift: already claimed"
                                          : "First-purchase gift: no purchase yet");
        return false;
    }
    auto& progress = GameDataManager::instance();
    progress.AddDiamond(Products::kFirstPackDiamonds);
    progress.SaveData();
    // FIRST at 1 is what makes the gift a single one: grant tests it before setting READYFIRST
    // again.
    SetFirst();
    SetReadyFirst(0);
    if (auto* m = messages()) m->send(ShopGrant{ShopGrant::Kind::FirstPack, -1, Products::kFirstPackDiamonds, false});
    shopBought();
    return true;
}

// ---- restore ----

void PurchaseConfig::RequestRestore() {
    auto* ads = AdManager::instance();
    if (!ads) {
        engine::Log::error("Restore: no ad manager to reach the store");
        return;
    }
    // Set before the call, so an answer that arrives while the request is still being made is
    // accepted.
    restoreAsked_ = true;
    ads->PurchaseHistory();
}

void PurchaseConfig::Restore(std::string_view text) {
    if (!restoreAsked_) {
        engine::Log::error("==Tallowen==, " + said("PurchaseRestore", text) +
                           ": the purchase history was not asked for; nothing is restored");
        return;
    }
    // One request admits one answer; a second history message is refused until the player asks
    // again.
    restoreAsked_ = false;
    std::vector<int> bought;
    std::string refused;
    // Counts every refused item, while the text names the first five: eight bad items give five
    // names and "and 3 more".
    std::size_t refusedCount = 0;
    std::size_t from = 0;
    // The bound includes the text's end so the last item is read, and a missing comma is clamped
    // to that end. "4,,x,4" yields 4, skips the empty item, refuses x and drops the repeated 4; an
    // empty text gives one empty item and ends.
    while (from <= text.size()) {
        const auto comma = std::min(text.find(',', from), text.size());
        const std::string_view item = text.substr(from, comma - from);
        if (const auto index = Products::parseIndex(item)) {
            if (std::find(bought.begin(), bought.end(), *index) == bought.end()) bought.push_back(*index);
        } else if (!item.empty() && ++refusedCount <= 5) {
            refused += (refused.empty() ? "" : ", ") + ("\"" + Core::Utilities::LogText(item, 12) + "\"");
        }
        from = comma + 1;
    }
    // At most five are named: the line stays short whatever the history holds.
    if (refusedCount > 5) refused += " and " + std::to_string(refusedCount - 5) + " more";
    const auto set = RestoreLastingPurchases(bought);
    // RESTORE is set even when the history held no lasting product.
    SetRestore();
    std::string keys;
    for (const IntSetting* flag : set) keys += (keys.empty() ? "" : ", ") + std::string(flag->key);
    engine::Log::info(said("PurchaseRestore", text) + ": " + (keys.empty() ? "no lasting purchase" : keys) +
                      (refused.empty() ? std::string() : "; not product indexes, passed over: " + refused));
    shopBought();
}

}  // namespace PassengerOrvellan
