// The typed event registry: delivery order, single membership, separate
// types, and lists changed while an event is being delivered.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "util/EventManager.h"

using Core::Utilities::EventListener;
using Core::Utilities::EventManager;
using Core::Utilities::EventRegister;

namespace {

// Events are plain structs and the type alone decides who hears them, so listening to one of these
// two says nothing about the other.
struct MoneyChanged {
    int amount;
};
struct LevelUp {
    int facility;
};

// One log shared by all recorders, so that the order between different listeners can be compared
// and not just what each one heard.
std::vector<std::string> g_heard;

// Listens to two event types through two separate bases. Each base is registered on its own, and
// the type of the event picks the OnEvent overload.
struct Recorder : EventListener<MoneyChanged>, EventListener<LevelUp> {
    explicit Recorder(std::string n) : name(std::move(n)) {}
    std::string name;
    std::function<void()> onMoney;  // runs during delivery
    void OnEvent(const MoneyChanged& e) override {
        // The entry is written before the hook runs, so a recorder that removes itself in the hook
        // is still on record for the event it was hearing.
        g_heard.push_back(name + ":" + std::to_string(e.amount));
        if (onMoney) onMoney();
    }
    void OnEvent(const LevelUp& e) override { g_heard.push_back(name + ":lv" + std::to_string(e.facility)); }
};

class Events : public ::testing::Test {
protected:
    // The log outlives a test, so it is emptied before each one. The listener lists are reached
    // through static calls and outlive a test too, which is why tests check that their lists end
    // up at the expected count.
    void SetUp() override { g_heard.clear(); }
};

}  // namespace

TEST_F(Events, DeliveredInOrderOfAddingOncePerListenerAndPerType) {
    Recorder a("a"), b("b"), c("c");
    EventManager::AddListener<MoneyChanged>(&b);
    EventManager::AddListener<MoneyChanged>(&a);
    EventRegister::EventStartListening<MoneyChanged>(&b);  // already on: stays once, in place
    EventRegister::EventStartListening<LevelUp>(&c);

    EventManager::TriggerEvent(MoneyChanged{5});
    EventManager::TriggerEvent(LevelUp{3});
    // b was added first and keeps that place although it was added again; c hears only the level
    // event.
    EXPECT_EQ(g_heard, (std::vector<std::string>{"b:5", "a:5", "c:lv3"}));

    EXPECT_TRUE(EventManager::SubscriptionExists<MoneyChanged>(&a));
    EXPECT_FALSE(EventManager::SubscriptionExists<LevelUp>(&a));
    // This form takes the type at run time. A Recorder has two listener bases, so the cast says
    // which of them is meant.
    EXPECT_TRUE(EventManager::SubscriptionExists(typeid(LevelUp), static_cast<EventListener<LevelUp>*>(&c)));

    EventRegister::EventStopListening<MoneyChanged>(&b);
    EventManager::RemoveListener<MoneyChanged>(&b);  // removing twice is harmless
    g_heard.clear();
    EventManager::TriggerEvent(MoneyChanged{7});
    EXPECT_EQ(g_heard, (std::vector<std::string>{"a:7"}));
    EXPECT_FALSE(EventManager::SubscriptionExists<MoneyChanged>(&b));

    EventManager::RemoveListener<MoneyChanged>(&a);
    EventManager::RemoveListener<LevelUp>(&c);
    EXPECT_EQ(EventManager::ListenerCount(typeid(MoneyChanged)), 0u);
}

TEST_F(Events, ListsChangedDuringDelivery) {
    // The change happens during the first delivery, and the second shows what it left behind.
    // Together they tell a change that takes effect at once from one that waits for the next
    // event.
    struct Case {
        const char* name;
        // Given listeners a, b, c (added in that order) and a spare d, what a does when it hears the event.
        std::function<void(Recorder& a, Recorder& b, Recorder& c, Recorder& d)> whenAHears;
        std::vector<std::string> firstDelivery;
        std::vector<std::string> secondDelivery;
    };
    const std::vector<Case> cases = {
        {"a removes itself",
         [](Recorder& a, Recorder&, Recorder&, Recorder&) { EventManager::RemoveListener<MoneyChanged>(&a); },
         {"a:1", "b:1", "c:1"},
         {"b:2", "c:2"}},
        {"a removes b, before its turn",
         [](Recorder&, Recorder& b, Recorder&, Recorder&) { EventManager::RemoveListener<MoneyChanged>(&b); },
         {"a:1", "c:1"},
         {"a:2", "c:2"}},
        {"a adds d: heard from the next event",
         [](Recorder&, Recorder&, Recorder&, Recorder& d) { EventManager::AddListener<MoneyChanged>(&d); },
         {"a:1", "b:1", "c:1"},
         {"a:2", "b:2", "c:2", "d:2"}},
        {"a removes and re-adds itself: moves to the end",
         [](Recorder& a, Recorder&, Recorder&, Recorder&) {
             // The new entry must not be heard in the same event, or a:1 would appear twice.
             // Afterwards a stands behind c.
             EventManager::RemoveListener<MoneyChanged>(&a);
             EventManager::AddListener<MoneyChanged>(&a);
         },
         {"a:1", "b:1", "c:1"},
         {"b:2", "c:2", "a:2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder a("a"), b("b"), cc("c"), d("d");
        bool once = true;
        // The flag limits the change to the first delivery, so the second one runs over a list
        // that nobody touches.
        a.onMoney = [&] {
            if (once) c.whenAHears(a, b, cc, d);
            once = false;
        };
        // The third listener is called cc because c is already the case. The spare d stays off the
        // list unless the case adds it.
        for (Recorder* r : {&a, &b, &cc}) EventManager::AddListener<MoneyChanged>(r);
        // SetUp runs once per test and not per case, so the entries of the previous case are
        // removed here.
        g_heard.clear();
        EventManager::TriggerEvent(MoneyChanged{1});
        EXPECT_EQ(g_heard, c.firstDelivery);
        g_heard.clear();
        EventManager::TriggerEvent(MoneyChanged{2});
        EXPECT_EQ(g_heard, c.secondDelivery);
        // The recorders go out of scope here and take themselves off the lists.
    }
    EXPECT_EQ(EventManager::ListenerCount(typeid(MoneyChanged)), 0u);
}

TEST_F(Events, ADestroyedListenerIsNeverCalled) {
    Recorder killer("killer"), stays("stays");
    // Held by pointer so that it can be destroyed while the delivery is still running.
    auto gone = std::make_unique<Recorder>("gone");
    // killer destroys gone in the middle of a delivery, before gone's turn.
    killer.onMoney = [&] { gone.reset(); };
    // The order matters: gone stands after killer, so it dies before its turn, and stays stands
    // behind both to show that the delivery carries on past the gap.
    EventManager::AddListener<MoneyChanged>(&killer);
    EventManager::AddListener<MoneyChanged>(gone.get());
    EventManager::AddListener<LevelUp>(gone.get());
    EventManager::AddListener<MoneyChanged>(&stays);

    EventManager::TriggerEvent(MoneyChanged{4});
    EXPECT_EQ(g_heard, (std::vector<std::string>{"killer:4", "stays:4"}));
    g_heard.clear();
    // gone was on this list as well, so its destruction has to clear every type it listened to,
    // not only the one being delivered.
    EventManager::TriggerEvent(LevelUp{1});
    EXPECT_TRUE(g_heard.empty());
    EXPECT_EQ(EventManager::ListenerCount(typeid(MoneyChanged)), 2u);
    EventManager::RemoveListener<MoneyChanged>(&killer);
    EventManager::RemoveListener<MoneyChanged>(&stays);
}

TEST_F(Events, TriggerWithoutListenersDoesNothing) {
    // The type is local to this test, so nobody can have registered for it and no list was ever
    // filled.
    struct Unheard {};
    EXPECT_NO_THROW(EventManager::TriggerEvent(Unheard{}));
    EXPECT_EQ(EventManager::ListenerCount(typeid(Unheard)), 0u);
}
