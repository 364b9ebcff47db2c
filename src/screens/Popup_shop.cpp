/*
 * Runs the shop: a row of tab buttons, one view per tab, product cards, two month cards and a few
 * overlays for finished purchases. Clicks and outside calls pick a tab through choose(), while
 * init() redraws balance, ownership marks and month cards from the saved state. Purchases
 * themselves are made elsewhere; their results come back as messages, subscribed in start(), which
 * refresh the shop and raise the overlays. current_ holds the chosen tab while the shop is shown
 * and is cleared on hiding, so an opening that names no tab starts on the first one. While
 * visible, update() keeps the balance and the date current.
 */
#include "screens/Popup_shop.h"

#include "content/TextManager.h"
#include "content/UiNames.h"
#include "economy/Config.h"
#include "economy/Global.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "flow/PurchaseConfig.h"
#include "progress/GameDataManager.h"
#include "screens/ShopProductCard.h"
#include "screens/ShopTabs.h"
#include "services/AnalyUtil.h"
#include "ui/PopupQueue.h"

namespace PassengerOrvellan {

namespace {

constexpr float kDateCheckInterval = 1.0f;  // seconds between looks at the date while open

// What marks a tab's product owned, in the order the owned tabs go to the end of the row.
struct OwnedMark {
    // The tab's bare name, without the suffix its button carries.
    std::string_view tab;
    // Compared with a card's index to find the card's mark.
    int product;
    // A plain function pointer: the lambdas below capture nothing, so the table can be constexpr.
    bool (*owned)(const PurchaseConfig&);
    // Text key handed to the card; entries that name none take this one.
    std::string_view label = "text_200035";
};
// The order of the entries matters, since markOwned() moves tabs in this order. Product 3 has no
// flag of its own here: it counts as owned once both no-ads and the super gate are, however they
// were bought.
constexpr OwnedMark kOwnedMarks[] = {
    {"supergate", 1, [](const PurchaseConfig& p) { return p.GetSuperGate() == 1; }},
    {"NOad", 0, [](const PurchaseConfig& p) { return p.GetNoAd() == 1; }},
    {"discount", 3, [](const PurchaseConfig& p) { return p.GetNoAd() == 1 && p.GetSuperGate() == 1; }},
    {"tuhao", 4, [](const PurchaseConfig& p) { return p.GetTuhao() == 1; }},
    {"manager", 2, [](const PurchaseConfig& p) { return p.GetManager() == 1; }, "text_200031"},
    {"dimandpack", 11, [](const PurchaseConfig& p) { return p.GetDiamondBag() == 1; }},
    {"discountA", 14, [](const PurchaseConfig& p) { return p.GetDiscount1() == 1; }},
    {"discountB", 15, [](const PurchaseConfig& p) { return p.GetDiscount2() == 1; }},
};

// The products whose grant the shop answers with its "bought" popup (the
// manager has its own; diamond packs only bring diamonds).
bool showsBought(int product) { return product >= 0 && product <= 15 && product != 2 && (product < 5 || product > 10); }

constexpr std::string_view kTabButtonSuffix = "BT";

std::string tr(std::string_view key) { return TextManager::instance().getString(key); }

// Sets the key only when it differs, so repeated redraws don't translate the same text again.
void setKey(const ui::ChildRef<ui::Text>& ref, const engine::SceneObject& owner, std::string_view key) {
    if (ui::Text* t = ref.get(owner); t && t->textKey() != key)
        t->setTextKey(std::string(key), ui::UserInterface::get().translator());
}

// The same for a button's label; a null button or one without a label is skipped.
void setLabelKey(ui::Button* button, std::string_view key) {
    if (ui::Text* t = button ? button->labelText() : nullptr; t && t->textKey() != key)
        t->setTextKey(std::string(key), ui::UserInterface::get().translator());
}

}  // namespace

// Null when no shop view is registered or the view carries no Popup_shop, so callers must check.
Popup_shop* Popup_shop::Find() {
    ui::View* v = ui::UserInterface::get().views().find(UiNames::View::Popup, UiNames::Popup::Shop);
    return v ? v->sceneObject().getComponent<Popup_shop>() : nullptr;
}

// For buttons with a fixed action; the tab buttons are connected in start() by their names.
void Popup_shop::bind(const ui::ChildRef<ui::Button>& ref, std::function<void()> action) {
    if (ui::Button* b = ref.get(sceneObject())) bound_.emplace_back(b, b->onClick.add(std::move(action)));
}

// A tab's view is the child of BG that bears the tab's name; null when there is none.
engine::SceneObject* Popup_shop::tabView(std::string_view tab) const {
    engine::SceneObject* bg = screens::objectOf(BG, sceneObject());
    return bg ? bg->findChild(tab) : nullptr;
}

// Finds the button by name and suffix: the tab "yueka" has the button "yuekaBT".
engine::SceneObject* Popup_shop::tabButton(std::string_view tab) const {
    engine::SceneObject* row = screens::objectOf(buttongroup, sceneObject());
    return row ? row->findChild(std::string(tab) + std::string(kTabButtonSuffix)) : nullptr;
}

// Also false before start() has found the view and after onDestroy() has dropped it.
bool Popup_shop::visible() const { return view_ && view_->isVisible(); }

void Popup_shop::start() {
    // Must be read before the first init(): markOwned() reorders the row, and the authored order
    // could not be recovered afterwards.
    defaultOrder_ = tabOrder();
    for (const ShopTab& tab : ShopTabs::all()) {
        engine::SceneObject* o = tabButton(tab.name);
        ui::Button* b = o ? o->getComponent<ui::Button>() : nullptr;
        if (!b) {
            // A missing button costs only its own tab; the others are still connected.
            engine::Log::error("shop: no button for the tab \"" + std::string(tab.name) + "\"");
            continue;
        }
        // The handler outlives this loop, so it captures its own copy of the name.
        const std::string name(tab.name);
        bound_.emplace_back(b, b->onClick.add([this, name] { Shopshow2(name); }));
    }
    bind(CloseBT, [this] { OnClose(); });
    bind(boughtsucButton, [this] { boughtsuc(); });
    bind(hiresucButton, [this] { hiresuc(); });
    bind(yuekaendButton, [this] { screens::setActive(yuekaend, sceneObject(), false); });
    bind(fistButton, [this] { FistAquire(); });
    bind(fistClose, [this] { Fisthide(); });
    // 1 claims the common card and 2 the super card, matching the slots in showMonthCards().
    bind(pukalingqu, [this] { Yuekalingqu(1); });
    bind(chaokalingqu, [this] { Yuekalingqu(2); });
    // The overlays start hidden whatever state they were authored in; messages raise them later.
    for (const screens::ObjectRef* overlay : {&Boughtsuc, &Hiresuc, &yuekaend, &Fistsuc})
        screens::setActive(*overlay, sceneObject(), false);

    auto& messages = ui::UserInterface::get().messages();
    // Redraws even while the shop is hidden, so the marks are already right at the next opening.
    bought_ = messages.subscribe(PurchaseConfig::kShopBought, [this] { init(); });
    granted_ = messages.subscribe<ShopGrant>([this](const ShopGrant& grant) {
        // Overlays are raised only over a visible shop, and only for grants of the product kind.
        if (!visible() || grant.kind != ShopGrant::Kind::Product) return;
        if (grant.product == 2) screens::setActive(Hiresuc, sceneObject(), true);
        if (showsBought(grant.product)) screens::setActive(Boughtsuc, sceneObject(), true);
        const PurchaseConfig* shop = PurchaseConfig::instance();
        if (shop && shop->FirstPackReady()) {
            // Every purchase until the gift is claimed offers it again.
            screens::setActive(Fistsuc, sceneObject(), true);
            screens::setActive(fistClaimed, sceneObject(), false);
            if (ui::Button* b = fistButton.get(sceneObject())) {
                // Undoes what FistAquire() did to the button, which may be disabled and relabelled
                // from an earlier claim.
                b->setInteractable(true);
                setLabelKey(b, "text_200032");
            }
        }
    });
    ended_ = messages.subscribe<MonthCardEnded>([this](const MonthCardEnded&) {
        // The notice needs a visible shop, but the cards are redrawn either way.
        if (visible()) screens::setActive(yuekaend, sceneObject(), true);
        showMonthCards();
    });
    if ((view_ = sceneObject().getComponent<ui::View>())) {
        showId_ = view_->onShow.add([this] {
            init();
            GetTime();
            // A tab chosen before the view is shown is kept; only an opening without one falls
            // back to the first tab.
            if (current_.empty()) choose(*ShopTabs::find(ShopTabs::kFirst), ShopTabs::kDiamondInsideDecoration);
        });
        // Forgets the tab on hiding; otherwise the test above would keep the old tab at the next
        // opening.
        hideId_ = view_->onHide.add([this] { current_.clear(); });
    }
    // Draws once now, without waiting for the view to be shown.
    init();
}

void Popup_shop::onDestroy() {
    for (auto& [b, id] : bound_) b->onClick.remove(id);
    bound_.clear();
    if (view_) {
        view_->onShow.remove(showId_);
        view_->onHide.remove(hideId_);
    }
    view_ = nullptr;
    // The message handlers capture this, so the subscriptions must end with the popup.
    bought_.reset();
    granted_.reset();
    ended_.reset();
}

void Popup_shop::update() {
    if (!visible()) return;
    showHeader();
    // Unscaled time keeps the check at one real second whatever the game's time scale is.
    dateCheck_ += engine::Time::unscaledDeltaTime();
    if (dateCheck_ >= kDateCheckInterval) {
        // Starts again from zero instead of carrying the rest over: a frame of 2.5 s causes one
        // check, not two.
        dateCheck_ = 0;
        GetTime();
    }
}

// Reads the buttons' names in their present order and cuts the suffix, so "NOadBT" becomes "NOad";
// without a button row the result is empty.
std::vector<std::string> Popup_shop::tabOrder() const {
    std::vector<std::string> order;
    if (engine::SceneObject* row = screens::objectOf(buttongroup, sceneObject()))
        for (const engine::SceneObject* b : row->children()) {
            std::string name = b->name();
            if (name.ends_with(kTabButtonSuffix)) name.resize(name.size() - kTabButtonSuffix.size());
            order.push_back(std::move(name));
        }
    return order;
}

// An unknown name falls back to the first tab rather than failing. That tab must exist in
// ShopTabs, because its lookup is dereferenced without a test.
const ShopTab& Popup_shop::tabOrFirst(std::string_view name) const {
    if (const ShopTab* tab = ShopTabs::find(name)) return *tab;
    engine::Log::info("shop: no tab \"" + std::string(name) + "\"; the shop opens on its first tab");
    return *ShopTabs::find(ShopTabs::kFirst);
}

// Switches all views off and all tab buttons on before setting the chosen ones, so it needs no
// knowledge of the previous tab and can be repeated for the same one.
void Popup_shop::choose(const ShopTab& tab, int decoration) {
    const engine::SceneObject& self = sceneObject();
    if (engine::SceneObject* bg = screens::objectOf(BG, self))
        for (engine::SceneObject* v : bg->children()) v->setActive(false);
    if (engine::SceneObject* row = screens::objectOf(buttongroup, self))
        for (engine::SceneObject* o : row->children())
            if (ui::Button* b = o->getComponent<ui::Button>()) b->setInteractable(true);
    // The chosen tab's button, disabled, marks the tab.
    if (engine::SceneObject* o = tabButton(tab.name))
        if (ui::Button* b = o->getComponent<ui::Button>()) b->setInteractable(false);
    setKey(titleText, self, tab.titleKey);
    const screens::ObjectRef* decorations[] = {&guan1, &guan2, &guan3, &guan4};
    // Decorations count from 1: a value of 2 shows guan2 alone, and a value outside 1 to 4 hides
    // all four.
    for (int i = 0; i < 4; ++i) screens::setActive(*decorations[i], self, i + 1 == decoration);
    if (engine::SceneObject* v = tabView(tab.name))
        v->setActive(true);
    else
        engine::Log::error("shop: no view for the tab \"" + std::string(tab.name) + "\"");
    // Set even if the view was not found; it is what stops the show handler from going to the
    // first tab.
    current_ = std::string(tab.name);
    if (tab.name == "yueka") {
        // The cards are evaluated before they are drawn, so the tab doesn't open on an outdated
        // status.
        if (PurchaseConfig* shop = PurchaseConfig::instance()) shop->EvaluateMonthCards();
        showMonthCards();
    }
}

// Used by the tab buttons. The first tab gets the decoration it also has when the shop opens on it
// by default, not the one in its table entry.
void Popup_shop::Shopshow2(std::string_view tab) {
    const ShopTab& chosen = tabOrFirst(tab);
    choose(chosen, chosen.name == ShopTabs::kFirst ? ShopTabs::kDiamondInsideDecoration : chosen.decoration);
}

// Takes the decoration from the table for every tab, the first included, and doesn't show the shop
// itself.
void Popup_shop::Topclicked3(std::string_view tab) {
    const ShopTab& chosen = tabOrFirst(tab);
    choose(chosen, chosen.decoration);
}

// Opens the shop on a given tab. It works whether the show handler runs inside Show() or later: in
// the first case choose() replaces the default tab, in the second the handler finds current_ set
// and leaves it. An unknown name is reported under the first tab's label, since that is the page
// shown.
void Popup_shop::Topclicked2(std::string_view tab) {
    ui::PopupQueue::canvas(UiNames::Popup::Canvas).Show(UiNames::Popup::Shop);
    const ShopTab& chosen = tabOrFirst(tab);
    choose(chosen, chosen.decoration);
    AnalyUtil::sendEvent(Config::Iap_Page_Enter, {{"Page", std::string(chosen.pageLabel)}});
}

void Popup_shop::BUYING(int index) { ShopProductCard::Buy(index); }

// Redraws everything that depends on the saved state but leaves the chosen tab alone, so it can
// run at any time after start() has read the tab order.
void Popup_shop::init() {
    showHeader();
    markOwned();
    showMonthCards();
}

void Popup_shop::showHeader() {
    const auto& progress = GameDataManager::instance();
    screens::setText(moneyText, sceneObject(), Global::serializeNumber(progress.GetMoney()));
    screens::setText(diamondText, sceneObject(), std::to_string(progress.GetDiamond()));
}

// Each owned product's card says so and its tab goes to the end of the row,
// in the order of the marks, so the owned tabs end up last.
void Popup_shop::markOwned() {
    // Moving each button to the end in turn restores the authored order, so the result doesn't
    // depend on earlier calls. With tabs A, B, C and A owned, the row goes back to A, B, C and
    // then becomes B, C, A.
    for (const std::string& name : defaultOrder_)
        if (engine::SceneObject* b = tabButton(name)) b->setAsLastSibling();
    const PurchaseConfig* shop = PurchaseConfig::instance();
    engine::SceneObject* bg = screens::objectOf(BG, sceneObject());
    if (!bg) return;
    const auto cards = bg->getComponentsInChildren<ShopProductCard>(true);
    for (ShopProductCard* card : cards) {
        // A product without an entry in the table has no mark and is never shown as owned.
        const OwnedMark* mark = nullptr;
        for (const OwnedMark& m : kOwnedMarks)
            if (m.product == card->index) mark = &m;
        const bool owned = shop && mark && mark->owned(*shop);
        card->Refresh(owned, mark ? mark->label : std::string_view("text_200035"));
    }
    // With no shop to ask, the cards are drawn as not owned and the row keeps its authored order.
    if (!shop) return;
    // With only products 0 and 1 owned, the row ends in supergate, NOad, discount, because owning
    // both also marks the bundle.
    for (const OwnedMark& m : kOwnedMarks)
        if (m.owned(*shop))
            if (engine::SceneObject* b = tabButton(m.tab)) b->setAsLastSibling();
}

void Popup_shop::showMonthCards() {
    const engine::SceneObject& self = sceneObject();
    const PurchaseConfig* shop = PurchaseConfig::instance();
    // Holds references to the popup's own members, so one loop can draw both cards; the slots must
    // not outlive this call.
    struct Slot {
        MonthCardKind kind;
        const ui::ChildRef<ui::Button>& claim;
        const ui::ChildRef<ui::Button>& buy;
        const screens::ObjectRef& running;
        const ui::ChildRef<ui::Text>& days;
        const ui::ChildRef<ui::Text>& des;
        std::string_view runningDes, saleDes;
    };
    const Slot slots[] = {
        {MonthCardKind::Common, pukalingqu, pukagoumai, pukaRunning, pukaDays, pukaDes, "text_200050", "text_200041"},
        {MonthCardKind::Super, chaokalingqu, chaokagoumai, chaokaRunning, chaokaDays, chaokaDes, "text_200051",
         "text_200042"},
    };
    for (const Slot& s : slots) {
        const MonthCardStatus status = shop ? shop->CardStatus(s.kind) : MonthCardStatus{};
        const bool running = status.running;
        screens::setActive(s.running, self, running);
        // A card for sale shows the days it would run; a running one the days it has left.
        screens::setText(s.days, self,
                         running ? std::to_string(status.daysLeft) + tr("text_200046")
                                 : std::to_string(MonthCards::kMaxClaims) + tr("text_9735"));
        screens::setText(s.des, self, tr(running ? s.runningDes : s.saleDes));
        // The buy and claim buttons take turns: buying shows while the card isn't running,
        // claiming while it is.
        if (ui::Button* buy = s.buy.get(self)) buy->sceneObject().setActive(!running);
        ui::Button* claim = s.claim.get(self);
        if (!claim) continue;
        claim->sceneObject().setActive(running);
        // A running card that can't be claimed now keeps its button, disabled and with the other
        // label.
        if (claim->interactable() != status.claimable) claim->setInteractable(status.claimable);
        setLabelKey(claim, status.claimable ? "text_200032" : "text_200037");
    }
}

// Runs at each showing and about once a second while visible, so a day that changes with the shop
// open updates both the date and what the cards allow.
void Popup_shop::GetTime() {
    screens::setText(monthAndDay, sceneObject(), DateText(Today()));
    showMonthCards();
}

void Popup_shop::Yuekalingqu(int i) {
    PurchaseConfig* shop = PurchaseConfig::instance();
    if (!shop) return;
    shop->Yuekalingqu(i);
    // Redraws whatever the claim's outcome, reading the status afresh instead of assuming success.
    showMonthCards();
}

void Popup_shop::FistAquire() {
    PurchaseConfig* shop = PurchaseConfig::instance();
    // ClaimFirstPack() decides whether the gift is due; the button and the claimed mark change
    // only after it agrees, so a repeated click alters nothing here.
    if (!shop || !shop->ClaimFirstPack()) {
        engine::Log::info("shop: the first-purchase gift is not waiting to be claimed");
        return;
    }
    if (ui::Button* b = fistButton.get(sceneObject())) {
        setLabelKey(b, "text_200037");
        b->setInteractable(false);
    }
    screens::setActive(fistClaimed, sceneObject(), true);
}

// Dismissing the gift doesn't claim it; the next product grant raises it again as long as
// FirstPackReady() holds.
void Popup_shop::Fisthide() { screens::setActive(Fistsuc, sceneObject(), false); }
void Popup_shop::boughtsuc() { screens::setActive(Boughtsuc, sceneObject(), false); }
void Popup_shop::hiresuc() { screens::setActive(Hiresuc, sceneObject(), false); }

// Only asks the queue to close; the chosen tab is forgotten by the hide handler set in start().
void Popup_shop::OnClose() { ui::PopupQueue::canvas(UiNames::Popup::Canvas).Close(UiNames::Popup::Shop); }

}  // namespace PassengerOrvellan
