// Facility and building components: a locked facility behind its placeholder
// serving no one, unlocking through the progress manager, one opened while
// playing serving as much as after a restart, a raised track or a legendary
// upgrade reaching the counters at once, decorations, placeholders and stage
// models by stage, counters by seats and queue rules, and the buildings'
// machines.
#include <functional>

#include "StationFixture.h"
#include "content/GameConfigManager.h"
#include "economy/Global.h"
#include "station/BuildingCom.h"
#include "station/FacilityCom.h"
#include "ui/UserInterface.h"

using namespace stationtest;
using PassengerOrvellan::BigInteger;
using PassengerOrvellan::BuildingCom;
using PassengerOrvellan::FacilityCom;
using PassengerOrvellan::Global;

namespace {

// Tests that load no fixture put a facility together by hand. facility() makes the object and its
// lists, counters() hangs tills on it, and then build() and at least one frame run before anything
// is checked. Levels are set before build(), so the first refresh already sees them.
class Facilities : public StationTest {
protected:
    // A facility object with `n` children in each list (named Deco0, Model0, ...).
    FacilityCom& facility(int id, int decorations = 0, int models = 0, int hides = 0) {
        auto& object = engine::createObject("Facility" + std::to_string(id), hall);
        auto& com = object.addComponent<FacilityCom>();
        com.ConfigID = id;
        // Children are parented to the facility and appended in order, so entry i of a list is the
        // child whose name ends in i. The tests rely on this when they read a list index as a
        // decoration, model or placeholder number.
        const auto children = [&](const std::string& name, int n, std::vector<engine::ObjectRef>& list) {
            for (int i = 0; i < n; ++i) list.emplace_back(&engine::createObject(name + std::to_string(i), &object));
        };
        children("Deco", decorations, com.LvUpList);
        children("Model", models, com.LvModels);
        children("Hide", hides, com.BuildHideObjects);
        return com;
    }
    // Counter objects under the facility, each with a counter and its service node.
    std::vector<Counter*> counters(FacilityCom& com, int n) {
        std::vector<Counter*> out;
        for (int i = 0; i < n; ++i) {
            auto& object = engine::createObject("Counter" + std::to_string(i), &com.sceneObject());
            // The service node hangs below its counter object, so switching the counter off takes
            // the node out of the active hierarchy too. The nodes stand one unit apart, so no two
            // share a place.
            Node& service = node("Service" + std::to_string(i), {.position = {float(i), 0, 0}}, &object);
            auto& counter = object.addComponent<Counter>();
            counter.passengerNode = &service;
            // The order in CounterList matters: the tests expect counter i of this list to carry
            // child index i wherever a facility numbers its counters.
            com.CounterList.emplace_back(&object);
            out.push_back(&counter);
        }
        return out;
    }
    // The first level 1 of stage s of the facility.
    static int levelOfStage(int id, int s) {
        // Reading the level from the configuration keeps the stage tests valid when the table's
        // level limits move. Only the first track decides the stage, so callers pass the result as
        // level 1.
        return PassengerOrvellan::GameConfigManager::instance().GetFacilityById(id).children.at(s).minLv;
    }
    // This looks at the object's own flag and not at its parents. A null or destroyed reference
    // counts as not shown, so a false result alone does not tell hidden from removed.
    static bool shown(const engine::ObjectRef& o) { return o && !o->destroyed() && o->activeSelf(); }
    // A null reference counts as removed as well. An object that is hidden but still alive is
    // neither shown nor gone, and the stage model test checks for exactly that state.
    static bool gone(const engine::ObjectRef& o) { return !o || o->destroyed(); }
};

}  // namespace

TEST_F(Facilities, ALockedFacilityShowsItsPlaceholderAndServesNoOneUntilItIsBuilt) {
    // The lock has to be set before the fixture loads, so that the shop comes up locked and never
    // shows its built look first.
    gdm().GetFacilityById(2)->isLock = true;
    loadFixture("shop");  // passengers choose between the shop's till and the street's exit
    auto& shop = *named("BurgerShop").getComponent<FacilityCom>();
    engine::SceneObject& built = named("Built");
    Counter& counter = *named("TillCounter").getComponent<Counter>();
    ASSERT_NE(counter.m_pNode, nullptr);

    frames(int(5.0f / kStep));
    EXPECT_TRUE(shown(shop.BuildHideObjects[0]));
    EXPECT_FALSE(built.activeSelf());
    EXPECT_FALSE(shop._isBuilded);
    EXPECT_EQ(counter.Releases(), 0) << "nobody reaches a counter behind the fence";
    EXPECT_FALSE(counter.m_pNode->activeInHierarchy);

    gdm().UnlockFacilityById(2);
    EXPECT_TRUE(shop._isWillUnlock) << "unlocking refreshes the facility at once: its built look is pending";
    // The two runs bracket the half-second delay: after 0.4 s the built look must still be
    // pending, and after 0.6 s in total it must be there.
    frames(int(0.4f / kStep));
    EXPECT_FALSE(shop._isBuilded) << "half a second first";
    frames(int(0.2f / kStep));
    EXPECT_TRUE(shop._isBuilded);
    EXPECT_TRUE(built.activeSelf());
    frames(1);
    EXPECT_TRUE(gone(shop.BuildHideObjects[0])) << "the placeholder is removed";
    EXPECT_EQ(counter.earnMoney, Global::FacilityPrice(2));
    // The balance is read before the wait, and the last check adds everything the counter has
    // credited to it. That sum only holds if no credit came before this reading.
    const BigInteger start = gdm().GetMoney();
    ASSERT_TRUE(runUntil([&] { return counter.Releases() >= 2; }, 30.0f)) << "its node takes part again";
    EXPECT_EQ(gdm().GetMoney(), start + counter.Credited());
}

// A facility the player opens while playing serves as it does once the game
// is restarted with it open: everything inside it (spawn points, counters, the
// refuelling monitor that lets more cars come) takes part from the moment it
// appears.
TEST_F(Facilities, AFacilityOpenedWhilePlayingServesAsMuchAsAfterARestart) {
    struct Case {
        const char* fixture;
        const char* object;
        int id;
        int upgrades;   // bought on the seats and speed tracks right after opening
        float seconds;  // counted from the moment its built look appears
    };
    const Case cases[] = {
        {"shop", "BurgerShop", 2, 0, 180.0f},  // passengers walking in from the street
        // Cars of its own, about ten a minute, counted out at the exit.
        {"fillingstation", "FillingStation", 15, 9, 180.0f},
    };
    // The releases of the facility's counters in the case's seconds after it opens.
    const auto served = [&](const Case& c) {
        // Both runs are measured by this one function. It waits for the built look before
        // counting, so the opening delay takes nothing from either window.
        auto& facility = *named(c.object).getComponent<FacilityCom>();
        EXPECT_TRUE(runUntil([&] { return facility._isBuilded; }, 5.0f)) << "it opens";
        const auto releases = [&] {
            int n = 0;
            for (const auto& object : facility.CounterList)
                if (object) n += object->getComponentInChildren<Counter>(true)->Releases();
            return n;
        };
        // Releases made before the window are subtracted, so only those within the given seconds
        // count, for example 12 before and 50 after give 38.
        const int before = releases();
        frames(int(c.seconds / kStep));
        return releases() - before;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        restartStation();
        gdm().GetFacilityById(c.id)->isLock = true;
        loadFixture(c.fixture);
        // Twenty seconds pass with the facility still locked, so it opens into a station that is
        // already running and not into a fresh one.
        frames(int(20.0f / kStep));
        gdm().UnlockFacilityById(c.id);
        // Tracks 1 and 2 are raised together, nine times each for the filling station and not at
        // all for the shop. No frame runs in between, so the upgrades land while the built look is
        // still pending.
        for (int i = 0; i < c.upgrades; ++i) {
            gdm().LvUpFacilityById(c.id, 1);
            gdm().LvUpFacilityById(c.id, 2);
        }
        // This is a copy of the record, not a reference. The restart below replaces the progress,
        // and the second run needs the levels reached in the first.
        const auto levels = *gdm().GetFacilityById(c.id);
        const int whilePlaying = served(c);

        restartStation();
        setLevels(c.id, levels.level_1, levels.level_2, levels.level_3);
        loadFixture(c.fixture);
        const int afterRestart = served(c);

        ASSERT_GT(afterRestart, 20) << "enough served to compare";
        // The tolerance is a fifth by integer division: with 33 served after the restart it is 6,
        // so 27 to 39 while playing pass. The check above for more than 20 keeps the margin from
        // shrinking to almost nothing.
        EXPECT_NEAR(whilePlaying, afterRestart, afterRestart / 5);
    }
}

TEST_F(Facilities, ARaisedTrackChangesTheCountersServiceTimeAndPriceAtOnce) {
    setLevels(2, 1, 1, 1);
    FacilityCom& shop = facility(2);
    const auto tills = counters(shop, 2);
    build();
    frames(1);
    // These old values are kept because agreeing with Global is not enough on its own: an upgrade
    // that moved nothing would agree too. The later checks also demand a changed price and a
    // shorter time.
    const BigInteger price = Global::FacilityPrice(2);
    const float interval = Global::FacilityInterval(2);
    EXPECT_EQ(tills[1]->earnMoney, price);
    EXPECT_FLOAT_EQ(tills[1]->billTime, interval);
    EXPECT_EQ(tills[1]->facilityOrBuildingChildIdx, 1);

    // Track 0 is the price and track 2 the speed. No frame runs between an upgrade and its checks,
    // so the counters must be updated within the call itself.
    gdm().LvUpFacilityById(2, 0);
    EXPECT_EQ(tills[0]->earnMoney, Global::FacilityPrice(2));
    EXPECT_NE(tills[0]->earnMoney, price) << "the price track raised the price";
    gdm().LvUpFacilityById(2, 2);
    EXPECT_FLOAT_EQ(tills[1]->billTime, Global::FacilityInterval(2));
    EXPECT_LT(tills[1]->billTime, interval) << "the speed track shortened the service";
}

// Legendary upgrades enter the prices and service times of facilities and
// buildings alike; a counter serving on after one at its old values would
// credit less than the income the screens show.
TEST_F(Facilities, ALegendaryUpgradeReachesTheCountersPriceAndServiceTimeAtOnce) {
    setLevels(2, 1, 1, 1);
    setMachines(1, {3});
    Counter& till = *counters(facility(2), 1)[0];
    // The hall is put together by hand like a facility: a BuildingCom with its id, one machine
    // with a counter and service node, and the machine entered in CounterList, all before build().
    auto& hallObject = engine::createObject("SecurityHall", hall);
    auto& securityHall = hallObject.addComponent<BuildingCom>();
    securityHall.ConfigID = 1;
    auto& machineObject = engine::createObject("Machine0", &hallObject);
    Node& check = node("Check0", {}, &machineObject);
    auto& machine = machineObject.addComponent<Counter>();
    machine.passengerNode = &check;
    securityHall.CounterList.emplace_back(&machineObject);
    build();
    frames(1);
    struct Case {
        const char* why;
        int legendary;                                        // in the shipped table
        bool tillPrice, tillTime, machinePrice, machineTime;  // what it changes
    };
    const Case cases[] = {
        {"marked for the burger shop: its price", 10, true, false, false, false},
        {"the shops' speed: their service time", 6, false, true, false, false},
        {"the machines' speed: their service time", 4, false, false, false, true},
        {"marked for the halls: their price", 29, false, false, true, false},
        {"every price", 1, true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Upgrades pile up from case to case, so the old values are read afresh each time. Each
        // case then measures only what its own upgrade did.
        const BigInteger tillPrice = till.earnMoney, machinePrice = machine.earnMoney;
        const float tillTime = till.billTime, machineTime = machine.billTime;
        gdm().LvUpLegendaryById(c.legendary);
        EXPECT_EQ(till.earnMoney, Global::FacilityPrice(2));
        EXPECT_FLOAT_EQ(till.billTime, Global::FacilityInterval(2));
        EXPECT_EQ(machine.earnMoney, Global::BuildingPrice(1));
        // The speed is a number of services a minute and billTime is in seconds, so a speed of 20
        // would give 3 seconds. The argument 3 is the machine's level set at the start.
        EXPECT_FLOAT_EQ(machine.billTime, 60.0f / Global::BuildingServiceSpeed(3));
        // Comparing the change with the flag tests both directions: a value that should move must
        // move, and one the upgrade does not concern must stay exactly equal.
        EXPECT_EQ(till.earnMoney != tillPrice, c.tillPrice);
        EXPECT_EQ(till.billTime != tillTime, c.tillTime);
        EXPECT_EQ(machine.earnMoney != machinePrice, c.machinePrice);
        EXPECT_EQ(machine.billTime != machineTime, c.machineTime);
    }
}

TEST_F(Facilities, CountersTakeTheirRulesFromTheFacility) {
    struct Case {
        int id;
        // The capacity is a function because the queue number depends on levels that are set
        // later, inside the loop. A plain number would be worked out here, before those levels
        // exist.
        std::function<int()> capacity;
        std::function<int(int)> childIdx;
        float billTime;  // < 0: the facility's interval
    };
    // Facility 4 gives each counter a third of its queue number, rounded down, so 8 would become
    // 2. Facilities 15 and 16 give all their counters index 0, while the others number them.
    const std::vector<Case> cases = {
        {4, [] { return Global::FacilityQueueNum(4) / 3; }, [](int i) { return i; }, 0.1f},
        {15, [] { return 1; }, [](int) { return 0; }, -1.0f},
        {16, [] { return Global::FacilityQueueNum(16); }, [](int) { return 0; }, -1.0f},
        {5, [] { return Global::FacilityQueueNum(5); }, [](int i) { return i; }, -1.0f},
        {0, [] { return Global::FacilityQueueNum(0); }, [](int i) { return i; }, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Tearing down and setting up by hand gives each case a fresh station inside one test. The
        // order matters, since the framework has already run SetUp and will run TearDown once more
        // at the end.
        TearDown();
        SetUp();
        setLevels(c.id, 3, 3, 3);
        FacilityCom& com = facility(c.id);
        const auto list = counters(com, 3);
        build();
        frames(1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(list[i]->maxNumber, c.capacity());
            EXPECT_EQ(list[i]->facilityOrBuildingChildIdx, c.childIdx(i));
            EXPECT_FLOAT_EQ(list[i]->billTime, c.billTime < 0 ? Global::FacilityInterval(c.id) : c.billTime);
            EXPECT_TRUE(list[i]->isFacility);
            EXPECT_EQ(list[i]->facilityOrBuildingId, c.id);
            EXPECT_EQ(list[i]->m_pNode->agentCount, list[i]->maxNumber) << "the node's capacity";
        }
    }
}

TEST_F(Facilities, FacilityThreeOpensAsManyCountersAsItHasSeats) {
    setLevels(3, 1, 1, 1);
    const int seats = Global::FacilitySeat(3);
    ASSERT_GT(seats, 0);
    // With fewer seats than the six counters made, at least one counter has to stay closed, so the
    // test cannot pass by simply opening them all.
    ASSERT_LT(seats, 6);
    FacilityCom& com = facility(3);
    const auto list = counters(com, 6);
    build();
    frames(1);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(list[i]->sceneObject().activeSelf(), i < seats) << i;
        if (i < seats) {
            EXPECT_EQ(list[i]->facilityOrBuildingChildIdx, i);
        }
    }
    // Track 1 adds seats. The counters are checked without a frame in between, so the newly opened
    // ones must become active during the upgrade call.
    gdm().LvUpFacilityById(3, 1);
    const int more = Global::FacilitySeat(3);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(list[i]->sceneObject().activeSelf(), i < more) << "after a seat, " << i;
}

TEST_F(Facilities, DecorationsAppearByStage) {
    struct Case {
        int id;
        int stage;
        int shownDecorations;  // the first n of eight are shown
    };
    for (const Case c :
         {Case{3, 0, 2}, Case{3, 2, 6}, Case{2, 0, 1}, Case{2, 3, 4}, Case{1, 2, 1}, Case{1, 3, 2}, Case{6, 5, 2}}) {
        SCOPED_TRACE(std::to_string(c.id) + " at stage " + std::to_string(c.stage));
        TearDown();
        SetUp();
        setLevels(c.id, levelOfStage(c.id, c.stage), 1, 1);
        // This confirms that the chosen level really lands in the intended stage. Otherwise a
        // wrong count of decorations could come from the setup.
        ASSERT_EQ(gdm().GetFacilityCurrentChildIdById(c.id).id, c.stage);
        FacilityCom& com = facility(c.id, 8);
        build();
        frames(1);
        // All eight are checked, so one decoration too many fails just as one too few does.
        // Facility 3 at stage 2 must show 0 to 5 and keep 6 and 7 hidden.
        for (int i = 0; i < 8; ++i) EXPECT_EQ(shown(com.LvUpList[i]), i < c.shownDecorations) << i;
    }
}

TEST_F(Facilities, PlaceholdersGoByStageForTheHallsAndByLevelForThePark) {
    struct Case {
        int id;
        int level1;
        // True means the placeholder is still there. The park at level 3 has lost the middle two
        // and kept the outer ones, so the removed ones need not start at the front of the list.
        std::vector<bool> remaining;  // of four hide objects, once built
    };
    const std::vector<Case> cases = {
        {1, levelOfStage(1, 0), {false, true, true, true}},
        {1, levelOfStage(1, 2), {false, true, true, true}},
        {1, levelOfStage(1, 3), {false, false, true, true}},
        {6, levelOfStage(6, 3), {false, false, true, true}},
        {0, 3, {true, false, false, true}},
        {2, 1, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " at level " + std::to_string(c.level1));
        TearDown();
        SetUp();
        setLevels(c.id, c.level1, 1, 1);
        FacilityCom& com = facility(c.id, 0, 1, 4);
        build();
        // Placeholders go only once the built look has appeared, half a second in. The two extra
        // frames cover the rounding down of the frame count and the removal itself.
        frames(int(0.6f / kStep) + 2);
        ASSERT_TRUE(com._isBuilded);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(!gone(com.BuildHideObjects[i]), c.remaining[i]) << i;
    }
}

TEST_F(Facilities, TheStageModelIsShownAndEarlierOnesRemoved) {
    setLevels(2, levelOfStage(2, 2), 1, 1);
    FacilityCom& shop = facility(2, 0, 4);
    build();
    frames(2);
    EXPECT_TRUE(gone(shop.LvModels[0]));
    EXPECT_TRUE(gone(shop.LvModels[1]));
    EXPECT_TRUE(shown(shop.LvModels[2]));
    EXPECT_FALSE(shown(shop.LvModels[3]));
    // The model of a later stage must be hidden but alive, because the facility still needs it
    // when it reaches that stage.
    EXPECT_FALSE(gone(shop.LvModels[3]));

    // The duty-free shop keeps every model and only hides them; the park shows its one from level 7.
    for (const auto& [id, level, expectShown] :
         {std::tuple{16, levelOfStage(16, 2), 2}, std::tuple{0, 6, -1}, std::tuple{0, 7, 0}}) {
        SCOPED_TRACE(id);
        TearDown();
        SetUp();
        setLevels(id, level, 1, 1);
        FacilityCom& com = facility(id, 0, 4);
        build();
        frames(2);
        // Only the first model is checked for the park, and all four for the duty-free shop. An
        // expected index of -1 matches no model, so at level 6 the park must show none.
        for (int i = 0; i < (id == 0 ? 1 : 4); ++i) {
            EXPECT_FALSE(gone(com.LvModels[i])) << i;
            EXPECT_EQ(shown(com.LvModels[i]), i == expectShown) << i;
        }
    }
}

TEST_F(Facilities, ABuildingServesWithItsBuiltMachinesAndShowsPlaceholdersForTheRest) {
    // Two machines are built, at levels 3 and 5, out of the six places made below. The other four
    // stand for machines not yet bought.
    setMachines(1, {3, 5});
    auto& object = engine::createObject("SecurityHall", hall);
    auto& hallCom = object.addComponent<BuildingCom>();
    hallCom.ConfigID = 1;
    std::vector<Counter*> list;
    for (int i = 0; i < 6; ++i) {
        auto& counterObject = engine::createObject("Machine" + std::to_string(i), &object);
        Node& service = node("Check" + std::to_string(i), {.position = {float(i), 0, 0}}, &counterObject);
        auto& counter = counterObject.addComponent<Counter>();
        counter.passengerNode = &service;
        hallCom.CounterList.emplace_back(&counterObject);
        // HideList runs parallel to CounterList: placeholder i stands in for machine i, so exactly
        // one of the two is expected at each place.
        hallCom.HideList.emplace_back(&engine::createObject("Placeholder" + std::to_string(i), &object));
        list.push_back(&counter);
    }
    build();
    frames(2);
    const int levels[] = {3, 5};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i]->sceneObject().activeSelf(), i < 2);
        EXPECT_EQ(gone(hallCom.HideList[i]), i < 2);
        // An unbuilt machine has no level, and reading on would go past the two entries of levels.
        if (i >= 2) continue;
        EXPECT_FLOAT_EQ(list[i]->billTime, 60.0f / Global::BuildingServiceSpeed(levels[i]));
        EXPECT_EQ(list[i]->maxNumber, Global::BuildingQueueNum(levels[i]));
        EXPECT_EQ(list[i]->earnMoney, Global::BuildingPrice(1));
        EXPECT_FALSE(list[i]->isFacility);
        EXPECT_EQ(list[i]->facilityOrBuildingChildIdx, i);
    }
    gdm().BuildNewBuildingById(1);
    EXPECT_TRUE(list[2]->sceneObject().activeSelf()) << "a machine built through the progress manager serves at once";
    // Machine 0 goes from level 3 to 4, which is why the expected time below uses the speed of
    // level 4.
    gdm().LvUpBuildingById(1, 0);
    EXPECT_FLOAT_EQ(list[0]->billTime, 60.0f / Global::BuildingServiceSpeed(4));
}

TEST_F(Facilities, TheUpgradeScreensEventRefreshesTheFacility) {
    setLevels(2, 1, 1, 1);
    FacilityCom& shop = facility(2);
    const auto tills = counters(shop, 1);
    build();
    frames(1);
    // A level changed behind the progress manager's back (as a loaded record would).
    gdm().GetFacilityById(2)->level_1 += 5;
    // Writing the level directly tells nobody, so the till still has its old price. This shows
    // that the refresh seen next comes from the event alone.
    EXPECT_NE(tills[0]->earnMoney, Global::FacilityPrice(2));
    ui::UserInterface::get().events().send(shop.EventName());
    EXPECT_EQ(shop.EventName(), "LvUpFacility_2");
    EXPECT_EQ(tills[0]->earnMoney, Global::FacilityPrice(2));
    shop.setEnabled(false);
    // The level is raised again because the till has just caught up. Without a new difference, the
    // last check could not tell a deaf facility from a refreshed one.
    gdm().GetFacilityById(2)->level_1 += 5;
    ui::UserInterface::get().events().send("LvUpFacility_2");
    EXPECT_NE(tills[0]->earnMoney, Global::FacilityPrice(2)) << "a disabled facility does not listen";
}
