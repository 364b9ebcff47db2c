// A node's reached and left events: handlers by receiver and operation, and
// what a handler may do to the list while the event is being raised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulation/AgentEvent.h"

namespace {

struct Agent {
    int id;
};
using Event = PassengerOrvellan::VirtualNodes::AgentEvent<Agent>;

struct Listener {
    std::string name;
    std::vector<std::string>* journal;
    Event* event = nullptr;
    Listener* toAdd = nullptr;
    Listener* toRemove = nullptr;

    void OnAgent(Agent& a) {
        journal->push_back(name + ":" + std::to_string(a.id));
        if (toRemove) event->Remove<&Listener::OnAgent>(toRemove);
        if (toAdd) event->Add<&Listener::OnAgent>(toAdd);
    }
    void Other(Agent& a) { journal->push_back(name + " other:" + std::to_string(a.id)); }
};

}  // namespace

TEST(AgentEvent, HandlersAreIdentifiedByReceiverAndOperation) {
    std::vector<std::string> journal;
    Event event;
    Listener a{"a", &journal}, b{"b", &journal};
    event.Add<&Listener::OnAgent>(&a);
    event.Add<&Listener::Other>(&a);
    event.Add<&Listener::OnAgent>(&b);
    event.Remove<&Listener::OnAgent>(&a);  // a's other handler stays
    event.Remove<&Listener::Other>(&b);    // never added: nothing happens
    Agent agent{7};
    event.Raise(agent);
    EXPECT_EQ(journal, (std::vector<std::string>{"a other:7", "b:7"}));
    EXPECT_EQ(event.HandlerCount(), 2u);
}

TEST(AgentEvent, ChangesMadeWhileRaisingTakeEffectSafely) {
    std::vector<std::string> journal;
    Event event;
    Listener first{"first", &journal, &event}, second{"second", &journal, &event}, late{"late", &journal, &event};
    first.toRemove = &second;  // removes a handler not yet called
    first.toAdd = &late;       // adds one during the raise
    event.Add<&Listener::OnAgent>(&first);
    event.Add<&Listener::OnAgent>(&second);
    Agent agent{1};
    event.Raise(agent);
    EXPECT_EQ(journal, (std::vector<std::string>{"first:1"})) << "removed: not called; added: from the next raise";
    journal.clear();
    first.toAdd = nullptr;
    first.toRemove = &first;  // removes itself
    agent.id = 2;
    event.Raise(agent);
    EXPECT_EQ(journal, (std::vector<std::string>{"first:2", "late:2"}));
    journal.clear();
    event.Raise(agent);
    EXPECT_EQ(journal, (std::vector<std::string>{"late:2"}));
}
