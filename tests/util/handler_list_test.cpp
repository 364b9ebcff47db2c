// The multicast handler list: order, tokens, and handlers that change the
// list while it is being called.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/HandlerList.h"

namespace {

using Core::Utilities::HandlerList;

TEST(HandlerList, CallsHandlersInTheOrderTheyWereAdded) {
    HandlerList<int> list;
    std::vector<std::string> calls;
    const auto a = list.add([&](int v) { calls.push_back("a" + std::to_string(v)); });
    list.add([&](int v) { calls.push_back("b" + std::to_string(v)); });
    EXPECT_NE(a, 0u);
    EXPECT_EQ(list.add(nullptr), 0u) << "an empty handler is not added";
    list(1);
    list.remove(a);
    list.remove(a);  // twice is harmless
    list.remove(0);
    list(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
    EXPECT_EQ(list.size(), 1u);
}

TEST(HandlerList, HandlersMayChangeTheListWhileItIsCalled) {
    HandlerList<> list;
    std::vector<std::string> calls;
    HandlerList<>::Token self = 0, later = 0, added = 0;
    self = list.add([&] {
        calls.push_back("self");
        list.remove(self);                                              // takes itself off
        list.remove(later);                                             // and one that has not had its turn
        if (!added) added = list.add([&] { calls.push_back("new"); });  // heard from the next call on
    });
    later = list.add([&] { calls.push_back("later"); });
    bool nested = false;
    list.add([&] {
        calls.push_back("last");
        if (nested) return;
        nested = true;
        list();  // a nested call sees the list as it is now
    });
    list();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "last", "last"}))
        << "the nested call runs 'last' again; 'new' only joins when the outermost call is done";
    calls.clear();
    list.clear();
    list.add([&] { calls.push_back("after clear"); });
    list();
    EXPECT_EQ(calls, (std::vector<std::string>{"after clear"}));
}

}  // namespace
