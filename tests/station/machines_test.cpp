// The vending machines, the ticket machines and the crowd's mood: a machine
// pays nothing while it fills and its bonus once ready, the same test
// deciding its coin and its tap; a ticket machine shows the model of its
// machine's level, ten levels a model; a node's name gives the mood picture
// its arrivals show.
#include "StationFixture.h"
#include "economy/Config.h"
#include "economy/Global.h"
#include "engine/Log.h"
#include "services/AdManager.h"
#include "station/AngryManager.h"
#include "station/ExpressionManager.h"
#include "station/TicketMachine.h"
#include "station/VendingMachine.h"

using namespace stationtest;
using PassengerOrvellan::AngryManager;
using PassengerOrvellan::AngryPicName;
using PassengerOrvellan::BigInteger;
using PassengerOrvellan::Global;
using PassengerOrvellan::TicketMachine;
using PassengerOrvellan::VendingMachine;

namespace {

// Each test gets one vending machine with its coin and an ad manager, and drives it by calling
// Step with chosen seconds, so filling can be tested to a tenth of a second.
class Vending : public StationTest {
protected:
    void SetUp() override {
        StationTest::SetUp();
        setLevels(1, 20, 1, 1);
        ads = &engine::createObject("AdManager").addComponent<PassengerOrvellan::AdManager>();
        auto& object = engine::createObject("VendingMachine0", hall);
        coin = &engine::createObject("Coin", &object);
        // The coin starts hidden and is wired to the machine before the first frame, so a coin
        // that shows later is the machine's own doing.
        coin->setActive(false);
        machine = &object.addComponent<VendingMachine>();
        machine->GetEffect = coin;
        frames(1);
    }
    PassengerOrvellan::AdManager* ads = nullptr;
    engine::SceneObject* coin = nullptr;
    VendingMachine* machine = nullptr;
};

}  // namespace

TEST_F(Vending, ItPaysNothingWhileItFillsAndItsCoinShowsExactlyWhenItWouldPay) {
    const struct {
        float seconds;
        bool ready;
    } cases[] = {{1.0f, false}, {59.0f, false}, {59.9f, false}, {60.0f, true}, {75.0f, true}};
    for (const auto& c : cases) {
        // Resetting the timer makes each case start from empty. Otherwise the 59 seconds of one
        // case, which pay nothing, would carry over into the next.
        machine->_timer = 0.0f;
        machine->Step(c.seconds);
        EXPECT_EQ(machine->IsReady(), c.ready) << c.seconds << " s";
        EXPECT_EQ(coin->activeSelf(), c.ready) << "the coin, " << c.seconds << " s";
        const BigInteger before = gdm().GetMoney();
        const BigInteger paid = machine->Collect();
        EXPECT_EQ(paid > BigInteger(0), c.ready) << c.seconds << " s";
        EXPECT_EQ(gdm().GetMoney() - before, paid);
        // A step of zero seconds brings the coin up to date without adding any fill time, so a
        // collected machine must hide it.
        machine->Step(0.0f);
        EXPECT_FALSE(coin->activeSelf()) << "a collection starts the fill again";
    }
}

// Ready, a collection credits the base and its legendary total at once, and
// the base once more when the interstitial is shown; a second notice pays nothing.
TEST_F(Vending, ACollectionPaysTheBaseAndItsLegendaryTotalAndTheBaseAgainAfterTheInterstitial) {
    setLegendary(30, 2);  // the vending machine's own upgrade (mark "101")
    const struct {
        const char* name;
        int notices;
        int bases;  // the base paid again
    } cases[] = {{"shown", 1, 1}, {"not shown", 0, 0}, {"a repeated notice", 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        machine->Step(PassengerOrvellan::Config::Vending_Interval);
        const BigInteger before = gdm().GetMoney();
        const BigInteger paid = machine->Collect();
        // The base is read after the collection because its exact amount is not fixed: the test
        // only holds it to a range, lower end included and upper end excluded.
        const BigInteger base = machine->earnNum;
        EXPECT_GE(base, Global::GetOfflineMoney(20));
        EXPECT_LT(base, Global::GetOfflineMoney(30));
        // With a base of 100 and a legendary total of 150, the tap pays 250 at once, and a shown
        // interstitial brings the whole gain to 350.
        EXPECT_EQ(paid, base + Global::GetLegendaryEarnTotal(base, 101));
        EXPECT_GT(Global::GetLegendaryEarnTotal(base, 101), base) << "the upgrade raises the second credit";
        // Two notices still add one base: the first uses up the pending payment and the second
        // finds none. With no notice the gain stays at what Collect returned.
        for (int i = 0; i < c.notices; ++i) ads->nativeToGame("6");
        EXPECT_EQ(gdm().GetMoney() - before, paid + base * BigInteger(c.bases));
    }
    EXPECT_EQ(machine->Taps(), 3);
}

TEST(TicketMachineModel, TenLevelsAModelClampedToTheTen) {
    // The model is the level divided by ten, held between 0 and 9: 37 gives 3, 100 would give 10
    // and is held at 9, and -37 is held at 0.
    const struct {
        int level, model;
    } cases[] = {{0, 0}, {9, 0}, {10, 1}, {37, 3}, {99, 9}, {100, 9}, {109, 9}, {110, 9}, {250, 9}, {-1, 0}, {-37, 0}};
    for (const auto& c : cases) EXPECT_EQ(TicketMachine::ModelFor(c.level), c.model) << "level " << c.level;
}

namespace {

class TicketMachines : public StationTest {
protected:
    // A ticket machine by building 0's first machine, with the models it has.
    TicketMachine& machine(std::initializer_list<int> models) {
        auto& object = engine::createObject("TicketMachine0", hall);
        auto& list = engine::createObject("models", &object);
        // Models are children named by their number, so leaving a number out of the list makes a
        // machine that lacks that model.
        for (int m : models) shown_[m] = &engine::createObject(std::to_string(m), &list);
        auto& t = object.addComponent<TicketMachine>();
        t.ParentId = 0;
        t.Index = 0;
        return t;
    }
    int shownModel() const {
        // The result is the model's number when exactly one is active, -1 for none and -2 for
        // several. Once at -2 it stays there, so a third active model cannot hide the error.
        int found = -1;
        for (const auto& [m, o] : shown_)
            if (o->activeSelf()) found = found == -1 ? m : -2;  // -2: more than one
        return found;
    }
    // This replaces the building's whole list with a single machine, the one at index 0 that the
    // ticket machine points to.
    void setMachineLevel(int level) { domain().buildDomains[0].childrenlevels = {level}; }
    std::map<int, engine::SceneObject*> shown_;
};

}  // namespace

TEST_F(TicketMachines, ItShowsOneModelAndFollowsItsMachinesLevel) {
    setMachineLevel(37);
    machine({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    frames(1);
    EXPECT_EQ(shownModel(), 3);
    // The steps go up and down, stay within one model (40 to 41) and pass both ends, with one
    // frame each for the machine to notice the new level.
    const struct { int level, model; } steps[] = {{40, 4}, {41, 4}, {100, 9}, {250, 9}, {-5, 0}, {12, 1}};
    for (const auto& s : steps) {
        setMachineLevel(s.level);
        frames(1);
        EXPECT_EQ(shownModel(), s.model) << "level " << s.level;
    }
}

TEST_F(TicketMachines, AMissingModelIsSaidOnceAndPlayGoesOn) {
    setMachineLevel(55);
    // The capture begins before the machine exists, so it also catches a message from its very
    // first frame.
    engine::Log::Capture log;
    TicketMachine& t = machine({0, 1, 2});
    frames(3);
    EXPECT_EQ(shownModel(), -1) << "model 5 is not there";
    // The wanted number is kept even though no such model exists.
    EXPECT_EQ(t._modelIdx, 5);
    EXPECT_TRUE(log.containsError("TicketMachine0: no model 5"));
    setMachineLevel(21);
    frames(1);
    EXPECT_EQ(shownModel(), 2);
    // Level 71 asks for model 7, which is missing too. The count below must still be one, so the
    // message comes once for the machine and not once for each missing model.
    setMachineLevel(71);
    frames(2);
    int said = 0;
    for (const auto& line : log.lines()) said += line.text.find("TicketMachine0") != std::string::npos;
    EXPECT_EQ(said, 1) << "said once";
}

TEST(MoodPictures, ANodesPictureIsTheFirstNameOfTheListFoundInItsName) {
    // A list name must occur whole in the node's name, anywhere in it. A part of one, such as the
    // last cases have, falls back to "angry".
    const struct {
        const char* node;
        const char* picture;
    } cases[] = {
        {"火车生气2", "火车生气"},
        {"安检生气 b1.overflow", "安检生气"},
        {"overflow 飞船生气", "飞船生气"},
        {"火车生气 售票生气", "售票生气"},  // the list's order, not the name's
        {"b0.overflow", "angry"},
        {"", "angry"},
        {"生气", "angry"},
        {"火车", "angry"},
    };
    for (const auto& c : cases) EXPECT_EQ(AngryManager::GetPicNameByNodeName(c.node), c.picture) << c.node;
    EXPECT_EQ(AngryPicName::nameArr.size(), 18u);
}

TEST_F(Vending, TheMoodManagerLoadsEveryPictureAndThePlainFace) {
    auto& mood = engine::createObject("Mood").addComponent<AngryManager>();
    // The 19 entries are the 18 names of the list and the plain face "angry", which is not in that
    // list.
    EXPECT_EQ(mood.angryPicDict.size(), 19u);
    for (std::string_view name : AngryPicName::nameArr)
        EXPECT_EQ(mood.GetTexureByName(name), "Expression/" + std::string(name));
    EXPECT_EQ(mood.GetTexureByName("angry"), "Expression/angry");
    engine::Log::Capture log;
    EXPECT_EQ(mood.GetTexureByName("开心"), "Expression/angry") << "an unknown picture: the plain face";
    EXPECT_TRUE(log.containsError("no mood picture"));
}

// A passenger reaching an overflow node shows a face, every time it reaches it.
TEST_F(Vending, EveryArrivalAtAnOverflowNodeShowsAFace) {
    Node& start = node("Start", {.position = {-10, 0, 0}});
    Node& overflow = node("火车生气2", {.position = {0, 0, 0}});
    Node& round = node("Round", {.position = {0, 0, 6}});
    Node& out = node("Out", {.position = {10, 0, 0}, .selector = Kind::Sink});
    // The links form a loop between the overflow node and Round, and Out is left unlinked, so the
    // passenger cannot leave and has to come back.
    link(start, {&overflow});
    link(overflow, {&round});  // round and round: the same passenger comes back
    link(round, {&overflow});
    (void)out;
    spawnAt(start, InitialSpawnPoint::kPassengers, {&passengerTemplate()}, 0.5f, 1);
    auto& mood = engine::createObject("Mood", hall).addComponent<PassengerOrvellan::ExpressionManager>();
    mood.angryNodesList = {&overflow};
    build();
    ASSERT_TRUE(runUntil([&] { return mood.FacesShown() == 2; }, 30.0f)) << "faces " << mood.FacesShown();
    // With just one passenger in the station, the second face must belong to the same passenger's
    // second arrival.
    EXPECT_EQ(passengers(), 1) << "one passenger, twice";
}
