// Both content managers on a first load that fails: a missing or damaged file
// stops it with a ContentError naming the file, and leaves nothing half-made,
// so the next access, on sound content, loads.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/ContentError.h"
#include "content/GameConfigManager.h"
#include "content/TextManager.h"
#include "support/ContentFixture.h"

using namespace PassengerOrvellan;

namespace {

TEST_F(ContentTest, AMissingOrDamagedFileStopsTheLoadAndTheNextAccessTriesAgain) {
    struct Case {
        const char* what;
        std::function<void()> access;
        const char* missingName;  // what tests/data/content/damaged lacks
        std::string damagedFile;  // what tests/data/content/damaged_root breaks
        const char* damagedFault;
        std::function<void()> expectLoaded;  // on tests/data/content/lookup
    };
    const Case cases[] = {
        {"configuration", [] { GameConfigManager::instance(); }, "config", contentData("damaged_root") + "/config.json",
         "not valid JSON", [] { EXPECT_EQ(GameConfigManager::instance().Config().FacilityConfig.size(), 3u); }},
        {"table", [] { TextManager::instance(); }, "strings_en",
         contentData("damaged_root") + "/strings/strings_en.xml", "\"text_1\" occurs twice",
         [] {
             EXPECT_EQ(TextManager::instance().getString("text_1"), "Park")
                 << "a failed load leaves no half-made instance";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useContent(contentData("damaged"));
        try {
            c.access();
            ADD_FAILURE() << "a missing " << c.what << " was accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.missingName), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("missing"), std::string::npos) << e.what();
        }

        useContent(contentData("damaged_root"));
        try {
            c.access();
            ADD_FAILURE() << "a damaged " << c.what << " was accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), c.damagedFile);
            EXPECT_NE(std::string(e.what()).find(c.damagedFault), std::string::npos) << e.what();
        }

        useContent(contentData("lookup"));
        c.expectLoaded();
    }
}

}  // namespace
