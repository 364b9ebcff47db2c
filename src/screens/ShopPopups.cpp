/*
 * Runs the shop's small popups on a common base that binds buttons and follows the popup's view.
 * On start a popup binds its buttons and, where it shows shop state, refreshes from PurchaseConfig
 * at once and again whenever its view shows. Purchases go out through ShopProductCard::Buy; the
 * outcome comes back as a message (ShopGrant or kShopBought) on which the listening popups
 * refresh. Opening and closing go by name through the popup canvas of PopupQueue. The handlers
 * capture this, so onDestroy has to undo what start connected.
 */
#include "screens/ShopPopups.h"

#include <utility>

#include "content/UiNames.h"
#include "engine/Log.h"
#include "flow/PurchaseConfig.h"
#include "screens/Popup_shop.h"
#include "screens/ShopProductCard.h"
#include "ui/PopupQueue.h"

namespace PassengerOrvellan {

namespace {

// A null button or one without a label is skipped, and a label that already has the key is left
// alone, so refresh() may call this repeatedly.
void setLabelKey(ui::Button* button, std::string_view key) {
    if (ui::Text* t = button ? button->labelText() : nullptr; t && t->textKey() != key)
        t->setTextKey(std::string(key), ui::UserInterface::get().translator());
}

void setKey(const ui::ChildRef<ui::Text>& ref, const engine::SceneObject& owner, std::string_view key) {
    if (ui::Text* t = ref.get(owner); t && t->textKey() != key)
        t->setTextKey(std::string(key), ui::UserInterface::get().translator());
}

std::string priceOf(int product) {
    const Product* p = PurchaseConfig::GetProduct(product);
    return p ? p->priceText() : std::string();
}

// Without a PurchaseConfig the answer is false, which leaves the buy buttons disabled.
bool canBuy(int product) {
    const PurchaseConfig* shop = PurchaseConfig::instance();
    return shop && shop->CanBuy(product);
}

}  // namespace

// --- ShopPopupBase ----------------------------------------------------------------------------

void ShopPopupBase::bindButton(const engine::SceneObject& owner, const ui::ChildRef<ui::Button>& ref,
                               std::function<void()> action) {
    // A reference that finds no button binds nothing. The button is kept with its connection id
    // because unbindAll() needs both to take the handler off.
    if (ui::Button* b = ref.get(owner)) bound_.emplace_back(b, b->onClick.add(std::move(action)));
}

// Empties bound_ and nulls view_, so a second call does nothing and visible() answers false
// afterwards.
void ShopPopupBase::unbindAll() {
    for (auto& [b, id] : bound_) b->onClick.remove(id);
    bound_.clear();
    if (view_) view_->onShow.remove(showId_);
    view_ = nullptr;
}

void ShopPopupBase::onOpened(engine::SceneObject& owner, std::function<void()> opened) {
    // Without a view, `opened` is not run and visible() stays false; the refresh() that start
    // calls afterwards covers that case.
    if (!(view_ = owner.getComponent<ui::View>())) return;
    if (view_->isVisible()) opened();
    // The move comes last because the direct call above needs `opened` to still hold its target.
    showId_ = view_->onShow.add(std::move(opened));
}

void ShopPopupBase::closePopup(std::string_view name) { ui::PopupQueue::canvas(UiNames::Popup::Canvas).Close(name); }

// --- Popup_hire ---------------------------------------------------------------------------------

void Popup_hire::start() {
    const engine::SceneObject& self = sceneObject();
    const std::pair<const ui::ChildRef<ui::Text>*, std::string_view> infos[] = {
        {&infoText1, "text_200002"}, {&infoText2, "text_200002"}, {&infoText3, "text_200030"},
        {&infoText4, "text_200004"}, {&infoText5, "text_200029"}, {&infoText6, "text_200006"},
        {&infoText7, "text_200028"}};
    for (const auto& [text, key] : infos) setKey(*text, self, key);
    bindButton(self, buyButton, [this] { boughtofflineassistant(); });
    bindButton(self, closeButton, [this] { OnClose(); });
    bindButton(self, boughtsucButton, [this] { boughtsuc(); });
    screens::setActive(Boughtsuc, self, false);
    // Grants of other products, or ones arriving while the popup is hidden, are ignored here; a
    // hidden popup catches up through the refresh on its next showing.
    granted_ = ui::UserInterface::get().messages().subscribe<ShopGrant>([this](const ShopGrant& grant) {
        if (grant.kind == ShopGrant::Kind::Product && grant.product == kProduct && visible()) hiresuccess();
    });
    onOpened(sceneObject(), [this] { refresh(); });
    refresh();
}

void Popup_hire::onDestroy() {
    unbindAll();
    granted_.reset();
}

// Once hired, the price is blank and the button disabled under its other label. Otherwise the
// store's price shows and canBuy() decides whether the button works.
void Popup_hire::refresh() {
    const engine::SceneObject& self = sceneObject();
    const PurchaseConfig* shop = PurchaseConfig::instance();
    const bool hired = shop && shop->GetManager() == 1;
    screens::setText(priceText, self, hired ? std::string() : priceOf(kProduct));
    ui::Button* buy = buyButton.get(self);
    setLabelKey(buy, hired ? "text_200031" : "text_9700");
    screens::setInteractable(buyButton, self, !hired && canBuy(kProduct));
}

// The result of Buy is not used: success is shown when the ShopGrant message arrives, not on the
// tap.
void Popup_hire::boughtofflineassistant() { ShopProductCard::Buy(kProduct); }

void Popup_hire::hiresuccess() {
    refresh();
    screens::setActive(Boughtsuc, sceneObject(), true);
}

// The success panel is hidden before closing, so the next opening does not start with it.
void Popup_hire::boughtsuc() {
    screens::setActive(Boughtsuc, sceneObject(), false);
    OnClose();
}

void Popup_hire::OnShow() { ui::PopupQueue::canvas(UiNames::Popup::Canvas).Show(UiNames::Popup::Hire); }
void Popup_hire::OnClose() { closePopup(UiNames::Popup::Hire); }

// --- Popup_quickshop ----------------------------------------------------------------------------

void Popup_quickshop::start() {
    const engine::SceneObject& self = sceneObject();
    setKey(text2, self, "text_200010");
    setKey(text3, self, "text_200011");
    // product_ is read at the tap, not at binding, so one handler serves whichever bundle was
    // chosen last.
    bindButton(self, buyButton, [this] { ShopProductCard::Buy(product_); });
    bindButton(self, closeButton, [this] { OnClose(); });
    // The handler does not look at what was bought; refresh() asks again whether product_ is
    // owned.
    bought_ = ui::UserInterface::get().messages().subscribe(PurchaseConfig::kShopBought, [this] { refresh(); });
    onOpened(sceneObject(), [this] { refresh(); });
    refresh();
}

void Popup_quickshop::onDestroy() {
    unbindAll();
    bought_.reset();
}

// Price, label and button state follow product_, so it must be set before this runs: with product_
// at 4, ownership and price are those of product 4.
void Popup_quickshop::refresh() {
    const engine::SceneObject& self = sceneObject();
    const PurchaseConfig* shop = PurchaseConfig::instance();
    const bool owned = shop && shop->Owns(product_);
    screens::setText(priceText, self, owned ? std::string() : priceOf(product_));
    setLabelKey(buyButton.get(self), owned ? "text_200035" : "text_9700");
    screens::setInteractable(buyButton, self, !owned && canBuy(product_));
}

// Both bundles share the texts, price and button, so switching means setting product_, swapping
// the two objects and the text keys, then refreshing. Show comes last so that the popup opens with
// the right bundle already in place.
void Popup_quickshop::erheyishow() {
    const engine::SceneObject& self = sceneObject();
    product_ = kTwoInOne;
    screens::setActive(siheyi, self, false);
    setKey(text2, self, "text_200010");
    setKey(text3, self, "text_200011");
    screens::setActive(erheyi, self, true);
    refresh();
    ui::PopupQueue::canvas(UiNames::Popup::Canvas).Show(UiNames::Popup::Quickshop);
}

void Popup_quickshop::siheyishow() {
    const engine::SceneObject& self = sceneObject();
    product_ = kFourInOne;
    screens::setActive(erheyi, self, false);
    setKey(text2, self, "text_200021");
    setKey(text3, self, "text_200013");
    screens::setActive(siheyi, self, true);
    refresh();
    ui::PopupQueue::canvas(UiNames::Popup::Canvas).Show(UiNames::Popup::Quickshop);
}

void Popup_quickshop::OnClose() { closePopup(UiNames::Popup::Quickshop); }

// --- ShopInfoPopup ------------------------------------------------------------------------------

void ShopInfoPopup::start() {
    bindButton(sceneObject(), goButton, [this] { Go(); });
    bindButton(sceneObject(), closeButton, [this] { OnClose(); });
}

void ShopInfoPopup::onDestroy() { unbindAll(); }

// The name comes from the `popup` field, which lets one component serve several popups; it must
// match the name the queue knows.
void ShopInfoPopup::OnShow() { ui::PopupQueue::canvas(UiNames::Popup::Canvas).Show(popup); }
void ShopInfoPopup::OnClose() { closePopup(popup); }

void ShopInfoPopup::Go() {
    // Closes first, so the popup goes away even when there is no tab to open or no shop is found.
    OnClose();
    if (tab.empty()) return;
    if (Popup_shop* shop = Popup_shop::Find())
        shop->Topclicked2(tab);
    else
        engine::Log::error(popup + ": no shop to open at \"" + tab + "\"");
}

// --- Firtpack -----------------------------------------------------------------------------------

void Firtpack::start() {
    bindButton(sceneObject(), BT, [this] { BTclick(); });
    bindButton(sceneObject(), closeButton, [this] { Firsthide(); });
    onOpened(sceneObject(), [this] { refresh(); });
    refresh();
}

void Firtpack::onDestroy() { unbindAll(); }

// Label and button state come from separate questions: GetFirst() picks the text, while
// GetReadyFirst() decides whether the button can be pressed. Without a PurchaseConfig the button
// is disabled.
void Firtpack::refresh() {
    const PurchaseConfig* shop = PurchaseConfig::instance();
    ui::Button* b = BT.get(sceneObject());
    if (!b) return;
    setLabelKey(b, shop && shop->GetFirst() == 1 ? "text_200037" : "text_200032");
    const bool ready = shop && shop->GetReadyFirst() != 0;
    if (b->interactable() != ready) b->setInteractable(ready);
}

void Firtpack::BTclick() {
    PurchaseConfig* shop = PurchaseConfig::instance();
    // A refused claim ends here, with no refresh and no message to the listeners.
    if (!shop || !shop->ClaimFirstPack()) {
        engine::Log::info("first pack: the gift is not waiting to be claimed");
        return;
    }
    refresh();
    // Tells the other listeners, such as Popup_quickshop, to read the shop's state again.
    ui::UserInterface::get().messages().send(PurchaseConfig::kShopBought);
}

void Firtpack::Firsthide() {
    closePopup(UiNames::Popup::Firstpack);
    const PurchaseConfig* shop = PurchaseConfig::instance();
    // Closing with no gift ready sends the same message as a claim; with one still ready, nothing
    // is sent.
    if (shop && shop->GetReadyFirst() == 0) ui::UserInterface::get().messages().send(PurchaseConfig::kShopBought);
}

}  // namespace PassengerOrvellan
