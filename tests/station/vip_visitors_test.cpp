// The VIP visitors and the advertising bus in a small station built in code:
// when a visitor comes (its interval passed and a video ready, never without
// one), how it waits at its stop, what the reward popup's answer pays (once,
// never doubled) and how it leaves; the rich visitor's plane landing, waiting
// and taking off; the advertising bus sending one full coach per grant.
#include <algorithm>
#include <vector>

#include "StationFixture.h"
#include "camera/InputController.h"
#include "economy/Global.h"
#include "engine/Animator.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Screen.h"
#include "services/AdManager.h"
#include "station/AdBusSpawner.h"
#include "station/Transport.h"
#include "station/VipCarPath.h"
#include "station/VipTuHao.h"
#include "ui/UserInterface.h"

using namespace stationtest;
using PassengerOrvellan::AdManager;
using PassengerOrvellan::BigInteger;
using PassengerOrvellan::VipReward;
using PassengerOrvellan::VipType;
using PassengerOrvellan::VipVisitorNotice;

namespace {

// A network whose video the test switches on and off.
struct Network final : PassengerOrvellan::AdNetwork {
    // Read at every question about a ready video, so a change here counts as soon as the manager
    // asks again.
    bool ready = true;
    void initialise(std::string_view, PassengerOrvellan::AdNetworkListener*) override {}
    void setPaused(bool) override {}
    bool rewardedVideoReady() const override { return ready; }
    bool showRewardedVideo() override { return false; }
};

// Adds an ad manager with a switchable network to the station and records the visitors' notices in
// the order they are sent. Tests play the popup's part themselves through answer(), so no video is
// ever shown.
class Visitors : public StationTest {
protected:
    void SetUp() override {
        StationTest::SetUp();
        ads = &engine::createObject("AdManager").addComponent<AdManager>();
        ads->setNetwork(network);
        notices_ = ui::UserInterface::get().messages().subscribe<VipVisitorNotice>(
            [this](const VipVisitorNotice& n) { notices.push_back(n.what); });
    }
    void TearDown() override {
        // Dropped before the base ends the run: the handler holds this fixture's address and
        // writes to notices, so it must not be called during or after the teardown.
        notices_.reset();
        StationTest::TearDown();
    }
    // Sends what the reward popup would send. A positive amount is a claim, and -1 is a popup
    // closed without one.
    void answer(VipType type, long long num) {
        ui::UserInterface::get().messages().send(VipReward{type, BigInteger(num)});
    }
    // Lets the manager ask the network again (it keeps its answer for a second).
    void videoReady(bool ready) {
        network->ready = ready;
        // Two seconds are more than the one the manager keeps its answer for, so its next question
        // reaches the network.
        now += 2;
    }

    // Road -> Stop (one car) -> [way out, hidden: Exit -> Gone].
    PassengerOrvellan::VipCarPath& carStation() {
        Node& road = node("Road");
        Node& stop = node("Stop", {.position = {10, 0, 0}, .agentCount = 1});
        auto& wayOut = engine::createObject("WayOut", hall);
        Node& exit = node("Exit", {.position = {14, 0, 0}}, &wayOut);
        Node& gone = node("Gone", {.position = {30, 0, 0}, .selector = Kind::Sink}, &wayOut);
        // The way out starts inactive although Stop is already linked to it; the car receives it
        // as endGo.
        wayOut.setActive(false);
        link(road, {&stop});
        link(stop, {&exit});
        link(exit, {&gone});
        auto& model = engine::createObject("Car_vip");
        model.addComponent<PassengerOrvellan::Agents::Agent>().speed = 10.0f;
        model.addComponent<engine::BoxCollider>().size = {2, 2, 4};
        engine::createObject("BasicZoneYellow", &model).setActive(false);
        model.setActive(false);
        auto& car = engine::createObject("VipCar", environment).addComponent<PassengerOrvellan::VipCarPath>();
        car.VipCarTemplate = &model;
        car.startNode = &road;
        car.stopNode = &stop;
        car.endGo = &wayOut;
        build();
        return car;
    }
    // Looked up anew at each call because every visit has its own car. The result is null when
    // there is no car, so callers assert on it before use.
    engine::SceneObject* ring(const PassengerOrvellan::VipCarPath& car) const {
        engine::SceneObject* c = car._curCar.get();
        return c ? c->findChild("BasicZoneYellow") : nullptr;
    }

    // Shared with the ad manager, so that videoReady() changes the very network the manager asks.
    std::shared_ptr<Network> network = std::make_shared<Network>();
    AdManager* ads = nullptr;
    std::vector<VipVisitorNotice::What> notices;

private:
    ui::Messages::Subscription notices_;
};

}  // namespace

TEST_F(Visitors, TheVipCarComesWithAVideoReadyWaitsAtItsStopAndLeavesOnceAnsweredPaidOnce) {
    auto& car = carStation();
    frames(1);
    // Lies between 60 and 90 seconds. It is kept for the whole test because the wait for the
    // second visit is measured against it too.
    const float interval = car._intervalTime;
    ASSERT_GE(interval, 60.0f);
    ASSERT_LE(interval, 90.0f);
    // Without a video the interval passes and no car comes.
    videoReady(false);
    // Ten seconds past the interval: with 75 seconds drawn, 85 seconds of frames run, so only the
    // missing video can hold the car back.
    frames(static_cast<int>((interval + 10) / kStep));
    EXPECT_EQ(vehicles(), 0);
    EXPECT_EQ(car.Visits(), 0);
    // With one, on the next frame.
    videoReady(true);
    frames(2);
    ASSERT_EQ(vehicles(), 1);
    EXPECT_EQ(game->CarCount, 1);
    ASSERT_NE(ring(car), nullptr);
    EXPECT_FALSE(ring(car)->activeSelf()) << "no ring on the way";
    EXPECT_FALSE(car._isCanClick);
    ASSERT_TRUE(runUntil([&] { return car._isCanClick; }, 5.0f));
    EXPECT_TRUE(ring(car)->activeSelf());
    EXPECT_EQ(notices, std::vector{VipVisitorNotice::What::Arrived});
    // It waits at its stop for as long as nobody answers.
    frames(static_cast<int>(200 / kStep));
    // 200 seconds are more than two of the longest intervals of 90, so a timer still running
    // during the wait would have brought another car by now.
    EXPECT_EQ(vehicles(), 1);
    EXPECT_EQ(car.Visits(), 1) << "no second car while one waits";
    // Double earnings on: the award is still paid as it is, once.
    ads->AddDoubleEarn();
    // Doubling is switched on in both places: in the real ad manager above and in the progress
    // host, where adManager() also marks the manager as existing. DoubleEarnings() needs both
    // flags to be true.
    adManager().doubleSwitch = true;
    const BigInteger before = gdm().GetMoney();
    answer(VipType::TuHao, 999);  // another visitor's answer changes nothing here
    answer(VipType::Car, 5000);
    answer(VipType::Car, 5000);  // a repeated answer pays nothing
    // Exactly 5000 more. A doubled award or a second payment would give 10000, and taking the
    // other visitor's answer as well would give 5999.
    EXPECT_EQ(gdm().GetMoney(), before + BigInteger(5000));
    EXPECT_EQ(car.Credited(), BigInteger(5000));
    ASSERT_TRUE(runUntil([&] { return vehicles() == 0; }, 10.0f)) << "it drives away";
    EXPECT_EQ(game->CarCount, 0);
    EXPECT_EQ(notices.back(), VipVisitorNotice::What::Left);
    // The next one after the same interval.
    frames(static_cast<int>((interval - 5) / kStep));
    // Nothing comes up to five seconds before the interval ends, and the car must then appear
    // within ten. For 60 seconds that means none by 55 and one by 65.
    EXPECT_EQ(vehicles(), 0);
    ASSERT_TRUE(runUntil([&] { return vehicles() == 1; }, 10.0f));
    EXPECT_EQ(car.Visits(), 2);
}

// Needs a real camera and screen size, since a tap is given in screen coordinates and has to fall
// on the car in the world.
TEST_F(Visitors, TheVipCarTakesATapOnlyAtItsStopAndOnlyOnce) {
    engine::Screen::setSize(800, 600);
    auto& eye = engine::createObject("Camera");
    eye.setTag("MainCamera");
    auto& camera = eye.addComponent<engine::Camera>();
    camera.orthographic = true;
    // Half the height of the view: 60 units high and, at 800 by 600, 80 wide. Centred on x = 5 it
    // spans -35 to 45, which covers the whole road from 0 to 30.
    camera.orthographicSize = 30.0f;
    eye.transform().setPosition({5, 50, 0});
    // The camera looks straight down, so the up direction must be given along z; the usual y axis
    // would be parallel to the view.
    eye.transform().lookAt({5, 0, 0}, {0, 0, 1});
    auto* input = &engine::createObject("Input").addComponent<PassengerOrvellan::InputController>();
    auto& car = carStation();
    const auto tapCar = [&](bool overUI) {
        PassengerOrvellan::PointerActionInfo pointer;
        // The position is projected again for each tap because the car moves between the first tap
        // and the later ones.
        const glm::vec3 at = car._curCar.get()->transform().position();
        const glm::vec3 screen = engine::Camera::main()->worldToScreenPoint(at);
        pointer.currentPosition = pointer.startPosition = {screen.x, screen.y};
        pointer.startedOverUI = overUI;
        input->tapped.emit(pointer);
    };
    const auto taps = [&] { return std::count(notices.begin(), notices.end(), VipVisitorNotice::What::Tapped); };
    // 100 seconds outlast the longest interval of 90, and the network has a video ready from the
    // start.
    ASSERT_TRUE(runUntil([&] { return vehicles() == 1; }, 100.0f));
    frames(2);
    tapCar(false);
    EXPECT_EQ(taps(), 0) << "on its way to the stop";
    ASSERT_TRUE(runUntil([&] { return car._isCanClick; }, 5.0f));
    tapCar(true);
    EXPECT_EQ(taps(), 0) << "a press that started over the interface";
    tapCar(false);
    EXPECT_EQ(taps(), 1);
    // No frame runs between the two taps, so the first one must close the car to further taps at
    // once.
    tapCar(false);
    EXPECT_EQ(taps(), 1) << "once: the popup is coming";
}

TEST_F(Visitors, AVipCarClosedWithoutClaimPaysNothingAndStillLeaves) {
    auto& car = carStation();
    ASSERT_TRUE(runUntil([&] { return car._isCanClick; }, 100.0f));
    const BigInteger before = gdm().GetMoney();
    answer(VipType::Car, -1);
    // The -1 must not be booked as an amount, which would leave the balance one lower.
    EXPECT_EQ(gdm().GetMoney(), before);
    EXPECT_EQ(car.Credited(), BigInteger(0));
    EXPECT_TRUE(runUntil([&] { return vehicles() == 0; }, 10.0f));
    // Closing without a claim also ends the visit, so the interval to the next car is running
    // again.
    EXPECT_TRUE(car._isTiming);
}

TEST_F(Visitors, TheRichVisitorsPlaneLandsTheVisitorWaitsAndThePlaneTakesOffAfterTheAnswer) {
    // Door -> Stand (its selector off while the visitor waits) -> Back (a sink by the plane).
    Node& door = node("Door");
    Node& stand = node("Stand", {.position = {0, 0, -8}, .agentCount = 1});
    Node& back = node("Back", {.position = {1, 0, 0}, .selector = Kind::Sink});
    // Stand leads to Back, and Back is a sink: the visitor leaves the station there, which is what
    // passengers() falling to 0 shows below.
    link(door, {&stand});
    link(stand, {&back});
    auto& model = engine::createObject("TuHao");
    model.addComponent<PassengerOrvellan::Agents::Agent>().speed = 4.0f;
    model.setActive(false);
    auto& visitorObject = engine::createObject("Rich", environment);
    auto& plane = engine::createObject("Plane", &visitorObject);
    auto& controller = plane.addComponent<engine::Animator>();
    controller.addParameter("ComeOn");
    controller.addParameter("Go");
    controller.addState("Away");
    controller.addState("降落");
    controller.addState("起飞");
    // Landing asks for Go to be false and the take-off for Go to be true, so the two transitions
    // from any state can never both hold.
    controller.addTransition(engine::Animator::kAnyState, "降落", {{"ComeOn", true}, {"Go", false}});
    controller.addTransition(engine::Animator::kAnyState, "起飞", {{"Go", true}});
    auto& body = engine::createObject("FeiJi", &plane).addComponent<engine::Animator>();
    body.addParameter("Go");
    body.addParameter("Down");
    auto& carpet = engine::createObject("Carpet", &plane);
    auto& trail = engine::createObject("Trail", &plane);
    auto& rich = visitorObject.addComponent<PassengerOrvellan::VipTuHao>();
    rich.VipTuHaoTemplate = &model;
    rich.startNode = &door;
    rich.stopNode = &stand;
    rich.endNode = &back;
    rich.Plane = &plane;
    rich.Effect = &carpet;
    rich.AirEffext = &trail;
    build();
    frames(1);
    EXPECT_FALSE(plane.activeSelf()) << "hidden between visits";
    ASSERT_TRUE(runUntil([&] { return plane.activeSelf(); }, 95.0f));
    EXPECT_EQ(passengers(), 0) << "nobody steps out of a plane in the air";
    // The visitor steps out only after the landing time; the extra second is tolerance.
    ASSERT_TRUE(runUntil([&] { return passengers() == 1; }, PassengerOrvellan::VipTuHao::kLandSeconds + 1));
    EXPECT_TRUE(body.getBool("Down"));
    EXPECT_TRUE(carpet.activeSelf());
    EXPECT_EQ(game->personCount, 1);
    ASSERT_TRUE(runUntil([&] { return !notices.empty(); }, 10.0f));
    EXPECT_EQ(notices, std::vector{VipVisitorNotice::What::Arrived});
    frames(static_cast<int>(60 / kStep));
    EXPECT_EQ(passengers(), 1) << "the visitor waits at the stand";
    const BigInteger before = gdm().GetMoney();
    answer(VipType::TuHao, 7000);
    EXPECT_EQ(gdm().GetMoney(), before + BigInteger(7000));
    ASSERT_TRUE(runUntil([&] { return passengers() == 0; }, 10.0f)) << "back to the plane";
    EXPECT_EQ(game->personCount, 0);
    // Time for the visit to see that its visitor is gone and set Go, and for the animator to
    // follow into the take-off state.
    frames(2);
    EXPECT_TRUE(controller.getBool("Go"));
    EXPECT_TRUE(controller.isInState("起飞"));
    EXPECT_FALSE(carpet.activeSelf());
    EXPECT_TRUE(runUntil([&] { return trail.activeSelf(); }, 2.0f));
    // The plane is hidden only some time after the take-off starts, so the wait is kHideAfter plus
    // a second.
    EXPECT_TRUE(runUntil([&] { return !plane.activeSelf(); }, PassengerOrvellan::VipTuHao::kHideAfter + 1));
    EXPECT_EQ(rich.Visits(), 1);
}

TEST_F(Visitors, TheAdvertisingBusSendsOneFullCoachForEachGrantAndNoneWithout) {
    Node& road = node("Road");
    Node& kerb = node("Kerb", {.position = {10, 0, 0}});
    Node& alight = node("Alight", {.position = {10, 0, 4}, .selector = Kind::Sink});
    Node& out = node("Out", {.position = {30, 0, 0}, .selector = Kind::Sink});
    link(road, {&kerb});
    link(kerb, {&out});
    InitialSpawnPoint& spawn =
        spawnAt(road, InitialSpawnPoint::kFullVehicle, {&vehicleTemplate("Coach", true, 2.0f)}, 1.0f, 0);
    spawn.GetOffTransportNode = &kerb;
    spawn.GetOffPassengerNode = &alight;
    spawn.sceneObject().addComponent<PassengerOrvellan::AdBusSpawner>();
    build();
    frames(static_cast<int>(30 / kStep));
    EXPECT_EQ(vehicles(), 0) << "no bus before a grant";
    EXPECT_NE(ads->ADBusSpawner, nullptr);
    // Keyed by the coach's id, and emplace keeps the first entry, so a coach seen in many frames
    // counts once. Looking at every frame also catches one that leaves before the loop ends.
    std::map<int, int> loads;  // by coach
    ads->AddAdBus();
    ads->AddAdBus();  // a second grant before the first bus came is kept
    for (float t = 0; t < 6; t += kStep) {
        frames(1);
        for (auto& entry : manager->transportEntities)
            if (auto* coach = static_cast<PassengerOrvellan::Transport*>(entry->transport.get()))
                loads.emplace(entry->id, coach->maxPassenger);
    }
    // Two grants without a frame between them must add up to two coaches, not merge into one.
    ASSERT_EQ(loads.size(), 2u);
    // The expected load comes from the spawn point's own formula at the current passenger rate, so
    // it follows changes in the content.
    const int full = InitialSpawnPoint::FullVehicleLoad(PassengerOrvellan::Global::PersonPerMinute());
    for (const auto& [id, load] : loads) EXPECT_EQ(load, full) << "coach " << id;
    frames(static_cast<int>(60 / kStep));
    EXPECT_EQ(spawn.spawnMaxNum, 0) << "and then no more";
}
