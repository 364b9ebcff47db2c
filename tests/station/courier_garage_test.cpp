// The courier vans and the garage on small stations built in code: a van
// waits at its stop with its coin until tapped, pays its bonus at once and
// once more when the interstitial is shown, and another van may come when it
// leaves; the garage lets its cars' passengers out by the drawn table, holds
// no more than ParkCout() - 30 cars and sends them out at the arrival rate.
#include <optional>
#include <set>

#include "StationFixture.h"
#include "economy/Global.h"
#include "engine/Random.h"
#include "services/AdManager.h"
#include "station/CourierCar.h"
#include "station/Garage.h"

using namespace stationtest;
using PassengerOrvellan::BigInteger;
using PassengerOrvellan::CourierCar;
using PassengerOrvellan::Garage;
using PassengerOrvellan::Global;

namespace {

class Courier : public StationTest {
protected:
    void SetUp() override {
        StationTest::SetUp();
        setLevels(1, 20, 1, 1);  // a station that earns: the courier's bonus is income of seconds
        ads = &engine::createObject("AdManager").addComponent<PassengerOrvellan::AdManager>();
        Node& road = node("Road", {.position = {-20, 0, 0}});
        stop = &node("Stop", {.position = {0, 0, 0}, .agentCount = 1});
        Node& out = node("Out", {.position = {20, 0, 0}, .selector = Kind::Sink});
        link(road, {stop});
        link(*stop, {&out});
        engine::SceneObject& van = vehicleTemplate("Van", false, 1.0f);
        engine::createObject("jinbi", &van).setActive(false);
        vans = &spawnAt(road, 106, {&van}, 1.0f, 1);
        courier = &engine::createObject("Deliveries", hall).addComponent<CourierCar>();
        courier->spawnPoint = vans;
        courier->StopNode = {stop};
        build();
        ASSERT_TRUE(runUntil([&] { return courier->IsTappable(0); }, 10.0f)) << "no van came to its stop";
    }
    engine::SceneObject& van() { return *courier->VanAt(0); }

    PassengerOrvellan::AdManager* ads = nullptr;
    Node* stop = nullptr;
    InitialSpawnPoint* vans = nullptr;
    CourierCar* courier = nullptr;
};

}  // namespace

TEST_F(Courier, AVanAtItsStopShowsItsCoinAndWaitsUnderItsStopsName) {
    EXPECT_EQ(van().name(), "Courier_0");
    ASSERT_NE(van().findChild("jinbi"), nullptr);
    EXPECT_TRUE(van().findChild("jinbi")->activeSelf());
    frames(int(20.0f / kStep));
    EXPECT_TRUE(courier->IsTappable(0)) << "it waits for a tap as long as it takes";
    EXPECT_EQ(vans->spawnMaxNum, 0) << "no other van is asked for while one waits";
}

// A tap pays the bonus at once; the interstitial, when the native part says it
// was shown, pays it once more; a second tap, or a second notice, pays nothing.
TEST_F(Courier, ATapPaysItsBonusAtOnceAndAgainWhenTheInterstitialIsShown) {
    const struct {
        const char* name;
        int notices;  // "6" notices after the tap
        int times;    // the bonus paid in all
    } cases[] = {{"the interstitial is shown", 1, 2}, {"none is shown", 0, 1}, {"a repeated notice", 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(runUntil([&] { return courier->IsTappable(0); }, 120.0f));
        const BigInteger before = gdm().GetMoney();
        const BigInteger paid = courier->Collect(0, &van());
        EXPECT_EQ(paid, courier->earnNum);
        EXPECT_GE(courier->earnNum, CourierCar::Bonus(20));
        EXPECT_LE(courier->earnNum, CourierCar::Bonus(29));
        EXPECT_GT(courier->earnNum, BigInteger(0));
        EXPECT_EQ(courier->Collect(0, &van()), BigInteger(0)) << "a second tap on the same van";
        for (int i = 0; i < c.notices; ++i) ads->nativeToGame("6");
        EXPECT_EQ(gdm().GetMoney() - before, courier->earnNum * BigInteger(c.times));
        EXPECT_FALSE(courier->IsTappable(0));
        // The van drives on under its own name, its coin hidden, and one more van may come.
        ASSERT_TRUE(runUntil([&] { return vans->spawnMaxNum == 1; }, 10.0f));
        frames(1);
    }
    EXPECT_EQ(courier->Taps(), 3);
}

TEST_F(Courier, TheBonusIsHalfTheIncomeOfTwentyToThirtySecondsRaisedByItsLegendary) {
    EXPECT_EQ(CourierCar::Bonus(20), Global::GetOfflineMoney(20) / BigInteger(2));
    EXPECT_LT(CourierCar::Bonus(20), CourierCar::Bonus(29));
    setLegendary(31, 3);  // the courier's own upgrade (mark "102")
    EXPECT_GT(CourierCar::Bonus(20), Global::GetOfflineMoney(20) / BigInteger(2));
    engine::Random::shared().seed(7);
    std::set<int> seconds;
    for (int i = 0; i < 400; ++i) {
        if (!runUntil([&] { return courier->IsTappable(0); }, 120.0f)) break;
        courier->Collect(0, &van());
        for (int s = 20; s < 30; ++s)
            if (courier->earnNum == CourierCar::Bonus(s)) seconds.insert(s);
        if (seconds.size() == 10) break;
    }
    EXPECT_EQ(seconds, (std::set<int>{20, 21, 22, 23, 24, 25, 26, 27, 28, 29})) << "s from 20 up to, not including, 30";
}

TEST_F(Courier, ATapFindsTheStopByTheNumberAfterTheLastUnderscoreOfACourierName) {
    const struct {
        const char* name;
        std::optional<int> stop;
    } cases[] = {
        {"Courier_0", 0},
        {"Courier_12", 12},
        {"Courier_van_1", 1},
        {"Courier", std::nullopt},
        {"Couriers", std::nullopt},
        {"Courier_", std::nullopt},
        {"Courier_x", std::nullopt},
        {"Courier_1x", std::nullopt},
        {"Courier_-1", std::nullopt},
        {"Car_vip_0", std::nullopt},
        {"Courier_99999999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(CourierCar::StopIndexOf(c.name), c.stop) << c.name;
    EXPECT_EQ(courier->Collect(7), BigInteger(0)) << "a stop the courier does not have";
    EXPECT_EQ(courier->Collect(-1), BigInteger(0));
}

namespace {

class GarageTest : public StationTest {
protected:
    // Lane -> Coming -> In (inside: the car leaves the road); passengers walk
    // out from Walk, cars come out at Exit.
    void station(int parkLevel, int cars) {
        setLevels(0, parkLevel, 0, 0);
        Node& lane = node("Lane", {.position = {-20, 0, 0}});
        coming = &node("Coming", {.position = {-10, 0, 0}});
        in = &node("In", {.position = {0, 0, 0}, .selector = Kind::Sink});
        link(lane, {coming});
        link(*coming, {in});
        Node& walk = node("Walk", {.position = {0, 0, 5}});
        Node& gone = node("Gone", {.position = {0, 0, 30}, .selector = Kind::Sink});
        link(walk, {&gone});
        Node& exit = node("Exit", {.position = {5, 0, -5}});
        link(exit, {&gone});
        spawnAt(lane, 106, {&vehicleTemplate("Car", false)}, 0.2f, cars);
        carsOut = &spawnAt(exit, 107, {&vehicleTemplate("CarOut", false)}, 0.2f, 0);
        riders = &spawnAt(walk, InitialSpawnPoint::kPassengers, {&passengerTemplate()}, 0.1f, 0);
        garage = &engine::createObject("Garage", hall).addComponent<Garage>();
        garage->InNode = in;
        garage->ComingNode = coming;
        garage->carOutSP = carsOut;
        garage->personOutSp = riders;
        build();
    }
    Node* coming = nullptr;
    Node* in = nullptr;
    InitialSpawnPoint* carsOut = nullptr;
    InitialSpawnPoint* riders = nullptr;
    Garage* garage = nullptr;
};

}  // namespace

TEST_F(GarageTest, ACarLetsOutOneToFourPassengersByTheDrawnTable) {
    const struct { int r, out; } cases[] = {{1, 1}, {49, 1}, {50, 2}, {79, 2}, {80, 3}, {94, 3}, {95, 4}, {99, 4}};
    for (const auto& c : cases) EXPECT_EQ(Garage::PassengersOut(c.r), c.out) << "r = " << c.r;
    int counts[5] = {};
    for (int r = 1; r < 100; ++r) ++counts[Garage::PassengersOut(r)];
    EXPECT_EQ(counts[1], 49);
    EXPECT_EQ(counts[2], 30);
    EXPECT_EQ(counts[3], 15);
    EXPECT_EQ(counts[4], 5);
}

TEST_F(GarageTest, ItHoldsParkCoutLessThirtyCarsAndNoneAtThirtyOrLess) {
    const struct { int parkLevel, places; } cases[] = {{8, 10}, {7, 5}, {6, 0}, {1, 0}};
    for (const auto& c : cases) {
        setLevels(0, c.parkLevel, 0, 0);
        EXPECT_EQ(Global::ParkCout(), c.parkLevel * 5);
        EXPECT_EQ(Garage::Places(), c.places) << "ParkCout() " << Global::ParkCout();
    }
}

// ParkCout() 40: ten cars get in, the others wait on the lane until a car
// leaves; every car inside lets passengers out; the counts never pass the
// places and never fall below zero.
TEST_F(GarageTest, WithParkCoutFortyTenCarsGetInAndTheRestWaitForADeparture) {
    station(8, 14);
    int mostInside = 0, mostComing = 0;
    ASSERT_TRUE(runUntil(
        [&] {
            mostInside = std::max(mostInside, garage->m_inCarCout);
            mostComing = std::max(mostComing, garage->m_CarCout);
            return garage->m_inCarCout == 10;
        },
        60.0f));
    EXPECT_FALSE(logic(*coming).active) << "the way in closes when the garage is full";
    EXPECT_FALSE(logic(*in).active);
    EXPECT_EQ(game->CarParkCount, 10);
    EXPECT_GE(riders->spawnMaxNum + passengers(), 10) << "each car lets one to four out";
    EXPECT_LE(riders->spawnMaxNum + passengers(), 40);
    frames(int(30.0f / kStep));
    EXPECT_EQ(garage->m_inCarCout, 10) << "the others wait";
    for (float t = 0; t < 400.0f; t += kStep) {
        engine().frame(kStep);
        mostInside = std::max(mostInside, garage->m_inCarCout);
        mostComing = std::max(mostComing, garage->m_CarCout);
        ASSERT_GE(garage->m_inCarCout, 0);
        ASSERT_GE(game->CarParkCount, 0);
    }
    EXPECT_LE(mostInside, 10);
    EXPECT_LE(mostComing, 10);
    EXPECT_GE(garage->Departures(), 1) << "a car came out";
}

TEST_F(GarageTest, ClosedAtParkCoutThirty) {
    station(6, 3);
    frames(int(20.0f / kStep));
    EXPECT_FALSE(logic(*coming).active);
    EXPECT_EQ(garage->m_inCarCout, 0);
    EXPECT_EQ(game->CarParkCount, 0);
}

// With a car inside, one leaves once the timer passes 60 / rate x k seconds;
// the rate is CarPerMinute() (3 a minute at level 0), raised by a running promotion.
TEST_F(GarageTest, ACarLeavesAtTheDrawnShareOfTheArrivalRate) {
    station(8, 0);
    const struct {
        const char* name;
        int promotion;  // 0: none
        int k;
        float seconds;
    } cases[] = {{"k 10", 0, 10, 200.0f}, {"k 14", 0, 14, 280.0f}, {"a promotion of +100 %", 2, 10, 100.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        domain().propaganda = {c.promotion, c.promotion ? 600.0f : 0.0f};
        garage->m_inCarCout = garage->m_CarCout = 1;
        garage->m_timer = 0.0f;
        const int before = carsOut->spawnMaxNum;
        float t = 0.0f;
        while (garage->m_inCarCout == 1 && t < 1000.0f) {
            garage->Step(1.0f, c.k);
            t += 1.0f;
        }
        EXPECT_FLOAT_EQ(t, c.seconds);
        EXPECT_EQ(garage->m_CarCout, 0);
        EXPECT_EQ(carsOut->spawnMaxNum, before + 1) << "the car comes out at the exit";
        garage->Step(500.0f, c.k);
        EXPECT_EQ(garage->m_inCarCout, 0) << "an empty garage sends nothing";
    }
}
