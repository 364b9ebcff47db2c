/*
 * Lays out the offer column from the purchase flags and keeps it current after each purchase.
 * start() binds the taps, limits the offered index to the known range and runs Disactiveleft()
 * before cloud(); Disi() repeats that pair on every shop message. The order matters, because
 * cloud() and setOtherIcon() look at which product buttons are active so that the same product is
 * not offered twice. They leave their choice in curIndex, which the next tap on the featured
 * button reads, and in type, which names the exposure event.
 */
#include "screens/MainMenuleftBTgroup.h"

#include "content/UiNames.h"
#include "economy/Config.h"
#include "engine/Log.h"
#include "flow/PurchaseConfig.h"
#include "screens/Popup_shop.h"
#include "services/AdManager.h"
#include "services/AnalyUtil.h"
#include "ui/Image.h"
#include "ui/PopupQueue.h"

namespace PassengerOrvellan {

namespace {

// Where the featured offer of each index leads, and the page it reports.
struct FeaturedPage {
    std::string_view tab, label;
};
// Looked up directly by curIndex, so the order must follow the offer indexes. Slot 0 is there only
// to keep the numbering: onFirstClick() returns before it would read it.
constexpr FeaturedPage kFeaturedPages[MainMenuleftBTgroup::kOffers + 1] = {
    {},  // 0: the first-purchase gift's own popup
    {"NOad", Config::No_Ads},
    {"supergate", Config::Magnificent_Gate},
    {"tuhao", Config::Gift_Package},
    {"manager", Config::Professional_Manager},
    {"discount", Config::Sale_9_99},
    {"dimandpack", Config::Gems_Package_19_99},
    {"discountB", Config::Promotion_Gifts_2_99},
    {"discountA", Config::Special_Gifts_1_99},
    {"yueka", Config::VIP_Monthly_Pass},
    {"yueka", Config::Monthly_Pass},
};

}  // namespace

// One row of the column. The pointer leads into the component's own button references, so a row
// must not outlive the component; the rows are built afresh for each use, which keeps the bought
// flag current.
struct MainMenuleftBTgroup::ProductButton {
    const ui::ChildRef<ui::Button>* button;
    bool bought;
    std::string_view tab;
};

// The product buttons in the order the column offers them (with no purchases
// in the game, none counts as bought).
std::vector<MainMenuleftBTgroup::ProductButton> MainMenuleftBTgroup::productButtons() const {
    const PurchaseConfig* shop = PurchaseConfig::instance();
    // Only a flag of exactly 1 counts as owned. The null test comes first, so without a shop no
    // getter is called.
    const auto owned = [shop](int (PurchaseConfig::*get)() const) { return shop && (shop->*get)() == 1; };
    return {
        {&NOadBT, owned(&PurchaseConfig::GetNoAd), "NOad"},
        {&SupergateBT, owned(&PurchaseConfig::GetSuperGate), "supergate"},
        {&managerBT, owned(&PurchaseConfig::GetManager), "manager"},
        {&dimandpackBT, owned(&PurchaseConfig::GetDiamondBag), "dimandpack"},
        {&discountBBT, owned(&PurchaseConfig::GetDiscount2), "discountB"},
        {&discountABT, owned(&PurchaseConfig::GetDiscount1), "discountA"},
        {&tuhaoBT, owned(&PurchaseConfig::GetTuhao), "tuhao"},
        // The sale bundles no ads with the super gate: no offer once either is owned.
        {&discountBT, owned(&PurchaseConfig::GetSuperGate) || owned(&PurchaseConfig::GetNoAd), "discount"},
    };
}

void MainMenuleftBTgroup::onCreate() { s_instance = this; }

void MainMenuleftBTgroup::start() {
    const engine::SceneObject& self = sceneObject();
    if (ui::Button* b = FirstBT.get(self)) bound_.emplace_back(b, b->onClick.add([this] { onFirstClick(); }));
    for (const ProductButton& p : productButtons())
        if (ui::Button* b = p.button->get(self)) {
            // The tab is copied out because the row belongs to a temporary list that is gone when
            // the tap comes. The view itself stays valid, as the tabs are string literals.
            const std::string_view tab = p.tab;
            bound_.emplace_back(b, b->onClick.add([tab] { openShop(tab); }));
        }
    // The native part's choice; a value out of int's range features nothing special either.
    const std::int64_t offered = AdManager::GetPurchaseIndex();
    // The range is tested on the 64-bit value before the cast, so 4294967299 becomes 0 instead of
    // wrapping to 3. Index 0 sends cloud() to its fallback offers.
    CloudIndex = offered >= 0 && offered <= kOffers ? static_cast<int>(offered) : 0;
    if (CloudIndex != offered) engine::Log::info("offer column: no featured offer " + std::to_string(offered));
    bought_ = ui::UserInterface::get().messages().subscribe(PurchaseConfig::kShopBought, [this] { Disi(); });
    i = 0;
    Disactiveleft();
    cloud(CloudIndex);
    startHopping();
}

// An offer waits on the featured button: its picture hops gently every few seconds.
void MainMenuleftBTgroup::startHopping() {
    ui::Image* image = firstImage.get(sceneObject());
    if (!image) return;
    engine::SceneObject& icon = image->sceneObject();
    const auto* rect = icon.getComponent<ui::RectTransform>();
    // The resting place is both where the jump starts and where it is told to end, so repeated
    // hops do not carry the picture away.
    const glm::vec3 home(rect->anchoredPosition.x, rect->anchoredPosition.y, 0.0f);
    hop_ = ui::UserInterface::get().tweens().sequence();
    // One round takes 3.6 s, a wait of 3.0 and a jump of 0.6, and repeats until onDestroy() kills
    // it.
    hop_->appendInterval(kHopWait).append(ui::Tweens::jump(icon, home, kHopHeight, 2, kHopSeconds)).setLoops(-1);
}

// The sequence moves the picture and the handlers hold this object, so both must end with it. The
// instance pointer is cleared only if it is still this column; another one created in the meantime
// keeps its place.
void MainMenuleftBTgroup::onDestroy() {
    if (hop_) hop_->kill();
    hop_.reset();
    for (auto& [b, id] : bound_) b->onClick.remove(id);
    bound_.clear();
    bought_.reset();
    if (s_instance == this) s_instance = nullptr;
}

// The count must go back to 0 first, since Disactiveleft() adds to it: starting again from 3 would
// hide every product button. The index received at start is used again, not asked for anew.
void MainMenuleftBTgroup::Disi() {
    i = 0;
    Disactiveleft();
    cloud(CloudIndex);
}

// Reads the button's own active flag as Disactiveleft() left it. A button the layout lacks counts
// as not shown, so its product can still be featured.
bool MainMenuleftBTgroup::shownNow(const ui::ChildRef<ui::Button>& button) const {
    const ui::Button* b = button.get(sceneObject());
    return b && b->sceneObject().activeSelf();
}

void MainMenuleftBTgroup::Disactiveleft() {
    const engine::SceneObject& self = sceneObject();
    if (!PurchaseConfig::instance()) {  // no shop in the game: no offers
        for (const auto* b :
             {&NOadBT, &SupergateBT, &managerBT, &dimandpackBT, &discountBBT, &discountABT, &tuhaoBT, &discountBT})
            if (ui::Button* button = b->get(self)) button->sceneObject().setActive(false);
        return;
    }
    for (const ProductButton& p : productButtons()) {
        // The first three products not bought win the places. With no ads and the super gate both
        // owned, for example, manager, dimandpack and discountB show, i ends at 3 and the rest are
        // hidden.
        const bool show = !p.bought && i < kMaxProductButtons;
        if (show) ++i;
        if (ui::Button* b = p.button->get(self)) b->sceneObject().setActive(show);
    }
}

void MainMenuleftBTgroup::feature(int index, std::string_view label) {
    curIndex = index;
    type = std::string(label);
    // Offers count from 1 and the lists from 0, so offer 3 reads entry 2. An index of 0 would wrap
    // to a huge number and fail the size tests, and a list that is too short leaves the old
    // picture or title in place.
    const auto at = static_cast<std::size_t>(index - 1);
    if (ui::Image* image = firstImage.get(sceneObject()); image && at < images.size()) image->picture = images[at];
    if (ui::Text* title = firstTitle.get(sceneObject()); title && at < titles.size())
        title->setTextKey(titles[at], ui::UserInterface::get().translator());
}

// Chooses what the featured button stands for. Call it after Disactiveleft(), or the shownNow()
// tests answer for the previous layout.
void MainMenuleftBTgroup::cloud(int index) {
    const engine::SceneObject& self = sceneObject();
    ui::Button* first = FirstBT.get(self);
    const PurchaseConfig* shop = PurchaseConfig::instance();
    if (!first) return;
    if (!shop) {
        first->sceneObject().setActive(false);
        curIndex = 0;
        type.clear();
        return;
    }
    // An earlier layout may have hidden the button in setOtherIcon(), so it is switched on before
    // the choice is made again.
    first->sceneObject().setActive(true);
    curIndex = index;
    type.clear();
    const PurchaseConfig& p = *shop;
    const bool neitherGateNorNoAd = p.GetSuperGate() != 1 && p.GetNoAd() != 1;
    bool featured = true;
    // Offers 1 to 8 have a product button of their own and give way while it shows. The two month
    // cards have none, so only their flags decide.
    switch (index) {
        case 1:
            featured = !shownNow(NOadBT) && p.GetNoAd() != 1;
            break;
        case 2:
            featured = !shownNow(SupergateBT) && p.GetSuperGate() != 1;
            break;
        case 3:
            featured = !shownNow(tuhaoBT) && p.GetTuhao() != 1;
            break;
        case 4:
            featured = !shownNow(managerBT) && p.GetManager() != 1;
            break;
        case 5:
            featured = !shownNow(discountBT) && neitherGateNorNoAd;
            break;
        case 6:
            featured = !shownNow(dimandpackBT) && p.GetDiamondBag() != 1;
            break;
        case 7:
            featured = !shownNow(discountABT) && p.GetDiscount1() != 1;
            break;
        case 8:
            featured = !shownNow(discountBBT) && p.GetDiscount2() != 1;
            break;
        case 9:
            featured = p.GetChaoka() != 1;
            break;
        case 10:
            featured = p.GetPuka() != 1;
            break;
        default:
            featured = false;
            break;
    }
    // An empty label leaves type empty, and then no exposure event is sent below. The fallback
    // offers bring their own labels from setOtherIcon().
    static constexpr std::string_view kLabels[kOffers + 1] = {{},
                                                              {},
                                                              {},
                                                              Config::Gift_Package,
                                                              {},
                                                              Config::Sale_9_99,
                                                              {},
                                                              {},
                                                              {},
                                                              Config::VIP_Monthly_Pass,
                                                              Config::Monthly_Pass};
    if (featured)
        feature(index, kLabels[index]);
    else
        setOtherIcon();
    // The waiting gift brings back a button that setOtherIcon() has just hidden. If an offer was
    // found, curIndex is not 0 and that offer keeps the button.
    if (p.GetReadyFirst() == 1) {
        first->sceneObject().setActive(true);
        if (curIndex == 0) {  // nothing else to feature: the button opens the first-purchase gift
            if (ui::Image* image = firstImage.get(self)) image->picture = firstPackImage;
            if (ui::Text* title = firstTitle.get(self))
                title->setTextKey(firstPackTitle, ui::UserInterface::get().translator());
        }
    }
    if (!type.empty()) {
        engine::Log::info("内购曝光==" + type);
        AnalyUtil::sendEvent(Config::Iap_Expose, {{"Scene", type}});
    }
}

// Takes the first fallback that fits and sets curIndex and type on every path. PurchaseConfig must
// exist, which cloud() checks before it calls. With the gift package and the super gate owned,
// Chaoka at 1 and Puka at 0, offer 10 is featured.
void MainMenuleftBTgroup::setOtherIcon() {
    const PurchaseConfig& p = *PurchaseConfig::instance();
    if (!shownNow(tuhaoBT) && p.GetTuhao() != 1) {
        feature(3, Config::Gift_Package);
    } else if (!shownNow(discountBT) && p.GetSuperGate() != 1 && p.GetNoAd() != 1) {
        feature(5, Config::Sale_9_99);
    } else if (p.GetChaoka() == 1) {
        if (p.GetPuka() == 1) {
            if (ui::Button* first = FirstBT.get(sceneObject())) first->sceneObject().setActive(false);
            curIndex = 0;
            type.clear();
        } else {
            feature(10, Config::Monthly_Pass);
        }
    } else {
        feature(9, Config::VIP_Monthly_Pass);
    }
}

void MainMenuleftBTgroup::onFirstClick() {
    if (curIndex == 0) {
        ui::PopupQueue::canvas(UiNames::Popup::Canvas).Show(UiNames::Popup::Firstpack);
        return;
    }
    // Keeps the table lookup below within its bounds.
    if (curIndex < 1 || curIndex > kOffers) return;
    const FeaturedPage& page = kFeaturedPages[curIndex];
    engine::Log::info("内购进入详情页==" + std::string(page.label));
    AnalyUtil::sendEvent(Config::Iap_Page_Enter, {{"Page", std::string(page.label)}});
    // The popup is asked for before Find() looks for it. If none is found, the tab choice is
    // skipped.
    ui::PopupQueue::canvas(UiNames::Popup::Canvas).Show(UiNames::Popup::Shop);
    if (Popup_shop* shop = Popup_shop::Find()) shop->Topclicked3(page.tab);
}

// Unlike onFirstClick(), this puts nothing in the popup queue: it relies on a Popup_shop that can
// already be found, and without one the tap only logs an error.
void MainMenuleftBTgroup::openShop(std::string_view tab) {
    if (Popup_shop* shop = Popup_shop::Find())
        shop->Topclicked2(tab);
    else
        engine::Log::error("offer column: no shop to open at \"" + std::string(tab) + "\"");
}

}  // namespace PassengerOrvellan
