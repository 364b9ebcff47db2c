// The logic graph: which linked nodes a selector offers (capacities, the
// reachability test, activity, overrides), how each selector kind chooses,
// and how lines find their terminals.
#include <gtest/gtest.h>

#include "SimulationFixture.h"
#include "simulation/VirtualFixedNodeSelector.h"
#include "simulation/VirtualRandomNodeSelector.h"

using namespace simtest;

namespace {

// The tests here share one order: author and link nodes, call build(), then question the logic
// nodes that logic() gives for them. Settings on a Node, such as weight or mayReach, have to be in
// place before build() copies them; occupancy, activity and selector switches are changed on the
// logic side afterwards.
class Graph : public SimulationTest {
protected:
    // Flattens the selector's list to bare node pointers in the order offered, so a test can
    // compare it with ==. A null list and an empty one both come back as an empty vector. The node
    // asked must own a selector, so a sink cannot be passed here.
    std::vector<VirtualNode*> offered(VirtualNode& from) {
        std::vector<VirtualNode*> out;
        if (const auto* list = from.virtualNodeSelectorBase->GetLinkedNodeData())
            for (const auto& d : *list) out.push_back(d.node);
        return out;
    }
    // An agent that stands still elsewhere (its node never lets it go), to
    // ask selectors with while frames run.
    VirtualAgent& bystander() {
        // Needs authorHold() before build(): holdNode is null until then, and the logic node
        // exists once the graph is built.
        VirtualNode& hold = logic(*holdNode);
        hold.virtualNodeSelectorBase->setEnabled(false);
        return passengerAt(hold);
    }
    // Placed far from the nodes under test and remembered in holdNode, so that bystander() can
    // find its logic counterpart after build().
    Node& authorHold() { return *(holdNode = &node("Hold", {.position = {-50, 0, -50}, .breakLine = true})); }
    Node* holdNode = nullptr;

    // Puts n passengers into a terminal's line, as if they had walked in.
    void fill(VirtualNode& terminal, int n) {
        // Each agent is created at the terminal and then entered in m_TargetedAgents by hand,
        // because that list is what a line's capacity is counted on. The list holds plain pointers
        // and does not own the agents. With n = 0 nothing is added.
        for (int i = 0; i < n; ++i) {
            auto& a = passengerAt(terminal);
            terminal.m_TargetedAgents.push_back(&a);
        }
    }
};

}  // namespace

TEST_F(Graph, CapacityOfALineIsCountedOnItsTerminalAndOfAPlainNodeOnItsOwnAgents) {
    // From a terminal S to: a line P1 -> T (terminal, 3 places), an unlimited
    // terminal U. From a plain node M to: a plain node Q with 2 places.
    loadFixture("lines");
    Node &s = named("S"), &t = named("T"), &p1 = named("P1"), &u = named("U"), &m = named("M"), &q = named("Q");
    build();

    // Two of T's three places are taken, so the line still has room. P1 itself holds nobody in
    // this test: whether it is offered depends on the count at the end of its line.
    fill(logic(t), 2);
    fill(logic(u), 50);  // capacity 0 never refuses
    EXPECT_EQ(offered(logic(s)), (std::vector{&logic(p1), &logic(u)}));
    fill(logic(t), 1);  // the line into T is full: P1 is not offered
    EXPECT_EQ(offered(logic(s)), (std::vector{&logic(u)}));

    // One of Q's two places is taken and Q stays on offer; the second agent below makes it 2 of 2.
    // No push into m_TargetedAgents is needed, since a plain node counts the agents created for
    // it.
    passengerAt(logic(q));
    EXPECT_EQ(offered(logic(m)), (std::vector{&logic(q)}));
    passengerAt(logic(q));  // two agents heading for Q
    // The element type is spelled out because an empty brace list gives the compiler nothing to
    // deduce it from, unlike the lists of pointers above.
    EXPECT_EQ(offered(logic(m)), std::vector<VirtualNode*>{});
}

// The rule the table pins is queued < free places behind. With 3 free and 2 queued, 2 < 3 lets one
// more in; with 2 and 2, or 0 and 0, the comparison fails and Gate is withheld. With mayReach set,
// the 2 and 2 case passes.
TEST_F(Graph, ATerminalWithMayReachOffAcceptsOnlyWhileTheLinesBehindHaveRoomForItsQueue) {
    struct Case {
        int freePlacesBehind;
        int queued;
        bool mayReach;
        bool offered;
        const char* why;
    };
    const Case cases[] = {
        {2, 2, false, false, "2 free places, 2 queued: no room for a third"},
        {3, 2, false, true, "3 free places, 2 queued: room for one more"},
        {2, 2, true, true, "mayReach set: the test never blocks"},
        {0, 0, false, false, "lines behind full, nobody queued: still no room"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        reset();
        loadFixture("reach");  // From -> Gate (mayReach off) -> Behind (4 places) -> Out
        Node &from = named("From"), &gate = named("Gate"), &behind = named("Behind");
        // Has to precede build(), which copies the flag into the logic node; a later change to the
        // authored node would not reach the selector.
        gate.mayReach = c.mayReach;
        build();
        // Turns free places into occupants of a line of 4: 3 free means 1 agent, 0 free means all
        // 4.
        fill(logic(behind), 4 - c.freePlacesBehind);
        fill(logic(gate), c.queued);
        // Gate is From's one link, so an empty list means Gate was refused.
        EXPECT_EQ(!offered(logic(from)).empty(), c.offered);
    }
}

TEST_F(Graph, InactiveAndUninitialisedLinksAreNeverOffered) {
    Node& from = node("From", {.breakLine = true});
    Node& a = node("A", {.position = {0, 0, 2}, .breakLine = true});
    Node& b = node("B", {.position = {2, 0, 0}, .breakLine = true});
    link(from, {&a, &b});
    build();
    // The flag is set on the logic node directly and no frame runs before the question, so the
    // selector must read it when asked and not keep a list made by build().
    logic(a).activeInHierarchy = false;
    EXPECT_EQ(offered(logic(from)), (std::vector{&logic(b)}));

    engine::Log::Capture log;
    // A is still inactive at this point, so dropping B as well leaves nothing. A node without a
    // terminal is skipped and reported by name instead of being dereferenced.
    logic(b).m_TerminalNode = nullptr;  // as a node never initialised
    EXPECT_EQ(offered(logic(from)), std::vector<VirtualNode*>{});
    EXPECT_TRUE(log.containsError("点损坏:B"));
}

TEST_F(Graph, AWeightOverrideAboveZeroReplacesTheLinkedNodesWeight) {
    struct Case {
        float override;
        float weight;
        const char* why;
    };
    const Case cases[] = {
        {2.5f, 2.5f, "a positive override replaces the weight"},
        {0.0f, 4.0f, "0 means no override"},
        {-3.0f, 4.0f, "a negative override is not stored"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        reset();
        Node& from = node("From", {.selector = Kind::Random, .breakLine = true});
        Node& to = node("To", {.position = {0, 0, 2}, .breakLine = true});
        to.weight = 4.0f;
        link(from, {&to});
        // One entry for the one link. It is set before build() so that it is copied along with the
        // node's other settings.
        from.linkedNodeWeightOverrides = {c.override};
        build();
        VirtualAgent& agent = passengerAt(logic(from));
        const auto* list = logic(from).virtualNodeSelectorBase->GetLinkedNodeData();
        // Stops the test before front() would be called through a null pointer.
        ASSERT_NE(list, nullptr);
        EXPECT_FLOAT_EQ(agent.GetWeight(list->front()) / 1.0f, c.weight);  // never reached: recency factor 1
    }
}

TEST_F(Graph, FixedSelectorWaitsThenAnswersOnceThenStartsANewWait) {
    authorHold();
    Node& from = node("From", {.breakLine = true, .timeToWait = 2.0f});
    Node& to = node("To", {.position = {0, 0, 2}, .breakLine = true});
    link(from, {&to});
    build();
    VirtualAgent& agent = bystander();
    auto& selector = *logic(from).virtualNodeSelectorBase;
    // Steps of 0.25 are exact in binary, so the clock hits 2.25 precisely and the boundary can be
    // tested: a wait begun at 0.25 with timeToWait 2 is still running at 2.25 and over at 2.5.
    frames(1, 0.25f);
    EXPECT_EQ(selector.GetNextNode(agent), nullptr) << "the first request starts the wait (until 2.25)";
    frames(7, 0.25f);  // 2.0
    EXPECT_EQ(selector.GetNextNode(agent), nullptr);
    frames(1, 0.25f);  // 2.25: not yet strictly later
    EXPECT_EQ(selector.GetNextNode(agent), nullptr);
    frames(1, 0.25f);  // 2.5
    EXPECT_EQ(selector.GetNextNode(agent), &logic(to));
    EXPECT_EQ(selector.GetNextNode(agent), nullptr) << "the next request starts a new wait";
}

// The index moves on before it is used, so the first answer is the second link: 1, 2, 0, 1 gives
// B, C, A, B. No wait is authored, so the calls answer one after another without a frame between
// them.
TEST_F(Graph, FixedSelectorRotatesOverTheAvailableLinksKeepingItsIndex) {
    Node& from = node("From", {.breakLine = true});
    Node& a = node("A", {.position = {-2, 0, 2}, .breakLine = true});
    Node& b = node("B", {.position = {0, 0, 2}, .breakLine = true});
    Node& c = node("C", {.position = {2, 0, 2}, .agentCount = 1, .breakLine = true});
    link(from, {&a, &b, &c});
    build();
    VirtualAgent& agent = passengerAt(logic(from));
    auto& selector = *logic(from).virtualNodeSelectorBase;
    std::vector<VirtualNode*> answers;
    for (int i = 0; i < 4; ++i) answers.push_back(selector.GetNextNode(agent));
    EXPECT_EQ(answers, (std::vector{&logic(b), &logic(c), &logic(a), &logic(b)}));

    // The index stands at 1 from the last answer. Over the shorter list A, B it steps to 2, wraps
    // to 0 and gives A, then 1 gives B, then 0 gives A again.
    fill(logic(c), 1);  // C is full: the same index walks the remaining two
    answers.clear();
    for (int i = 0; i < 3; ++i) answers.push_back(selector.GetNextNode(agent));
    EXPECT_EQ(answers, (std::vector{&logic(a), &logic(b), &logic(a)}));
}

TEST_F(Graph, RandomSelectorWaitsUpToItsLongestWaitThenDrawsByWeight) {
    authorHold();
    Node& from = node("From", {.selector = Kind::Random, .breakLine = true, .timeToWait = 3.0f});
    Node& light = node("Light", {.position = {0, 0, 2}, .breakLine = true});
    Node& heavy = node("Heavy", {.position = {2, 0, 2}, .breakLine = true});
    heavy.weight = 3.0f;
    link(from, {&light, &heavy});
    build();
    VirtualAgent& agent = bystander();
    // The cast gives access to m_StartTime. It is unchecked and relies on From having been
    // authored with Kind::Random.
    auto& selector = static_cast<PassengerOrvellan::VirtualNodeSelectors::VirtualRandomNodeSelector&>(
        *logic(from).virtualNodeSelectorBase);

    int heavyAnswers = 0;
    const int draws = 400;
    for (int i = 0; i < draws; ++i) {
        const double askedAt = engine::Time::time();
        // Each round begins with a refusal because the answer that ended the previous round also
        // ended its wait, so this call draws a new one.
        ASSERT_EQ(selector.GetNextNode(agent), nullptr);
        ASSERT_GE(selector.m_StartTime, askedAt);
        ASSERT_LE(selector.m_StartTime, askedAt + 3.0);
        VirtualNode* answer = nullptr;
        // 200 frames of 0.125 s allow 25 s, far beyond the 3 s limit, so the loop ends without an
        // answer only if the wait fails to end.
        for (int f = 0; f < 200 && !answer; ++f) {
            frames(1, 0.125f);
            answer = selector.GetNextNode(agent);
        }
        ASSERT_NE(answer, nullptr) << "a wait never lasts longer than 3 s";
        if (answer == &logic(heavy)) ++heavyAnswers;
    }
    // Weights 1 and 3: about three answers in four go to Heavy.
    EXPECT_NEAR(heavyAnswers / static_cast<double>(draws), 0.75, 0.07);
}

// Ties are decided by link order: 2 and 2 goes to the first line. The pair 3 and 1 shows that the
// first link is not simply preferred, and 0 and 4 that an empty line counts as the least occupied.
TEST_F(Graph, MinimumSelectorTakesTheLeastOccupiedLineAndTheEarlierLinkOnTies) {
    struct Case {
        int first;
        int second;
        int expected;  // 0 first line, 1 second
    };
    for (const Case c : {Case{2, 2, 0}, Case{3, 1, 1}, Case{0, 4, 0}}) {
        SCOPED_TRACE(std::to_string(c.first) + " and " + std::to_string(c.second) + " agents");
        reset();
        Node& from = node("From", {.selector = Kind::Minimum, .breakLine = true});
        Node& l1 = node("Line1", {.position = {0, 0, 2}, .breakLine = true});
        Node& l2 = node("Line2", {.position = {2, 0, 2}, .breakLine = true});
        link(from, {&l1, &l2});
        build();
        fill(logic(l1), c.first);
        fill(logic(l2), c.second);
        VirtualAgent& agent = passengerAt(logic(from));
        // Asked through the node, not its selector. The asking agent belongs to From, so it adds
        // to neither line's count.
        EXPECT_EQ(logic(from).GetNextNode(agent), c.expected == 0 ? &logic(l1) : &logic(l2));
    }
}

// With one link and no wait, the three kinds must give the same answer, so one body serves them
// all. Switching off makes the selector return null rather than an empty list, and switching on
// needs no rebuild.
TEST_F(Graph, ASwitchedOffSelectorOffersNothingUntilSwitchedOnAgain) {
    for (Kind kind : {Kind::Fixed, Kind::Random, Kind::Minimum}) {
        reset();
        Node& from = node("From", {.selector = kind, .breakLine = true});
        Node& to = node("To", {.position = {0, 0, 2}, .breakLine = true});
        link(from, {&to});
        build();
        VirtualAgent& agent = passengerAt(logic(from));
        Selector& selector = *logic(from).virtualNodeSelectorBase;
        selector.setEnabled(false);
        EXPECT_EQ(selector.GetNextNode(agent), nullptr);
        EXPECT_EQ(selector.GetLinkedNodes(), nullptr);
        selector.setEnabled(true);
        EXPECT_EQ(selector.GetNextNode(agent), &logic(to));
    }
}

TEST_F(Graph, LinesFindTheirTerminalThroughFirstLinksAndACycleIsCut) {
    Node& a = node("A", {});
    Node& b = node("B", {.position = {0, 0, 1}});
    Node& t = node("T", {.position = {0, 0, 2}, .breakLine = true});
    // Side is a terminal as well, but it is A's second link. If the search followed more than
    // first links, A could end up with Side instead of T.
    Node& side = node("Side", {.position = {3, 0, 0}, .breakLine = true});
    link(a, {&b, &side});
    link(b, {&t});
    Node& loop1 = node("Loop1", {.position = {9, 0, 0}});
    Node& loop2 = node("Loop2", {.position = {9, 0, 1}});
    Node& loop3 = node("Loop3", {.position = {9, 0, 2}});
    link(loop1, {&loop2});
    link(loop2, {&loop3});
    link(loop3, {&loop2});
    // Opened before build() because the terminal search, and the error it logs for a cut chain,
    // run inside it.
    engine::Log::Capture log;
    build();
    EXPECT_EQ(logic(a).m_TerminalNode, &logic(t));
    EXPECT_EQ(logic(b).m_TerminalNode, &logic(t));
    EXPECT_TRUE(logic(t).IsTerminal());
    // Loop1's chain never reaches a terminal (Loop2 and Loop3 link each
    // other): cut after 1000 steps, the last node reached standing in.
    EXPECT_TRUE(log.containsError("循环了1000次还是没找到中断点,name:Loop1"));
    // Which of the two looping nodes the cut lands on is left open. What matters is that it is not
    // null, since a null terminal makes selectors treat a node as broken and skip it.
    EXPECT_NE(logic(loop1).m_TerminalNode, nullptr);
    // A chain whose first link leads back to its start stops there.
    EXPECT_EQ(logic(loop2).m_TerminalNode, &logic(loop3));
}
