#include "screens/ScreenWidgetKinds.h"

#include "engine/SceneObject.h"
#include "screens/FacilityInfoItem.h"
#include "screens/FacilityLvUpItem.h"
#include "screens/FacilityView.h"
#include "screens/LvUpBuildItem.h"
#include "screens/LvUpBuildingView.h"
#include "screens/LvUpFacilityChildView.h"
#include "screens/LvUpFacilityView.h"
#include "screens/LvUpParkChildView.h"
#include "screens/NewBuildItem.h"
#include "screens/NewFacilityItem.h"
#include "screens/ParkLvUpItem.h"
#include "screens/Popup_Info.h"
#include "ui/FieldReader.h"
#include "ui/WidgetKinds.h"

namespace PassengerOrvellan {

namespace {

// Reads a reference field into a ChildRef kept relative to the component's
// object, so a copy of a template finds its own widget.
class Refs {
public:
    Refs(ui::FieldReader& r, engine::SceneObject& o) : r_(r), o_(o) {}

    template <class T>
    Refs& operator()(std::string_view field, ui::ChildRef<T>& target, bool required = true) {
        engine::SceneObject* owner = &o_;
        r_.component<T>(
            field, [owner, &target](T& t) { target.set(*owner, &t); }, required);
        return *this;
    }

private:
    ui::FieldReader& r_;
    engine::SceneObject& o_;
};

template <class T, class Read>
void add(ui::WidgetKinds& kinds, std::string name, Read read) {
    kinds.add(std::move(name), [read](ui::FieldReader& r, engine::SceneObject& o) {
        T& c = o.addComponent<T>();
        Refs refs(r, o);
        read(c, refs, r, o);
    });
}

template <class T>
void list(ui::FieldReader& r, engine::SceneObject& o, std::string_view field, std::vector<ui::ChildRef<T>>& target) {
    engine::SceneObject* owner = &o;
    r.components<T>(
        field,
        [owner, &target](std::size_t i, T& t) {
            if (target.size() <= i) target.resize(i + 1);
            target[i].set(*owner, &t);
        },
        true);
}

}  // namespace

void AddScreenWidgetKinds(ui::WidgetKinds& kinds) {
    add<LvUpFacilityView>(kinds, "LvUpFacilityView", [](auto& c, Refs& refs, ui::FieldReader&, auto&) {
        refs("childViewTemplate", c.childViewTemplate)("nextButton", c.nextButton, false)("preButton", c.preButton,
                                                                                          false);
    });
    add<LvUpFacilityChildView>(kinds, "LvUpFacilityChildView", [](auto& c, Refs& refs, ui::FieldReader& r, auto& o) {
        refs("closeBtn", c.closeBtn)("titleText", c.titleText)("iconImage", c.iconImage)("nameText", c.nameText);
        refs("desText", c.desText)("addText", c.addText)("lvPro", c.lvPro)("minLvText", c.minLvText);
        refs("maxLvText", c.maxLvText)("valueGo1", c.valueGo[0])("valueGo2", c.valueGo[1]);
        refs("valueGo3", c.valueGo[2])("valueGo4", c.valueGo[3])("particle", c.particle);
        list(r, o, "lvUpItems", c.lvUpItems);
        refs("infoButton", c.infoButton, false);
    });
    add<FacilityLvUpItem>(kinds, "FacilityLvUpItem", [](auto& c, Refs& refs, ui::FieldReader& r, auto&) {
        refs("iconImage", c.iconImage)("iconImage2", c.iconImage2)("titleText", c.titleText)("desText", c.desText);
        refs("button", c.button)("MaxLvText", c.MaxLvText);
        c.longClickInterval = r.number("longClickInterval", c.longClickInterval);
    });
    add<FacilityView>(kinds, "FacilityView", [](auto& c, Refs& refs, ui::FieldReader&, auto&) {
        refs("itemTemplate", c.itemTemplate)("scroll", c.scroll)("scrollContent", c.scrollContent);
    });
    add<NewFacilityItem>(kinds, "NewFacilityItem", [](auto& c, Refs& refs, ui::FieldReader&, auto&) {
        refs("iconImage", c.iconImage)("titleText", c.titleText)("desText", c.desText)("button", c.button);
        refs("checkedImg", c.checkedImg)("unclockLabel", c.unclockLabel);
    });
    add<FacilityInfoItem>(kinds, "FacilityInfoItem", [](auto& c, Refs& refs, ui::FieldReader&, auto&) {
        refs("levelText", c.levelText)("iconImage", c.iconImage)("nameText", c.nameText)("priceText", c.priceText);
        refs("earnText", c.earnText)("seatPerMText", c.seatPerMText)("lowestGO", c.lowestGO)("bestGO", c.bestGO);
    });
    add<LvUpBuildingView>(kinds, "LvUpBuildingView", [](auto& c, Refs& refs, ui::FieldReader&, auto&) {
        refs("nameText", c.nameText)("childNameText", c.childNameText)("desText", c.desText);
        refs("priceText", c.priceText)("serviceText", c.serviceText)("iconImage", c.iconImage)("scroll", c.scroll);
        refs("scrollContent", c.scrollContent)("itemTemplate", c.itemTemplate)("buildNewTemplate", c.buildNewTemplate);
        refs("priceImage", c.priceImage)("serviceImage", c.serviceImage);
    });
    add<LvUpBuildItem>(kinds, "LvUpBuildItem", [](auto& c, Refs& refs, ui::FieldReader&, auto&) {
        refs("lvText", c.lvText)("idText", c.idText)("iconImage", c.iconImage)("titleText", c.titleText);
        refs("desText", c.desText)("lvUpBtn", c.lvUpBtn)("serviceText", c.serviceText)("rankPro", c.rankPro);
        refs("MaxLvText", c.MaxLvText);
    });
    add<NewBuildItem>(kinds, "NewBuildItem", [](auto& c, Refs& refs, ui::FieldReader&, auto&) {
        refs("idText", c.idText)("iconImage", c.iconImage)("titleText", c.titleText)("desText", c.desText);
        refs("buildBtn", c.buildBtn);
    });
    add<LvUpParkChildView>(kinds, "LvUpParkChildView", [](auto& c, Refs& refs, ui::FieldReader& r, auto& o) {
        refs("parkCountText", c.parkCountText)("parkedText", c.parkedText)("carCountText", c.carCountText);
        refs("personCountlText", c.personCountlText)("imgTingCheWei", c.imgTingCheWei);
        refs("imgYiZhanYong", c.imgYiZhanYong)("imgCheLinagRuKou", c.imgCheLinagRuKou);
        refs("imgRenLiuLiang", c.imgRenLiuLiang);
        engine::SceneObject* owner = &o;
        r.components<ParkLvUpItem>(
            "lvUpItems",
            [owner, &c](std::size_t i, ParkLvUpItem& item) {
                if (i < c.lvUpItems.size()) c.lvUpItems[i].set(*owner, &item);
            },
            true);
        if (r.texts("lvUpItems").size() != 3) r.fieldError("lvUpItems", "expected the three park items");
    });
    add<Popup_Info>(kinds, "Popup_Info", [](auto& c, Refs& refs, ui::FieldReader&, auto&) {
        refs("TitleText", c.TitleText)("Container", c.Container)("Info_item_template", c.Info_item_template);
    });
    add<ParkLvUpItem>(kinds, "ParkLvUpItem", [](auto& c, Refs& refs, ui::FieldReader&, auto&) {
        refs("button", c.button)("MaxLvText", c.MaxLvText);
    });
}

}  // namespace PassengerOrvellan
