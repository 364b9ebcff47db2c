// The game-event bus and the messages: who hears what, in which order, and
// what happens when listeners change the lists while an event is delivered.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "ui/GameEvents.h"
#include "ui/Messages.h"

namespace {

using Heard = std::vector<std::string>;

// Drives the name-keyed event bus and the message bus directly, starting the engine only where an
// event carries a scene object. Listeners write to local lists or counters captured by reference,
// and the expectations compare that record with the delivery order. A subscription is a value that
// holds a registration: resetting, destroying or moving it decides who hears the next send, so the
// tests keep their handles in named variables. Several tests change subscriptions, or drop the bus
// itself, from inside a running callback.
TEST(GameEventsTest, NamedListenersHearTheirEventThenListenersOfAllEvents) {
    ui::GameEvents bus;
    Heard heard;
    // Subscribed before the named listener yet expected after it, so the result does not hang on
    // the order of registration.
    auto all = bus.listenAll([&](const ui::GameEvent& e) { heard.push_back("all:" + std::string(e.name)); });
    auto one =
        bus.listen("GoTo LvUpFacility", [&](const ui::GameEvent& e) { heard.push_back("one:" + std::string(e.name)); });
    auto other = bus.listen("LvUpFacility_3", [&](const ui::GameEvent&) { heard.push_back("other"); });
    bus.send("GoTo LvUpFacility");
    // LvUpFacility_3 is a prefix of this name; matching by prefix would add "other" to the list.
    bus.send("LvUpFacility_30");  // a name is matched whole
    EXPECT_EQ(heard, (Heard{"one:GoTo LvUpFacility", "all:GoTo LvUpFacility", "all:LvUpFacility_30"}));
    EXPECT_EQ(bus.sentCount(), 2u);
}

// Scene objects need a running engine; the plain bus tests do without one.
class GameEventsSourceTest : public enginetest::EngineTest {};

TEST_F(GameEventsSourceTest, TheSourceObjectTravelsWithTheEvent) {
    ui::GameEvents bus;
    auto& facility = engine::createObject("facility_3");
    std::vector<engine::SceneObject*> sources;
    auto sub = bus.listenAll([&](const ui::GameEvent& e) { sources.push_back(e.source); });
    bus.send("GoTo LvUpFacility", &facility);
    // Sent without a source, so the listener gets null and has to check before using it.
    bus.send("GoTo Legendary");
    EXPECT_EQ(sources, (std::vector<engine::SceneObject*>{&facility, nullptr}));
}

TEST(GameEventsTest, ListenersMayChangeTheListsWhileAnEventIsDelivered) {
    ui::GameEvents bus;
    Heard heard;
    // Declared ahead of the callbacks that capture them. late has to live out here too: a handle
    // local to second's callback would end its registration on return.
    ui::GameEvents::Subscription first, second, third, late;
    // first removes itself and the third; second adds a listener and sends a nested event.
    first = bus.listen("tap", [&](const ui::GameEvent&) {
        heard.push_back("first");
        // The next line still goes through this callback's captures, so the bus must keep the
        // callable alive after its own subscription ends.
        first.reset();
        third.reset();
    });
    second = bus.listen("tap", [&](const ui::GameEvent&) {
        heard.push_back("second");
        // The guard keeps the second tap from subscribing again while late is already listening.
        if (!late.active()) late = bus.listen("tap", [&](const ui::GameEvent&) { heard.push_back("late"); });
        // A nested send is delivered before this call returns, so "nested" comes ahead of the
        // remaining tap listeners.
        bus.send("nested");
    });
    third = bus.listen("tap", [&](const ui::GameEvent&) { heard.push_back("third"); });
    auto nested = bus.listen("nested", [&](const ui::GameEvent&) { heard.push_back("nested"); });

    bus.send("tap");
    EXPECT_EQ(heard, (Heard{"first", "second", "nested"})) << "third removed before its turn; late waits";
    heard.clear();
    bus.send("tap");
    EXPECT_EQ(heard, (Heard{"second", "nested", "late"}));
    EXPECT_EQ(bus.listenerCount("tap"), 2u);
}

TEST(GameEventsTest, SubscriptionsEndWithTheirOwnersAndMayOutliveTheBus) {
    auto bus = std::make_unique<ui::GameEvents>();
    int heard = 0;
    {
        auto sub = bus->listen("kingCoin", [&](const ui::GameEvent&) { ++heard; });
        bus->send("kingCoin");
    }
    bus->send("kingCoin");
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(bus->listenerCount("kingCoin"), 0u);

    auto survivor = bus->listenAll([&](const ui::GameEvent&) { ++heard; });
    ui::GameEvents::Subscription moved = std::move(survivor);
    EXPECT_FALSE(survivor.active());
    EXPECT_TRUE(moved.active());
    // The handle now outlives its bus and has to notice that by itself.
    bus.reset();
    EXPECT_FALSE(moved.active());
    moved.reset();  // nothing to do, nothing broken
}

TEST(GameEventsTest, AListenerMayDropTheBusItHearsFrom) {
    auto bus = std::make_unique<ui::GameEvents>();
    Heard heard;
    auto a = bus->listen("quit", [&](const ui::GameEvent&) {
        heard.push_back("a");
        // Destroys the bus in the middle of its own send. b is still waiting for its turn, so the
        // delivery must run on state that survives the bus object.
        bus.reset();
    });
    auto b = bus->listenAll([&](const ui::GameEvent&) { heard.push_back("b"); });
    bus->send("quit");
    EXPECT_EQ(heard, (Heard{"a", "b"})) << "the delivery under way finishes";
}

struct VipAnswer {
    int type;
    long long num;
};
struct GuideMove {
    int facility;
};

TEST(MessagesTest, TypedMessagesReachOnlyListenersOfTheirType) {
    ui::Messages messages;
    std::vector<long long> rewards;
    std::vector<int> guide;
    auto a = messages.subscribe<VipAnswer>([&](const VipAnswer& m) { rewards.push_back(m.num); });
    auto b = messages.subscribe<GuideMove>([&](const GuideMove& m) { guide.push_back(m.facility); });
    messages.send(VipAnswer{1, 120});
    messages.send(VipAnswer{0, -1});
    messages.send(GuideMove{221});
    EXPECT_EQ(rewards, (std::vector<long long>{120, -1}));
    EXPECT_EQ(guide, (std::vector<int>{221}));
    a.reset();
    messages.send(VipAnswer{1, 5});
    EXPECT_EQ(rewards.size(), 2u);
}

TEST(MessagesTest, PlainMessagesAreKnownByNameAlone) {
    ui::Messages messages;
    int bought = 0;
    // Optional, so that the callback can name the handle before subscribe has returned one.
    std::optional<ui::Messages::Subscription> sub;
    sub = messages.subscribe("ShopBought", [&] {
        ++bought;
        sub.reset();  // unsubscribing from inside the delivery
    });
    messages.send("ShopBought");
    messages.send("ShopBought");
    // A name without listeners is accepted and does nothing.
    messages.send("Nobody listens");
    EXPECT_EQ(bought, 1);
}

}  // namespace
