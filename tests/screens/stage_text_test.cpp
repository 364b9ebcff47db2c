// The stage descriptions of every facility in every language fit the stage
// card of the facility page, in a landscape window and in a portrait one:
// each text wraps and shrinks inside its box and stays readable.
#include <set>
#include <string>

#include "ScreensFixture.h"
#include "content/GameConfigManager.h"
#include "content/TextManager.h"
#include "ui/Text.h"

using namespace screenstest;

namespace {

class StageTexts : public ScreensTest {};

TEST_F(StageTexts, EveryStageDescriptionFitsTheStageCardInEveryLanguage) {
    std::vector<std::pair<std::string, TextManager::Table>> tables;
    for (std::string_view code : TextManager::kTableCodes)
        tables.emplace_back(code, TextManager::ReadTable(TextManager::TableForCode(code)->resourceName));
    // The configuration holds the texts of this run's table (English); their keys are found there.
    std::vector<std::string> keys;
    for (const auto& f : GameConfigManager::instance().Config().FacilityConfig)
        for (const auto& stage : f.children)
            for (const auto& [key, text] : tables.front().second)
                if (text == stage.des && key.starts_with("text_1")) keys.push_back(key);
    ASSERT_EQ(keys.size(), 145u) << "one key for each stage's description";

    for (const ui::Vec2 window : {ui::Vec2{1280, 720}, ui::Vec2{450, 800}}) {
        ui->setScreenSize(window);
        open("GoTo LvUpFacility", 1);
        auto* des = find("LvUp Facility/panel/facility_1/Stage/Des").getComponent<ui::Text>();
        ASSERT_NE(des, nullptr);
        for (const auto& [code, table] : tables) {
            std::set<std::string> seen;
            for (const std::string& key : keys) {
                const auto it = table.find(key);
                ASSERT_NE(it, table.end()) << code << " lacks " << key;
                EXPECT_TRUE(seen.insert(it->second).second) << code << " " << key << " repeats another stage's text";
                EXPECT_EQ(it->second.find("{0}"), std::string::npos) << code << " " << key;
                des->setText(it->second);
                ui->layout();
                EXPECT_FALSE(des->overflows())
                    << code << " " << key << " \"" << it->second << "\" at " << window.x << "x" << window.y;
            }
        }
        ui->events().send("Back");
        frames(40);
    }
}

}  // namespace
