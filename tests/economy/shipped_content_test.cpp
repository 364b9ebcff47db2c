// Checks of the content the game ships: the configuration tables and the English
// string table, read through the game's own loaders. A fault here is one a player
// would meet: a "Miss Word" on screen, a tutorial or task chain that ends early,
// a facility that cannot be levelled, a forced tutorial the starting money cannot pay.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/GameConfig.h"
#include "content/GameConfigManager.h"
#include "content/TextManager.h"
#include "economy/BigInteger.h"
#include "economy/EconomyState.h"
#include "economy/EconomyTables.h"
#include "economy/Global.h"
#include "support/GameTestEnv.h"

using namespace PassengerOrvellan;

namespace {

// The shipped tables under levels a test sets: all the formulas read of a station.
class ShippedStation final : public EconomyState {
public:
    explicit ShippedStation(const GameConfig& config) : tables_(EconomyTables::build(config)) { setCurrent(this); }
    ~ShippedStation() { setCurrent(nullptr); }
    ShippedStation(const ShippedStation&) = delete;
    ShippedStation& operator=(const ShippedStation&) = delete;

    std::map<int, FacilityLevels> facilities;  // absent: a locked facility at level 1
    std::map<int, int> legendaries;

    void unlock(int id) { facilities[id] = FacilityLevels{1, 1, 1, false, true}; }

    const EconomyTables& Tables() const override { return tables_; }
    FacilityLevels FacilityLevelsById(int id) const override {
        auto it = facilities.find(id);
        return it != facilities.end() ? it->second : FacilityLevels{1, 1, 1, true, true};
    }
    std::span<const int> BuildingMachineLevels(int) const override { return {}; }
    int LegendaryLv(int id) const override {
        auto it = legendaries.find(id);
        return it != legendaries.end() ? it->second : 0;
    }
    int GuideStepId() const override { return 0; }
    BigInteger GetTotalEarnTotalPerS() const override { return BigInteger(0); }

private:
    EconomyTables tables_;
};

class ShippedContent : public GameTestEnv {
protected:
    void SetUp() override {
        GameTestEnv::SetUp();
        config = GameConfigManager::ReadConfig("config");
        table = TextManager::ReadTable("strings_en");
    }
    GameConfig config;
    TextManager::Table table;

    // Every text key a table refers to, with where it is used.
    std::vector<std::pair<std::string, std::string>> referencedKeys() const {
        std::vector<std::pair<std::string, std::string>> keys;
        auto add = [&](const std::string& k, const std::string& where) { keys.emplace_back(k, where); };
        for (const FacilityData& f : config.FacilityConfig) {
            const std::string at = "facility " + std::to_string(f.id);
            add(f.name, at + " name");
            add(f.des, at + " des");
            for (const std::string& k : f.lvUpName) add(k, at + " lvUpName");
            for (const std::string& k : f.lvUpDes) add(k, at + " lvUpDes");
            for (const FacilityChild& c : f.children) {
                add(c.name, at + " stage name");
                add(c.des, at + " stage des");
            }
        }
        for (const BuildData& b : config.BuidingConfig) {
            const std::string at = "building " + std::to_string(b.id);
            for (const std::string* k : {&b.name, &b.childName, &b.des, &b.childDes, &b.newChildDes}) add(*k, at);
        }
        for (const PropagandaData& p : config.PropagandaConfig) add(p.name, "promotion " + std::to_string(p.id));
        for (const TaskData& t : config.TaskConfig) {
            add(t.name, "task " + std::to_string(t.id));
            add(t.des, "task " + std::to_string(t.id));
        }
        for (const TaskData& t : config.NewTaskConfig) add(t.des, "new task " + std::to_string(t.id));
        for (const GuideData& g : config.GuideConfig) {
            add(g.name, "guide " + std::to_string(g.id));
            add(g.des, "guide " + std::to_string(g.id));
        }
        for (const LegendaryData& l : config.LegendaryConfig) {
            add(l.title, "legendary " + std::to_string(l.id));
            add(l.des, "legendary " + std::to_string(l.id));
        }
        for (const TimeLimitedTaskData& t : config.TimeLimitedTaskConfig)
            add(t.des, "time-limited " + std::to_string(t.id));
        return keys;
    }

    template <class T>
    static std::vector<int> ids(const std::vector<T>& rows) {
        std::vector<int> out;
        for (const T& r : rows) out.push_back(r.id);
        return out;
    }
};

TEST_F(ShippedContent, EveryKeyTheTablesUseIsInTheEnglishTable) {
    const auto keys = referencedKeys();
    ASSERT_GT(keys.size(), 500u);
    for (const auto& [key, where] : keys) {
        EXPECT_EQ(key.rfind("text_", 0), 0u) << where << " holds a literal text: " << key;
        EXPECT_TRUE(table.count(key)) << where << " uses " << key << ", missing from strings_en";
    }
    // Keys the screens and formatters name directly.
    for (const char* key :
         {"text_655",    "text_657",    "text_660",    "text_662",    "text_665",    "text_667",    "text_673",
          "text_674",    "text_675",    "text_679",    "text_684",    "text_687",    "text_688",    "text_695",
          "text_700",    "text_701",    "text_702",    "text_703",    "text_768",    "text_771",    "text_935",
          "text_100007", "text_100008", "text_100009", "text_200002", "text_200026", "text_200032", "text_200037",
          "text_200046", "text_200055", "text_200056"})
        EXPECT_TRUE(table.count(key)) << key;
    EXPECT_EQ(table.at("text_673"), "h");
    EXPECT_EQ(table.at("text_674"), "m");
    EXPECT_EQ(table.at("text_675"), "s");
}

TEST_F(ShippedContent, EscapedRichTextDecodesToMarkup) {
    // Written in the file with a second level of escapes; the game decodes them after parsing.
    EXPECT_EQ(table.at("text_8900"), "<color=#FFD700>x2</color> income from every passenger");
    EXPECT_EQ(table.at("text_8901"), "Tap \"Build\" to add a machine");
    EXPECT_EQ(table.at("text_8902"), "Speed & comfort: the <color=#ADEE20>best</color> station in town");
}

TEST_F(ShippedContent, IdsAreUniqueAndTheFixedOnesArePresent) {
    auto unique = [](const std::vector<int>& v) { return std::set<int>(v.begin(), v.end()).size() == v.size(); };
    EXPECT_TRUE(unique(ids(config.PropagandaConfig)));
    EXPECT_TRUE(unique(ids(config.TaskConfig)));
    EXPECT_TRUE(unique(ids(config.NewTaskConfig)));
    EXPECT_TRUE(unique(ids(config.GuideConfig)));
    EXPECT_TRUE(unique(ids(config.LegendaryConfig)));

    std::vector<int> facilities(21);
    for (int i = 0; i < 21; ++i) facilities[i] = i;
    EXPECT_EQ(ids(config.FacilityConfig), facilities) << "facilities 0 to 20, in id order";
    EXPECT_EQ(ids(config.BuidingConfig), (std::vector<int>{0, 1, 2}));
    std::vector<int> timed = ids(config.TimeLimitedTaskConfig);
    EXPECT_EQ(std::set<int>(timed.begin(), timed.end()), (std::set<int>{1, 2, 3, 4, 5}));
    GameConfigManager& m = GameConfigManager::instance();
    for (int id = 1; id <= 8; ++id) {
        LegendaryData l = m.GetLegendaryDataById(id);
        EXPECT_EQ(l.id, id);
        // A mark would apply the upgrade a second time as a facility bonus.
        EXPECT_EQ(l.mark, "") << "legendary " << id;
        EXPECT_GT(l.maxLv, 0);
    }
    // An income upgrade for every earning facility, the vending machine and the courier.
    for (int f = 1; f <= 20; ++f) EXPECT_EQ(m.GetLegendaryDataByMark(std::to_string(f)).size(), 1u) << f;
    EXPECT_EQ(m.GetLegendaryDataByMark("101").size(), 1u);
    EXPECT_EQ(m.GetLegendaryDataByMark("102").size(), 1u);
    // Legendary 5 and 7 take a percent off a cost: they must never reach 100.
    for (int id : {5, 7}) {
        LegendaryData l = m.GetLegendaryDataById(id);
        EXPECT_LT(l.valueBase * l.maxLv, 100) << id;
    }
}

TEST_F(ShippedContent, TutorialStepsRunWithoutGaps) {
    // The forced phase ends at the first id below 100 without a step, the second at the first from 100 on.
    GameConfigManager& m = GameConfigManager::instance();
    for (int id = 0; id <= 32; ++id) EXPECT_EQ(m.GetGuideDataById(id).id, id) << "forced step " << id;
    for (int id = 101; id <= 105; ++id) EXPECT_EQ(m.GetGuideDataById(id).id, id) << "second-phase step " << id;
    EXPECT_EQ(m.GetGuideDataById(33).id, -1);
    EXPECT_EQ(m.GetGuideDataById(106).id, -2);
}

TEST_F(ShippedContent, FacilityStagesAreContiguousAndAmountsParse) {
    for (const FacilityData& f : config.FacilityConfig) {
        SCOPED_TRACE("facility " + std::to_string(f.id));
        ASSERT_FALSE(f.children.empty());
        EXPECT_EQ(f.children.front().minLv, 1);
        EXPECT_EQ(f.children.back().maxLv, -1);
        for (std::size_t i = 0; i < f.children.size(); ++i) {
            EXPECT_EQ(f.children[i].id, static_cast<int>(i)) << "stage ids count from 0";
            if (i + 1 < f.children.size()) {
                EXPECT_EQ(f.children[i].maxLv, f.children[i + 1].minLv);
                EXPECT_LT(f.children[i].minLv, f.children[i].maxLv);
            }
        }
        EXPECT_EQ(f.children.front().add, 0.0f) << "the first stage is always reached: it must not multiply";
        ASSERT_EQ(f.value1.size(), 3u);
        ASSERT_EQ(f.value2.size(), 3u);
        ASSERT_EQ(f.value3.size(), 3u);
        EXPECT_EQ(f.lvUpName.size(), 3u);
        EXPECT_EQ(f.lvUpDes.size(), 3u);
        for (const std::string* s : {&f.newCost, &f.value1[0], &f.value1[1], &f.value1[2], &f.value2[0], &f.value3[0]})
            EXPECT_TRUE(BigInteger::tryParse(*s).has_value()) << *s;
        if (f.id != 0) {
            EXPECT_GT(std::stod(f.value2[1]), 0.0) << "seats";
            EXPECT_GT(std::stod(f.value3[1]), 0.0) << "interval";
        }
    }
    // Each further facility costs more to open.
    for (int f = 3; f <= 20; ++f)
        EXPECT_GT(BigInteger::Parse(config.FacilityConfig[f].newCost),
                  BigInteger::Parse(config.FacilityConfig[f - 1].newCost))
            << f;
    for (const TaskData& t : config.TaskConfig) EXPECT_TRUE(BigInteger::tryParse(t.awardNum)) << "task " << t.id;
    for (const TaskData& t : config.NewTaskConfig) EXPECT_TRUE(BigInteger::tryParse(t.awardNum)) << t.id;
    for (const PropagandaData& p : config.PropagandaConfig) EXPECT_TRUE(BigInteger::tryParse(p.newCost)) << p.id;
}

TEST_F(ShippedContent, NewTaskChainLeadsToTheFreeDoubleEarnings) {
    const auto& chain = config.NewTaskConfig;
    ASSERT_GE(chain.size(), 40u);
    EXPECT_EQ(chain.front().id, 1) << "a new player starts on new task 1";
    for (std::size_t i = 1; i < chain.size(); ++i) EXPECT_GT(chain[i].id, chain[i - 1].id);
    // The free first double-earnings grant is offered while task 18 is current.
    TaskData t18 = GameConfigManager::instance().GetNewTaskById(18);
    EXPECT_EQ(t18.targetType, 5);
    EXPECT_EQ(t18.taskType, 9);
    EXPECT_EQ(t18.taskValue, 1);
    for (const TaskData& t : chain) {
        const std::string& des = table.at(t.des);
        if (t.taskValue > 1) {
            EXPECT_NE(des.find("{0}"), std::string::npos) << "new task " << t.id << ": " << des;
        }
        EXPECT_GT(t.taskValue, 0);
    }
}

TEST_F(ShippedContent, OrdinaryTasksUseOnlyGoalsTheyCanReach) {
    // Ordinary tasks are fed only by these (target type, task type) pairs; any other never completes
    // and blocks one of the three slots for good.
    const std::set<std::pair<int, int>> reachable{{0, 0}, {0, 1}, {0, 3}, {1, 0}, {1, 4}, {2, 2}};
    std::set<std::pair<int, int>> used;
    ASSERT_GE(config.TaskConfig.size(), 150u);
    for (const TaskData& t : config.TaskConfig) {
        std::pair<int, int> kind{t.targetType, t.taskType};
        EXPECT_TRUE(reachable.count(kind)) << "task " << t.id;
        if (kind == std::make_pair(2, 2)) {
            EXPECT_EQ(t.targetId, 0) << "only the vending machine counts here";
        }
        used.insert(kind);
        EXPECT_GT(t.taskValue, 0);
    }
    EXPECT_EQ(used, reachable);
}

TEST_F(ShippedContent, StartingMoneyPaysForTheForcedTutorial) {
    // The forced steps have the player buy 9 price levels of the bus hall and one car-flow level of
    // the park (25000, money must exceed it) first, then a second machine in two halls (10000 each)
    // once the first passengers have paid; the player cannot leave them. The 50000 a new player
    // holds must cover the first two, and the fares of the tutorial's first minute the machines
    // (the tutorial's run, tests/scenes/tutorial_run_test.cpp, plays them all). The price levels
    // cost what the game charges for them.
    ShippedStation station(config);
    station.unlock(1);
    BigInteger first(25000);
    for (int level = 1; level <= 9; ++level) {
        const BigInteger cost = Global::FacilityLvUpCost(1);
        ASSERT_GT(cost, 0) << "the bus hall's price track ends at level " << level;
        first += cost;
        ++station.facilities[1].level_1;
    }
    EXPECT_LT(first, BigInteger(50000));
    EXPECT_LT(first + BigInteger(2 * 10000), BigInteger(50000 + 15000))
        << "no more than a minute's fares of a new station on top of the starting money";
    EXPECT_GT(Global::FacilityLvUpCost(1), 0) << "the ninth level must not end the bus hall's price track";
}

TEST_F(ShippedContent, LegendaryCutsAndBoostsWorkLeftToRightInFloats) {
    // t x valueBase x lv / -100 and r x valueBase x lv / 100, each step a 32-bit float: forming
    // valueBase x lv first moves these shipped cases across a rounding edge.
    ShippedStation station(config);
    const int top6 = GameConfigManager::instance().GetLegendaryDataById(6).maxLv;
    ASSERT_EQ(top6, 15);
    station.legendaries[6] = top6;
    struct Interval {
        int id, level3;
        float seconds;
    };
    const Interval intervals[] = {{3, 2, 4.04f}, {3, 9, 3.46f}, {5, 2, 3.14f},
                                  {5, 4, 2.81f}, {7, 3, 3.46f}, {7, 7, 2.69f}};
    for (const auto& c : intervals) {
        station.unlock(c.id);
        station.facilities[c.id].level_3 = c.level3;
        EXPECT_EQ(Global::FacilityInterval(c.id), c.seconds) << "facility " << c.id << " level " << c.level3;
    }
    struct Speed {
        int machineLevel, legendary4;
        float perMinute;
    };
    const Speed speeds[] = {{2, 18, 20.14f}, {13, 9, 24.94f}, {40, 17, 61.79f}};
    for (const auto& c : speeds) {
        station.legendaries[4] = c.legendary4;
        EXPECT_EQ(Global::BuildingServiceSpeed(c.machineLevel), c.perMinute)
            << "machine level " << c.machineLevel << " legendary " << c.legendary4;
    }
}

}  // namespace
