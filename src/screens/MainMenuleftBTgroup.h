// The offer column on the main screen's left: one featured offer, chosen by
// the index the native part gives (AdManager::GetPurchaseIndex), and up to
// three buttons for products not bought yet, in a fixed order. A tap opens
// the shop at the product's tab (the featured first pack opens its own
// popup). The column is laid out again on every "ShopBought".
//
// Featured offer, by index: 1 no ads, 2 super gate, 3 gift package, 4
// manager, 5 the sale, 6 gems package, 7 special gifts, 8 promotion gifts,
// 9 the super month card, 10 the common one. An offer already bought, or one
// whose product button shows, falls back to the gift package, then the sale,
// then a month card not running; with both cards running there is no
// featured offer, unless the first-purchase gift waits (then the button opens
// it).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "screens/ScreenParts.h"
#include "ui/Messages.h"
#include "ui/Tween.h"

namespace PassengerOrvellan {

class MainMenuleftBTgroup : public engine::Cloneable<MainMenuleftBTgroup> {
public:
    static constexpr int kMaxProductButtons = 3;
    static constexpr int kOffers = 10;  // featured offer indexes 1 to 10
    // The featured offer's picture hops now and then: after this wait, two hops of this height.
    static constexpr float kHopWait = 3.0f;
    static constexpr float kHopHeight = 6.0f;
    static constexpr float kHopSeconds = 0.6f;

    ui::ChildRef<ui::Button> FirstBT;
    // The featured button's picture and name.
    ui::ChildRef<ui::Image> firstImage;
    ui::ChildRef<ui::Text> firstTitle;
    ui::ChildRef<ui::Button> NOadBT, SupergateBT, tuhaoBT, managerBT, discountBT, dimandpackBT, discountABT,
        discountBBT;
    // By offer index 1 to 10: the featured button's picture and name key.
    std::vector<std::string> images, titles;
    // The featured button while it stands for the first-purchase gift.
    std::string firstPackImage, firstPackTitle;

    int CloudIndex = 0;  // the featured offer index received at start
    int curIndex = 0;    // the offer the featured button stands for now
    int i = 0;           // product buttons shown so far
    std::string type;    // the featured offer's analytics label, empty for none

    static MainMenuleftBTgroup* instance() { return s_instance; }

    void Disactiveleft();
    void cloud(int index);
    void setOtherIcon();
    void onFirstClick();
    void Disi();

    void onCreate() override;
    void start() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "MainMenuleftBTgroup"; }

private:
    struct ProductButton;
    std::vector<ProductButton> productButtons() const;
    bool shownNow(const ui::ChildRef<ui::Button>& button) const;
    void feature(int index, std::string_view label);
    static void openShop(std::string_view tab);

    void startHopping();

    static inline MainMenuleftBTgroup* s_instance = nullptr;
    std::shared_ptr<ui::Sequence> hop_;
    screens::MessageListening bought_;
    std::vector<std::pair<ui::Button*, ui::Connection>> bound_;
};

}  // namespace PassengerOrvellan
