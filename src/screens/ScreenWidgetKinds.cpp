/*
 * Teaches the component registry how to fill screens, popups and list items from the fields of a
 * layout. Each registration ties a kind name to a class and a reader working on a FieldReader.
 * Widgets a component cannot do without go through widgets(); a plain in.reference() is used where
 * a layout may lack the field, or after a check of its own; numbers, strings and lists go through
 * in.read(), with their checks beside it. The quoted names are part of the layout format, so one
 * changed here must change in the layouts too.
 */
#include "screens/ScreenWidgetKinds.h"

#include "engine/ComponentRegistry.h"
#include "screens/AdView.h"
#include "screens/FacilityInfoItem.h"
#include "screens/FacilityLvUpItem.h"
#include "screens/FacilityView.h"
#include "screens/GuideView.h"
#include "screens/LegendaryItem.h"
#include "screens/LegendaryView.h"
#include "screens/LoadDoneView.h"
#include "screens/LoadView.h"
#include "screens/LvUpBuildItem.h"
#include "screens/LvUpBuildingView.h"
#include "screens/LvUpFacilityChildView.h"
#include "screens/LvUpFacilityView.h"
#include "screens/LvUpParkChildView.h"
#include "screens/MainMenuView.h"
#include "screens/MainMenuleftBTgroup.h"
#include "screens/ManagementView.h"
#include "screens/NewBuildItem.h"
#include "screens/NewFacilityItem.h"
#include "screens/ParkLvUpItem.h"
#include "screens/Popup_Info.h"
#include "screens/Popup_Inter.h"
#include "screens/Popup_NOad.h"
#include "screens/Popup_Offlinenew.h"
#include "screens/Popup_Option.h"
#include "screens/Popup_Praise.h"
#include "screens/Popup_TimeLimited.h"
#include "screens/Popup_Vip.h"
#include "screens/Popup_shop.h"
#include "screens/PropagandaView.h"
#include "screens/PropertyView.h"
#include "screens/ShopPopups.h"
#include "screens/ShopProductCard.h"
#include "screens/SponsorScreen.h"
#include "screens/TaskItem.h"
#include "screens/TaskView.h"
#include "screens/TopView.h"
#include "ui/WidgetFields.h"

namespace PassengerOrvellan {

namespace {

using engine::FieldReader;

// The widgets a component drives, each a field naming it by its path from the
// component's widget; every one is required.
template <class C, class... M>
void widgets(FieldReader& in, std::pair<const char*, M C::*>... fields) {
    (ui::requireReference(in, fields.first, fields.second), ...);
}

// Pairs a field name with a member pointer in exactly the type widgets() deduces from: one class C
// for the whole call, and a member type M that may differ from field to field. A member inherited
// from a base has the base's pointer type, so it cannot be listed beside members the derived class
// declares itself. Nothing compares the text with the member: two names swapped between members of
// the same type still compile and would fill the wrong widgets.
template <class C, class M>
std::pair<const char*, M C::*> field(const char* name, M C::*member) {
    return {name, member};
}

}  // namespace

// The local aliases only shorten the member pointers. They share this function's scope, so a new
// one needs a name not yet taken. A new component needs its header included above and a
// registration here under the kind name that layouts use. A reader names its component parameter
// when it stores plain values in it; widget references need only the member pointer, so elsewhere
// the parameter can stay unnamed.
void AddScreenWidgetKinds(engine::ComponentRegistry& kinds) {
    using C1 = LvUpFacilityView;
    kinds.add<C1>("LvUpFacilityView", [](C1&, FieldReader& in) {
        // Only the template is named here. The widgets inside a page are fields of the page's own
        // kind, registered next, because their paths start at the page and not at this view.
        widgets(in, field("childViewTemplate", &C1::childViewTemplate));
        // Neither paging button is demanded, so a layout without them still loads, and code that
        // drives them has to allow for a reference that finds no widget.
        in.reference("nextButton", &C1::nextButton);
        in.reference("preButton", &C1::preButton);
    });
    using C2 = LvUpFacilityChildView;
    kinds.add<C2>("LvUpFacilityChildView", [](C2&, FieldReader& in) {
        widgets(in, field("closeBtn", &C2::closeBtn), field("titleText", &C2::titleText),
                field("iconImage", &C2::iconImage), field("nameText", &C2::nameText), field("desText", &C2::desText),
                field("addText", &C2::addText), field("lvPro", &C2::lvPro), field("minLvText", &C2::minLvText),
                field("maxLvText", &C2::maxLvText), field("valueGo1", &C2::valueGo1), field("valueGo2", &C2::valueGo2),
                field("valueGo3", &C2::valueGo3), field("valueGo4", &C2::valueGo4), field("particle", &C2::particle),
                field("lvUpItems", &C2::lvUpItems));
        // Kept out of the widgets() list on purpose: a page without an info button is accepted,
        // while any name in the list above is demanded.
        in.reference("infoButton", &C2::infoButton);
    });
    using C3 = FacilityLvUpItem;
    kinds.add<C3>("FacilityLvUpItem", [](C3& c, FieldReader& in) {
        widgets(in, field("iconImage", &C3::iconImage), field("iconImage2", &C3::iconImage2),
                field("titleText", &C3::titleText), field("desText", &C3::desText), field("button", &C3::button),
                field("MaxLvText", &C3::MaxLvText));
        // A plain value, so it is read into the component itself and not through a member pointer.
        // The result is not checked, which makes the field optional.
        in.read("longClickInterval", c.longClickInterval);
    });
    using C4 = FacilityView;
    kinds.add<C4>("FacilityView", [](C4&, FieldReader& in) {
        // The list needs all three: the row to copy, the scroll area, and the content widget
        // inside it. The fields of a row belong to the row's kind, so a widget added to a row is
        // registered there and not here.
        widgets(in, field("itemTemplate", &C4::itemTemplate), field("scroll", &C4::scroll),
                field("scrollContent", &C4::scrollContent));
    });
    using C5 = NewFacilityItem;
    kinds.add<C5>("NewFacilityItem", [](C5&, FieldReader& in) {
        widgets(in, field("iconImage", &C5::iconImage), field("titleText", &C5::titleText),
                field("desText", &C5::desText), field("button", &C5::button), field("checkedImg", &C5::checkedImg),
                field("unclockLabel", &C5::unclockLabel));
    });
    using C6 = FacilityInfoItem;
    kinds.add<C6>("FacilityInfoItem", [](C6&, FieldReader& in) {
        // Both lowestGO and bestGO are demanded of the item, even if a given row is to show just
        // one of them or neither; hide such a widget, do not leave it out of the layout.
        widgets(in, field("levelText", &C6::levelText), field("iconImage", &C6::iconImage),
                field("nameText", &C6::nameText), field("priceText", &C6::priceText), field("earnText", &C6::earnText),
                field("seatPerMText", &C6::seatPerMText), field("lowestGO", &C6::lowestGO),
                field("bestGO", &C6::bestGO));
    });
    using C7 = LvUpBuildingView;
    kinds.add<C7>("LvUpBuildingView", [](C7&, FieldReader& in) {
        // This list has two templates, itemTemplate and buildNewTemplate, and both must be in the
        // layout even when a building would use rows of one sort only.
        widgets(in, field("nameText", &C7::nameText), field("childNameText", &C7::childNameText),
                field("desText", &C7::desText), field("priceText", &C7::priceText),
                field("serviceText", &C7::serviceText), field("iconImage", &C7::iconImage),
                field("scroll", &C7::scroll), field("scrollContent", &C7::scrollContent),
                field("itemTemplate", &C7::itemTemplate), field("buildNewTemplate", &C7::buildNewTemplate),
                field("priceImage", &C7::priceImage), field("serviceImage", &C7::serviceImage));
    });
    using C8 = LvUpBuildItem;
    kinds.add<C8>("LvUpBuildItem", [](C8&, FieldReader& in) {
        // The button and MaxLvText are separate required widgets, so a layout has to carry both,
        // whichever of them is visible at a given level.
        widgets(in, field("lvText", &C8::lvText), field("idText", &C8::idText), field("iconImage", &C8::iconImage),
                field("titleText", &C8::titleText), field("desText", &C8::desText), field("lvUpBtn", &C8::lvUpBtn),
                field("serviceText", &C8::serviceText), field("rankPro", &C8::rankPro),
                field("MaxLvText", &C8::MaxLvText));
    });
    using C9 = NewBuildItem;
    kinds.add<C9>("NewBuildItem", [](C9&, FieldReader& in) {
        widgets(in, field("idText", &C9::idText), field("iconImage", &C9::iconImage),
                field("titleText", &C9::titleText), field("desText", &C9::desText), field("buildBtn", &C9::buildBtn));
    });
    using C10 = LvUpParkChildView;
    kinds.add<C10>("LvUpParkChildView", [](C10&, FieldReader& in) {
        widgets(in, field("parkCountText", &C10::parkCountText), field("parkedText", &C10::parkedText),
                field("carCountText", &C10::carCountText), field("personCountlText", &C10::personCountlText),
                field("imgTingCheWei", &C10::imgTingCheWei), field("imgYiZhanYong", &C10::imgYiZhanYong),
                field("imgCheLinagRuKou", &C10::imgCheLinagRuKou), field("imgRenLiuLiang", &C10::imgRenLiuLiang));
        // The list is read twice: first as plain paths into this local, only to check that it is
        // there and how long it is, then by in.reference() below to set the component's
        // references. The local is dropped when the reader ends.
        std::vector<std::string> tracks;
        if (!in.read("lvUpItems", tracks)) in.fail("lvUpItems", "missing");
        // Exactly three paths pass; two or four are reported under the field's name. The check
        // lets the view count on entries 0 to 2, so a change in the number of park items has to be
        // made here as well.
        if (tracks.size() != 3) in.fail("lvUpItems", "expected the three park items");
        // A plain reference is enough at this point, since presence and length were checked above.
        // Moving it before the checks would bind a list whose size nobody has looked at yet.
        in.reference("lvUpItems", &C10::lvUpItems);
    });
    using C11 = ParkLvUpItem;
    kinds.add<C11>("ParkLvUpItem", [](C11&, FieldReader& in) {
        // Only the widgets this class declares for itself are listed. Member pointers to anything
        // it might inherit would not fit in the same call.
        widgets(in, field("button", &C11::button), field("MaxLvText", &C11::MaxLvText));
    });
    using C12 = Popup_Info;
    kinds.add<C12>("Popup_Info", [](C12&, FieldReader& in) {
        widgets(in, field("TitleText", &C12::TitleText), field("Container", &C12::Container),
                field("Info_item_template", &C12::Info_item_template));
    });
    using C13 = TopView;
    kinds.add<C13>("TopView", [](C13&, FieldReader& in) {
        widgets(in, field("moneyText", &C13::moneyText), field("diamondText", &C13::diamondText),
                field("moneyPerSecText", &C13::moneyPerSecText), field("doubaleImg", &C13::doubaleImg),
                field("X4Img", &C13::X4Img), field("diamondImage", &C13::diamondImage),
                field("coinImage", &C13::coinImage));
    });
    using C14 = MainMenuView;
    kinds.add<C14>("MainMenuView", [](C14&, FieldReader& in) {
        // The widgets in this list are the part of the main menu that a layout must supply. The
        // references after it are looked up one by one and may be absent, so moving a name from
        // there into this list makes existing layouts without it fail.
        widgets(in, field("TopGroup", &C14::TopGroup), field("BottomGroup", &C14::BottomGroup),
                field("TaskTip", &C14::TaskTip), field("NewTask", &C14::NewTask),
                field("TimeLimited", &C14::TimeLimited), field("newTaskButton", &C14::newTaskButton),
                field("timeLimitedButton", &C14::timeLimitedButton), field("taskDone", &C14::taskDone),
                field("taskUndone", &C14::taskUndone), field("newTaskDes", &C14::newTaskDes),
                field("newTaskAwardText", &C14::newTaskAwardText),
                field("timeLimitedTimeText", &C14::timeLimitedTimeText), field("newTaskPro", &C14::newTaskPro),
                field("newTaskAward1", &C14::newTaskAward1), field("newTaskAward2", &C14::newTaskAward2));
        // The buttons of features that plug in later.
        in.reference("DoubleAdButton", &C14::DoubleAdButton);
        in.reference("shopButton", &C14::shopButton);
        in.reference("optionButton", &C14::optionButton);
        in.reference("legendaryButton", &C14::legendaryButton);
        // The bonuses: the ad offer, the visitors' prompts, the cashier countdown, the double-earnings bar.
        in.reference("AdGroup", &C14::AdGroup);
        // Each part of a bonus is a separate optional field: finding AdGroup says nothing about
        // adButton, adBus or adCashSpeed. Code that uses them should test the reference it is
        // about to use, not just the group's.
        in.reference("adButton", &C14::adButton);
        in.reference("adBus", &C14::adBus);
        in.reference("adCashSpeed", &C14::adCashSpeed);
        in.reference("TuHaoGroup", &C14::TuHaoGroup);
        in.reference("tuHaoButton", &C14::tuHaoButton);
        in.reference("VipCarGroup", &C14::VipCarGroup);
        in.reference("vipCarButton", &C14::vipCarButton);
        in.reference("cashSpeedTimer", &C14::cashSpeedTimer);
        in.reference("cashSpeedText", &C14::cashSpeedText);
        // The bar, its group and its time text are likewise found independently, so a layout may
        // carry the bar without the text.
        in.reference("doubleBar", &C14::doubleBar);
        in.reference("doubleBarGroup", &C14::doubleBarGroup);
        in.reference("doubleTimeText", &C14::doubleTimeText);
    });
    using C15 = ManagementView;
    kinds.add<C15>("ManagementView", [](C15&, FieldReader& in) {
        // The facility list is the one tab that has to exist, which gives the screen something to
        // show when no other tab is laid out.
        widgets(in, field("facilityView", &C15::facilityView));
        // The tab strip and the other tabs are optional: a layout may show the facility list alone.
        in.reference("facilityToggle", &C15::facilityToggle);
        // A tab's toggle and its view are two fields with no check that they come together. A new
        // tab needs both lines, and a layout that offers the tab has to name both widgets.
        in.reference("propagandaToggle", &C15::propagandaToggle);
        in.reference("propertyToggle", &C15::propertyToggle);
        in.reference("propagandaView", &C15::propagandaView);
        in.reference("propertyView", &C15::propertyView);
    });
    using C16 = TaskView;
    kinds.add<C16>("TaskView", [](C16&, FieldReader& in) {
        widgets(in, field("completeText", &C16::completeText), field("itemTemplate", &C16::itemTemplate),
                field("itemContent", &C16::itemContent));
        // The hint is optional, unlike the row template and content above, without which no task
        // could be listed.
        in.reference("emptyHint", &C16::emptyHint);
    });
    using C17 = TaskItem;
    kinds.add<C17>("TaskItem", [](C17&, FieldReader& in) {
        widgets(in, field("nameText", &C17::nameText), field("desText", &C17::desText),
                field("awardText", &C17::awardText), field("valueText", &C17::valueText),
                field("awardImg1", &C17::awardImg1), field("awardImg2", &C17::awardImg2),
                field("valuePro", &C17::valuePro), field("button", &C17::button));
    });
    using C18 = Popup_Offlinenew;
    kinds.add<C18>("Popup_Offlinenew", [](C18&, FieldReader& in) {
        // Every way of collecting is demanded together: the ad, diamond, hire, continue and close
        // buttons. A layout that does not want to offer one of them still has to contain its
        // widget, hidden, or the popup fails to load.
        widgets(in, field("offLineMoneyText", &C18::offLineMoneyText), field("desText", &C18::desText),
                field("desTimeText", &C18::desTimeText), field("longestText", &C18::longestText),
                field("doubleCoinTxt", &C18::doubleCoinTxt), field("tripleCoinTxt", &C18::tripleCoinTxt),
                field("maxOfflineTxt", &C18::maxOfflineTxt), field("hourTxt", &C18::hourTxt),
                field("offlineTxt", &C18::offlineTxt), field("AdGetButton", &C18::AdGetButton),
                field("DiamondButton", &C18::DiamondButton), field("hireButton", &C18::hireButton),
                field("continueBtn", &C18::continueBtn), field("closeButton", &C18::closeButton),
                field("progressor", &C18::progressor));
    });
    kinds.add<AdView>("AdView", [](AdView&, FieldReader& in) {
        // The three pips are separate named fields and not a list, so no length check is needed: a
        // missing pip is reported by its own name. A fourth pip would need a new member and a new
        // entry here.
        widgets(in, field("progressor", &AdView::progressor), field("WatchBtn", &AdView::WatchBtn),
                field("FreeBtn", &AdView::FreeBtn), field("timeText", &AdView::timeText), field("pip0", &AdView::pip0),
                field("pip1", &AdView::pip1), field("pip2", &AdView::pip2));
    });
    kinds.add<SponsorScreen>("SponsorScreen", [](SponsorScreen&, FieldReader& in) {
        widgets(in, field("card", &SponsorScreen::card), field("countdown", &SponsorScreen::countdown),
                field("closeButton", &SponsorScreen::closeButton));
    });
    using CVip = Popup_Vip;
    kinds.add<CVip>("Popup_Vip", [](CVip& popup, FieldReader& in) {
        widgets(in, field("TitleText", &CVip::TitleText), field("DesText", &CVip::DesText),
                field("NumText", &CVip::NumText), field("IconImg", &CVip::IconImg),
                field("AwardTypeImg", &CVip::AwardTypeImg), field("DiamondText", &CVip::DiamondText),
                field("WatchBtn", &CVip::WatchBtn), field("DiamondBtn", &CVip::DiamondBtn),
                field("NoWatchBtn", &CVip::NoWatchBtn), field("gotoShop", &CVip::gotoShop),
                field("closeButton", &CVip::closeButton));
        // Each entry of "Res" is filled by the inner reader into its own VipPopRes, and failures
        // are reported through that entry's reader, not the popup's. The results of these reads
        // are not tested, so a missing title, icon, description or award passes, and so does a
        // layout without the list.
        in.readList("Res", popup.Res, [](FieldReader& one, VipPopRes& r) {
            one.read("type", r.type);
            one.read("title", r.title);
            one.read("icon", r.icon);
            one.read("des", r.des);
            one.read("award", r.award);
            // Checked after the read, so it also covers the value an entry keeps when it names no
            // type. Types 0 and 3 pass; -1 and 4 are reported. A new VIP type means widening this
            // range and the message together.
            if (r.type < 0 || r.type > 3)
                one.fail("type", "a VIP type: 0 car, 1 bus, 2 cashier speed-up, 3 rich visitor");
        });
    });
    using CNoAd = Popup_NOad;
    kinds.add<CNoAd>("Popup_NOad", [](CNoAd&, FieldReader& in) {
        widgets(in, field("moneyText", &CNoAd::moneyText), field("diamondText", &CNoAd::diamondText),
                field("priceText", &CNoAd::priceText), field("closeButton", &CNoAd::closeButton),
                field("buyButton", &CNoAd::buyButton));
    });
    using C19 = Popup_TimeLimited;
    kinds.add<C19>("Popup_TimeLimited", [](C19&, FieldReader& in) {
        // Both the plain claim button and the ad button are demanded, as are both award pictures,
        // so the popup can switch between them without testing whether the layout has them.
        widgets(in, field("TimeText", &C19::TimeText), field("TaskText", &C19::TaskText),
                field("AwardText", &C19::AwardText), field("Progressor", &C19::Progressor),
                field("AwardImage1", &C19::AwardImage1), field("AwardImage2", &C19::AwardImage2),
                field("GetAwardBtn", &C19::GetAwardBtn), field("AdAwardBtn", &C19::AdAwardBtn),
                field("closeButton", &C19::closeButton));
    });
    using C20 = LegendaryView;
    kinds.add<C20>("LegendaryView", [](C20&, FieldReader& in) {
        widgets(in, field("itemTemplate", &C20::itemTemplate), field("scroll", &C20::scroll),
                field("scrollContent", &C20::scrollContent));
    });
    using C21 = LegendaryItem;
    kinds.add<C21>("LegendaryItem", [](C21&, FieldReader& in) {
        widgets(in, field("title", &C21::title), field("Icon", &C21::Icon), field("level", &C21::level),
                field("progressor", &C21::progressor), field("des", &C21::des), field("diamondCost", &C21::diamondCost),
                field("diamondBtn", &C21::diamondBtn), field("freeBtn", &C21::freeBtn));
        // Optional, while diamondBtn and freeBtn above are not: an item may come without this
        // button but never without the other two.
        in.reference("NoadBtn", &C21::NoadBtn);
    });
    using C22 = PropagandaView;
    kinds.add<C22>("PropagandaView", [](C22&, FieldReader& in) {
        // The field names are matched as text, so "runnigText" must be spelled in the layout
        // exactly as it is here. Correcting the spelling on one side alone makes the required
        // field go missing.
        widgets(in, field("titleText", &C22::titleText), field("addText", &C22::addText),
                field("durationText", &C22::durationText), field("timeBarPro", &C22::timeBarPro),
                field("button", &C22::button), field("runnigText", &C22::runnigText),
                field("timeLeftText", &C22::timeLeftText), field("campaigns", &C22::campaigns));
    });
    using C23 = PropertyView;
    kinds.add<C23>("PropertyView", [](C23&, FieldReader& in) {
        // The four totals and the list are required together; the rows are copies of itemTemplate,
        // whose own widgets are not described here.
        widgets(in, field("earnText", &C23::earnText), field("passengerText", &C23::passengerText),
                field("capacityText", &C23::capacityText), field("queueText", &C23::queueText),
                field("scrollViewContent", &C23::scrollViewContent), field("itemTemplate", &C23::itemTemplate));
    });
    using C24 = Popup_Option;
    // Held in a variable because two kinds read the same fields. It takes a Popup_Option
    // reference, so it serves a class derived from it as well.
    const auto settings = [](C24&, FieldReader& in) {
        widgets(in, field("soundOnImg", &C24::soundOnImg), field("soundOffImg", &C24::soundOffImg),
                field("musicOnImg", &C24::musicOnImg), field("musicOffImg", &C24::musicOffImg),
                field("soundToggle", &C24::soundToggle), field("musicToggle", &C24::musicToggle),
                field("restoreButton", &C24::restoreButton), field("closeButton", &C24::closeButton));
    };
    kinds.add<C24>("Popup_Option", settings);
    // Passing c to settings works only while Popup_Optionnew derives from Popup_Option. The lambda
    // keeps its own copy of settings, which is a local: a capture by reference would dangle if the
    // reader ran after this function returned. A field added to settings becomes required for both
    // kinds.
    kinds.add<Popup_Optionnew>("Popup_Optionnew", [settings](Popup_Optionnew& c, FieldReader& in) { settings(c, in); });
    using C25 = Popup_Praise;
    kinds.add<C25>("Popup_Praise", [](C25&, FieldReader& in) {
        widgets(in, field("DesText", &C25::DesText), field("GoText", &C25::GoText), field("CloseBtn", &C25::CloseBtn),
                field("DiamondBtn", &C25::DiamondBtn));
        // Both star lists get the same test, so neither can be shorter than the other, and an
        // index valid for one is valid for the other.
        for (const char* list : {"ratings", "yellowRatings"}) {
            std::vector<std::string> stars;
            if (!in.read(list, stars))
                in.fail(list, "missing");
            else if (stars.size() != Popup_Praise::kStars)
                in.fail(list, "expected the five stars");
        }
        // The references are set only after both lists were checked, in the same two steps as the
        // park items: first the paths as text, then the widgets.
        in.reference("ratings", &C25::ratings);
        in.reference("yellowRatings", &C25::yellowRatings);
    });
    using S1 = Popup_shop;
    kinds.add<S1>("Popup_shop", [](S1&, FieldReader& in) {
        // The shop's pages, its success panels and the widgets of its two cards all hang on this
        // single component, so every one is demanded even if the shop opens on another page. The
        // names are looked up in the order written, since a comma fold runs from left to right.
        widgets(in, field("BG", &S1::BG), field("buttongroup", &S1::buttongroup), field("titleText", &S1::titleText),
                field("moneyText", &S1::moneyText), field("diamondText", &S1::diamondText),
                field("CloseBT", &S1::CloseBT), field("guan1", &S1::guan1), field("guan2", &S1::guan2),
                field("guan3", &S1::guan3), field("guan4", &S1::guan4), field("Boughtsuc", &S1::Boughtsuc),
                field("boughtsucButton", &S1::boughtsucButton), field("Hiresuc", &S1::Hiresuc),
                field("hiresucButton", &S1::hiresucButton), field("yuekaend", &S1::yuekaend),
                field("yuekaendButton", &S1::yuekaendButton), field("Fistsuc", &S1::Fistsuc),
                field("fistButton", &S1::fistButton), field("fistClaimed", &S1::fistClaimed),
                field("fistClose", &S1::fistClose), field("pukalingqu", &S1::pukalingqu),
                field("chaokalingqu", &S1::chaokalingqu), field("pukagoumai", &S1::pukagoumai),
                field("chaokagoumai", &S1::chaokagoumai), field("pukaRunning", &S1::pukaRunning),
                field("chaokaRunning", &S1::chaokaRunning), field("pukaDays", &S1::pukaDays),
                field("chaokaDays", &S1::chaokaDays), field("pukaDes", &S1::pukaDes),
                field("chaokaDes", &S1::chaokaDes), field("monthAndDay", &S1::monthAndDay));
    });
    using S2 = ShopProductCard;
    kinds.add<S2>("ShopProductCard", [](S2& c, FieldReader& in) {
        // The index has no usable default, so a card that leaves it out is an error; falling back
        // to some number would quietly tie the card to the wrong product.
        if (!in.read("index", c.index)) in.fail("index", "missing");
        // Sixteen products, counted from zero: 0 and 15 pass, -1 and 16 are reported. Adding a
        // product means raising the bound and the message here.
        if (c.index < 0 || c.index > 15) in.fail("index", "expected a product index, 0 to 15");
        widgets(in, field("buyButton", &S2::buyButton), field("priceText", &S2::priceText));
        // A card may show only its price, so the tag and the original price are optional, each on
        // its own.
        in.reference("priceTag", &S2::priceTag);
        in.reference("oriPriceTag", &S2::oriPriceTag);
        in.reference("oriPriceText", &S2::oriPriceText);
    });
    using S3 = MainMenuleftBTgroup;
    kinds.add<S3>("MainMenuleftBTgroup", [](S3& c, FieldReader& in) {
        widgets(in, field("FirstBT", &S3::FirstBT), field("firstImage", &S3::firstImage),
                field("firstTitle", &S3::firstTitle), field("NOadBT", &S3::NOadBT),
                field("SupergateBT", &S3::SupergateBT), field("tuhaoBT", &S3::tuhaoBT),
                field("managerBT", &S3::managerBT), field("discountBT", &S3::discountBT),
                field("dimandpackBT", &S3::dimandpackBT), field("discountABT", &S3::discountABT),
                field("discountBBT", &S3::discountBBT));
        // The size is looked at only when the read succeeded, and both cases give the same
        // message. With the same test on the titles, the two lists end up equally long, so one
        // offer index can serve both.
        if (!in.read("images", c.images) || c.images.size() != S3::kOffers)
            in.fail("images", "expected the pictures of the ten offers");
        if (!in.read("titles", c.titles) || c.titles.size() != S3::kOffers)
            in.fail("titles", "expected the names of the ten offers");
        // The first pack's picture and title are fields of their own, apart from the ten offers,
        // and do not count towards kOffers.
        if (!in.read("firstPackImage", c.firstPackImage)) in.fail("firstPackImage", "missing");
        if (!in.read("firstPackTitle", c.firstPackTitle)) in.fail("firstPackTitle", "missing");
    });
    using S4 = Popup_hire;
    kinds.add<S4>("Popup_hire", [](S4&, FieldReader& in) {
        // The info texts are seven numbered fields and not a list, so the layout must name each of
        // them; leaving out infoText4 is reported as that field and does not shift the later ones
        // down.
        widgets(in, field("infoText1", &S4::infoText1), field("infoText2", &S4::infoText2),
                field("infoText3", &S4::infoText3), field("infoText4", &S4::infoText4),
                field("infoText5", &S4::infoText5), field("infoText6", &S4::infoText6),
                field("infoText7", &S4::infoText7), field("priceText", &S4::priceText),
                field("buyButton", &S4::buyButton), field("closeButton", &S4::closeButton),
                field("Boughtsuc", &S4::Boughtsuc), field("boughtsucButton", &S4::boughtsucButton));
    });
    using S5 = Popup_quickshop;
    kinds.add<S5>("Popup_quickshop", [](S5&, FieldReader& in) {
        widgets(in, field("erheyi", &S5::erheyi), field("siheyi", &S5::siheyi), field("text2", &S5::text2),
                field("text3", &S5::text3), field("priceText", &S5::priceText), field("buyButton", &S5::buyButton),
                field("closeButton", &S5::closeButton));
    });
    using S6 = ShopInfoPopup;
    kinds.add<S6>("ShopInfoPopup", [](S6& c, FieldReader& in) {
        // The popup value must be given, as the class alone does not settle it. The tab below is
        // read without a check, so it may be left out and the component then keeps what it started
        // with.
        if (!in.read("popup", c.popup)) in.fail("popup", "missing");
        in.read("tab", c.tab);
        widgets(in, field("goButton", &S6::goButton), field("closeButton", &S6::closeButton));
    });
    using S7 = Firtpack;
    // The kind name follows the class name letter for letter, and layouts have to use this same
    // spelling.
    kinds.add<S7>("Firtpack", [](S7&, FieldReader& in) {
        widgets(in, field("BT", &S7::BT), field("closeButton", &S7::closeButton));
    });
    kinds.add<LoadView>("LoadView", [](LoadView&, FieldReader& in) {
        widgets(in, field("View", &LoadView::View), field("progressor", &LoadView::progressor),
                field("versionText", &LoadView::versionText), field("logo", &LoadView::logo));
    });
    // Takes the same four fields as LoadView but cannot share its reader: the member pointers
    // belong to a different class. A widget added to both screens has to be added in both places.
    kinds.add<LoadDoneView>("LoadDoneView", [](LoadDoneView&, FieldReader& in) {
        widgets(in, field("View", &LoadDoneView::View), field("progressor", &LoadDoneView::progressor),
                field("versionText", &LoadDoneView::versionText), field("logo", &LoadDoneView::logo));
    });
    kinds.add<GuideView>("GuideView", [](GuideView& c, FieldReader& in) {
        widgets(in, field("View", &GuideView::View), field("Finger", &GuideView::Finger),
                field("Dialog", &GuideView::Dialog), field("HeadImg", &GuideView::HeadImg),
                field("NameText", &GuideView::NameText), field("DesText", &GuideView::DesText),
                field("TapArea", &GuideView::TapArea));
        // Read into the component as plain data, not as widget references, and without a check, so
        // a guide that gives no such list still loads with the required widgets above.
        in.read("HeadSps", c.HeadSps);
    });
    kinds.add<Popup_Inter>("Popup_Inter", [](Popup_Inter&, FieldReader& in) {
        // Everything here is required, continueImg included; the popup has no optional part.
        widgets(in, field("welcomeText", &Popup_Inter::welcomeText), field("detailText", &Popup_Inter::detailText),
                field("earnText", &Popup_Inter::earnText), field("coinNumText", &Popup_Inter::coinNumText),
                field("continueImg", &Popup_Inter::continueImg));
    });
}

}  // namespace PassengerOrvellan
