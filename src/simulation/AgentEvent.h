// A multicast list of handlers taking an agent: a node's reached and left
// events. A handler is a receiver and an operation, so the component that added
// one can remove it again; raising the event allocates nothing.
//
//     node.agentReached.Add<&Counter::OnAgentReached>(this);
//     node.agentReached.Remove<&Counter::OnAgentReached>(this);
//
// Handlers added while the event is being raised are called from the next
// raise on; handlers removed meanwhile are not called any more.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace PassengerOrvellan::VirtualNodes {

template <class Agent>
class AgentEvent {
public:
    using Function = void (*)(void* receiver, Agent& agent);

    template <auto Method, class Receiver>
    void Add(Receiver* receiver) {
        Add(receiver, &Thunk<Method, Receiver>);
    }
    template <auto Method, class Receiver>
    void Remove(Receiver* receiver) {
        Remove(receiver, &Thunk<Method, Receiver>);
    }
    void Add(void* receiver, Function function) { handlers_.push_back({receiver, function}); }
    // Removes the most recently added matching handler; nothing when none matches.
    void Remove(void* receiver, Function function) {
        for (std::size_t i = handlers_.size(); i-- > 0;) {
            if (handlers_[i].receiver != receiver || handlers_[i].function != function) continue;
            if (raising_ > 0) {
                handlers_[i].function = nullptr;  // dropped once the raise is over
            } else {
                handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(i));
            }
            return;
        }
    }

    void Raise(Agent& agent) {
        if (handlers_.empty()) return;
        ++raising_;
        const std::size_t count = handlers_.size();
        for (std::size_t i = 0; i < count; ++i)
            if (handlers_[i].function) handlers_[i].function(handlers_[i].receiver, agent);
        if (--raising_ == 0) std::erase_if(handlers_, [](const Handler& h) { return h.function == nullptr; });
    }

    std::size_t HandlerCount() const {
        return static_cast<std::size_t>(
            std::count_if(handlers_.begin(), handlers_.end(), [](const Handler& h) { return h.function; }));
    }

private:
    struct Handler {
        void* receiver;
        Function function;
    };
    template <auto Method, class Receiver>
    static void Thunk(void* receiver, Agent& agent) {
        (static_cast<Receiver*>(receiver)->*Method)(agent);
    }

    std::vector<Handler> handlers_;
    int raising_ = 0;
};

}  // namespace PassengerOrvellan::VirtualNodes
