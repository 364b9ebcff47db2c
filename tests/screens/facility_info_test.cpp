// The summary row of a facility: its figures, and the best and lowest marks
// against every other facility bought (the park, which earns nothing itself,
// included).
#include "ScreensFixture.h"
#include "economy/Global.h"
#include "screens/FacilityInfoItem.h"
#include "ui/Image.h"

using namespace screenstest;

namespace {

// Builds summary rows by hand under the Management widget and checks their texts and marks. A
// row's text, icon and mark references must be bound before Init, which fills the row for one
// facility. The marks depend on what the other facilities earn, so ownership and levels are set
// before a row is made, and later cases make new rows.
class SummaryRow : public ScreensTest {
protected:
    // A row as the property screen lays it out: texts, an icon and the two marks.
    FacilityInfoItem& row(int id) {
        auto& o = engine::createObject("info_" + std::to_string(id), &find("Management"));
        o.addComponent<ui::RectTransform>();
        auto& item = o.addComponent<FacilityInfoItem>();
        auto child = [&](const char* name) -> engine::SceneObject& {
            auto& c = engine::createObject(name, &o);
            c.addComponent<ui::RectTransform>();
            return c;
        };
        // Pairs each child's name with the reference it fills, so the name used for a lookup and
        // the bound widget stay in step.
        for (auto [name, ref] : {std::pair{"Level", &item.levelText},
                                 {"Name", &item.nameText},
                                 {"Price", &item.priceText},
                                 {"Earn", &item.earnText},
                                 {"PerM", &item.seatPerMText}})
            ref->set(o, &child(name).addComponent<ui::Text>());
        item.iconImage.set(o, &child("Icon").addComponent<ui::Image>());
        item.bestGO.set(o, child("Best").getComponent<ui::RectTransform>());
        item.lowestGO.set(o, child("Lowest").getComponent<ui::RectTransform>());
        item.Init(id);
        return item;
    }
    // Reads the mark's own flag, so the result doesn't depend on whether the Management screen is
    // open.
    bool mark(FacilityInfoItem& item, const char* name) { return item.sceneObject().findChild(name)->activeSelf(); }
};

TEST_F(SummaryRow, MarksTheBestAndTheLowestEarner) {
    // Leaves only the park and facility 1 owned. The park earns nothing and takes the lowest
    // place, so facility 1 is best and not also lowest.
    for (auto& f : domain().facilities)
        if (f.id > 1) f.isLock = true;
    setLevels(1, 5, 1, 1);
    FacilityInfoItem& alone = row(1);
    EXPECT_TRUE(mark(alone, "Best"));
    EXPECT_FALSE(mark(alone, "Lowest"));
    EXPECT_EQ(alone.sceneObject().findChild("Level")->getComponent<ui::Text>()->text(), "5");
    EXPECT_EQ(
        alone.sceneObject().findChild("Earn")->getComponent<ui::Text>()->text(),
        Global::serializeNumber(Global::FacilityEarnPerS(1) * 60) + TextManager::instance().getString("text_665"));

    // Setting levels also makes facility 2 owned again, so three facilities are now compared.
    setLevels(2, 1, 0, 0);
    ASSERT_NE(Global::FacilityEarnPerS(2), Global::FacilityEarnPerS(1));
    // The better earner is worked out, not assumed. The other id is 3 - more: 1 when more is 2,
    // and 2 when it is 1.
    const int more = Global::FacilityEarnPerS(2) > Global::FacilityEarnPerS(1) ? 2 : 1;
    const struct {
        int id;
        bool best, lowest;
    } cases[] = {{more, true, false}, {3 - more, false, false}, {0, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("facility " + std::to_string(c.id));
        FacilityInfoItem& r = row(c.id);
        EXPECT_EQ(mark(r, "Best"), c.best);
        EXPECT_EQ(mark(r, "Lowest"), c.lowest);
    }
}

}  // namespace
