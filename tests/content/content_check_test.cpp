// The shipped content (assets/config.json and assets/strings/strings_*.xml), all seven tables,
// checked as `station config check` checks it: it holds what the game's rules ask for.
#include <gtest/gtest.h>

#include <string>

#include "content/ContentCheck.h"
#include "content/GameConfigManager.h"
#include "content/TextManager.h"
#include "support/ContentFixture.h"

namespace {

using PassengerOrvellan::ContentCheck;
using PassengerOrvellan::GameConfigManager;
using PassengerOrvellan::TextManager;

// Runs the content rules over the real assets. One ContentCheck is loaded before the first test
// and shared read-only by the others. The rule tests pass its configuration or its string tables
// to a static check function and expect an empty list of problems, which joined() prints on
// failure. Loading problems are judged separately, so that a missing translation and a damaged
// file fail in different tests.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += "  " + l + "\n";
    return out;
}

// Loaded once for the whole suite: the checks only read it.
class ContentChecks : public ContentTest {
protected:
    // The engine is a local and is gone when this function returns. Later tests can use only what
    // check_ took in during load(); a read of the assets through this engine would come too late.
    static void SetUpTestSuite() {
        engine::EngineSettings s;
        s.assetsRoot = STATION_TEST_ASSETS;
        s.storePath = ":memory:";
        engine::Engine e(s);
        check_ = new ContentCheck();
        check_->load();
    }
    static void TearDownTestSuite() {
        delete check_;
        // Clearing the pointer keeps a repeated run in the same process from touching the deleted
        // object.
        check_ = nullptr;
    }
    // Valid only between suite setup and teardown, as the pointer is null outside them.
    static const ContentCheck& check() { return *check_; }
    // Throws when the configuration failed to load. GoogleTest reports the exception as a failure
    // of the calling test, so the rule tests fail with a message instead of following a null
    // pointer.
    const PassengerOrvellan::GameConfig& config() const {
        if (!check_->config()) throw std::runtime_error("the configuration did not load");
        return *check_->config();
    }

private:
    static inline ContentCheck* check_ = nullptr;
};

TEST_F(ContentChecks, TheConfigurationAndTheEnglishTableLoadWithoutDamage) {
    ASSERT_TRUE(check().config()) << joined(check().loadProblems());
    ASSERT_TRUE(check().tables().count("en")) << joined(check().loadProblems());
    // Only a missing translation may be a load problem (see AllSevenTablesAreShipped); nothing is damaged.
    std::vector<std::string> damage;
    // Missing tables are told from damage by the wording of the problem, as in "the string table
    // strings_es is missing". If that wording changes, absent tables will be counted as damage
    // here.
    for (const auto& p : check().loadProblems())
        if (p.find(" is missing") == std::string::npos) damage.push_back(p);
    EXPECT_TRUE(damage.empty()) << joined(damage);
    EXPECT_NO_THROW(GameConfigManager::instance());
    EXPECT_EQ(TextManager::instance().resourceName(), "strings_en");
}

TEST_F(ContentChecks, AllSevenTablesAreShipped) {
    std::string missing;
    for (const auto& code : check().missingTables()) missing += " strings_" + code;
    EXPECT_TRUE(missing.empty()) << "not shipped:" << missing;
    EXPECT_EQ(check().tables().size(), 7u) << joined(check().loadProblems());
}

TEST_F(ContentChecks, TablesHoldEveryIdTheRulesAskFor) {
    const auto problems = ContentCheck::CheckRequiredIds(config());
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST_F(ContentChecks, NoIdRepeatsInATable) {
    const auto problems = ContentCheck::CheckUniqueIds(config());
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST_F(ContentChecks, ChildStagesAreOrderedContiguousAndOnlyTheLastIsOpenEnded) {
    // Neighbouring stages share their boundary: after a stage that ends at level 10 the next
    // begins at 10, and 11 would be reported as a gap.
    const auto problems = ContentCheck::CheckChildStages(config());
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST_F(ContentChecks, AmountsAndValueArraysReadAsTheFormulasNeed) {
    // Amounts are decimal text, so "1.5e3" is a problem even though it is a valid number, and so
    // is an empty string.
    const auto problems = ContentCheck::CheckValues(config());
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST_F(ContentChecks, EveryKeyOfTheConfigurationIsInEveryTable) {
    // The last argument only words the message, as in "used by the configuration". Tables that did
    // not load are not in tables(), so their absence shows in AllSevenTablesAreShipped and not
    // here.
    const auto problems =
        ContentCheck::CheckKeysExist(ContentCheck::ConfigKeys(config()), check().tables(), "the configuration");
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

// The keys the code names are checked with the source scan, in tests/tools.
TEST_F(ContentChecks, EveryKeyOfTheScreensIsInEveryTable) {
    const std::filesystem::path assets{STATION_TEST_ASSETS};
    // Both directories are scanned in one call, so a failure names the missing key but not the
    // layout that uses it.
    const auto problems = ContentCheck::CheckKeysExist(ContentCheck::ScanLayoutKeys({assets / "ui", assets / "scenes"}),
                                                       check().tables(), "the screens and scenes");
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST_F(ContentChecks, TranslationsAreCompleteTranslatedAndKeepTheirPlaceholders) {
    // English is the reference. A text equal to the English one counts as untranslated unless it
    // is universal, such as "OK" or "{0}/min".
    const auto problems = ContentCheck::CheckTranslations(check().tables());
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

}  // namespace
