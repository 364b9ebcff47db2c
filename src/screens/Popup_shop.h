// The shop: a full-screen popup with a row of tabs (diamonds, the month
// cards, the super gate, no ads, the gift packages, the manager, ...), each
// tab a view of its products with the store's price and a buy button. Owned
// products are marked so, and their tabs move to the end of the row. The
// header shows money and diamonds. After a purchase the shop shows what came
// of it (bought, the manager hired, the first-purchase gift to claim); the
// month-card tab shows each card running with its days left and today's
// diamonds to claim, or for sale.
//
// The shop opens at a tab by its name (Topclicked3, Topclicked2); an unknown
// name is said in a log line and opens the first tab.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "screens/ScreenParts.h"
#include "ui/Messages.h"

namespace PassengerOrvellan {

class ShopProductCard;
struct ShopTab;

class Popup_shop : public engine::Cloneable<Popup_shop> {
public:
    // BG holds the tab views, each named after its tab; buttongroup the tab
    // buttons, each named after its tab followed by "BT".
    screens::ObjectRef BG, buttongroup;
    ui::ChildRef<ui::Text> titleText, moneyText, diamondText;
    ui::ChildRef<ui::Button> CloseBT;
    screens::ObjectRef guan1, guan2, guan3, guan4;
    // What came of a purchase, each with its button that puts it away.
    screens::ObjectRef Boughtsuc, Hiresuc, yuekaend;
    ui::ChildRef<ui::Button> boughtsucButton, hiresucButton, yuekaendButton;
    // The first-purchase gift.
    screens::ObjectRef Fistsuc, fistClaimed;
    ui::ChildRef<ui::Button> fistButton, fistClose;
    // The month cards: slot 0 the common card, slot 1 the super card.
    ui::ChildRef<ui::Button> pukalingqu, chaokalingqu, pukagoumai, chaokagoumai;
    screens::ObjectRef pukaRunning, chaokaRunning;
    ui::ChildRef<ui::Text> pukaDays, chaokaDays, pukaDes, chaokaDes, monthAndDay;

    // The shop of the interface, or null when the files have none.
    static Popup_shop* Find();

    // Asks the store for a product.
    void BUYING(int index);
    // Chooses a tab inside the shop.
    void Shopshow2(std::string_view tab);
    // Shows the shop at a tab, reporting the page it opened.
    void Topclicked2(std::string_view tab);
    // Chooses the tab of a shop just shown.
    void Topclicked3(std::string_view tab);
    // Claims today's diamonds of a month card: 1 the common card, 2 the super card.
    void Yuekalingqu(int i);
    // Today's date and the month cards' claim buttons.
    void GetTime();
    void FistAquire();
    void Fisthide();
    void boughtsuc();
    void hiresuc();
    void OnClose();

    // Header, prices and the marks of what is owned.
    void init();

    // The tab chosen now ("" before any).
    const std::string& currentTab() const { return current_; }
    // The tabs in the order the row shows them.
    std::vector<std::string> tabOrder() const;

    void start() override;
    void update() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "Popup_shop"; }

private:
    void choose(const ShopTab& tab, int decoration);
    const ShopTab& tabOrFirst(std::string_view name) const;
    void markOwned();
    void showMonthCards();
    void showHeader();
    void bind(const ui::ChildRef<ui::Button>& ref, std::function<void()> action);
    engine::SceneObject* tabView(std::string_view tab) const;
    engine::SceneObject* tabButton(std::string_view tab) const;
    bool visible() const;

    std::string current_;
    std::vector<std::string> defaultOrder_;
    ui::View* view_ = nullptr;
    ui::Connection showId_ = 0, hideId_ = 0;
    float dateCheck_ = 0;
    std::vector<std::pair<ui::Button*, ui::Connection>> bound_;
    screens::MessageListening bought_, granted_, ended_;
};

}  // namespace PassengerOrvellan
