// The shop's small popups: the manager offer (Popup_hire), the quick offer
// of a bundle (Popup_quickshop: two-in-one or four-in-one), the first-purchase
// gift (Popup_Firstpack, component Firtpack), and the information popups
// that lead to a shop tab (Popup_supergate, Popup_legendpack,
// Popup_dimandpack, Popup_shopicon) or only say something (Popup_Restore).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "screens/ScreenParts.h"
#include "ui/Messages.h"

namespace PassengerOrvellan {

// What the small popups share: the buttons they bind, their view.
class ShopPopupBase {
protected:
    void bindButton(const engine::SceneObject& owner, const ui::ChildRef<ui::Button>& ref,
                    std::function<void()> action);
    void unbindAll();
    // Runs `opened` whenever the popup's view shows (and now, if it shows already).
    void onOpened(engine::SceneObject& owner, std::function<void()> opened);
    bool visible() const { return view_ && view_->isVisible(); }
    static void closePopup(std::string_view name);

    ui::View* view_ = nullptr;

private:
    ui::Connection showId_ = 0;
    std::vector<std::pair<ui::Button*, ui::Connection>> bound_;
};

// The manager offer, opened from the offline earnings popup: what the manager
// does, its price and the buy button; once hired the button says so.
class Popup_hire : public engine::Cloneable<Popup_hire>, private ShopPopupBase {
public:
    static constexpr int kProduct = 2;
    ui::ChildRef<ui::Text> infoText1, infoText2, infoText3, infoText4, infoText5, infoText6, infoText7, priceText;
    ui::ChildRef<ui::Button> buyButton, closeButton, boughtsucButton;
    screens::ObjectRef Boughtsuc;

    void boughtofflineassistant();
    void hiresuccess();
    void boughtsuc();
    void OnShow();
    void OnClose();

    void start() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "Popup_hire"; }

private:
    void refresh();
    screens::MessageListening granted_;
};

// A bundle offered on its own: the two-in-one (no ads and the super gate,
// product 3) or the four-in-one (the gift package, product 4).
class Popup_quickshop : public engine::Cloneable<Popup_quickshop>, private ShopPopupBase {
public:
    static constexpr int kTwoInOne = 3;
    static constexpr int kFourInOne = 4;
    screens::ObjectRef erheyi, siheyi;
    ui::ChildRef<ui::Text> text2, text3, priceText;
    ui::ChildRef<ui::Button> buyButton, closeButton;

    void erheyishow();
    void siheyishow();
    void OnClose();
    int product() const { return product_; }

    void start() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "Popup_quickshop"; }

private:
    void refresh();
    int product_ = kTwoInOne;
    screens::MessageListening bought_;
};

// A popup that tells about part of the shop; its button opens the shop at
// `tab` (none: it only closes).
class ShopInfoPopup : public engine::Cloneable<ShopInfoPopup>, private ShopPopupBase {
public:
    std::string popup;  // the popup's own name
    std::string tab;
    ui::ChildRef<ui::Button> goButton, closeButton;

    void OnShow();
    void OnClose();
    void Go();

    void start() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "ShopInfoPopup"; }
};

// The first-purchase gift: 120 diamonds once any purchase has been made,
// claimed here (or in the shop) once.
class Firtpack : public engine::Cloneable<Firtpack>, private ShopPopupBase {
public:
    ui::ChildRef<ui::Button> BT, closeButton;

    void BTclick();
    void Firsthide();

    void start() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "Firtpack"; }

private:
    void refresh();
};

}  // namespace PassengerOrvellan
