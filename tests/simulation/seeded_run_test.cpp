// A small station run headless with a seed: passengers enter a plaza, choose
// one of three queues at random, are served at the queues' counters (stood in
// by nodes that hold each agent a fixed time) and leave through a sink. The
// same seed must give the same positions to the bit.
#include <gtest/gtest.h>

#include <cstring>

#include "SimulationFixture.h"
#include "simulation/AreaMeshCreator.h"

using namespace simtest;

namespace {

class SeededRun : public SimulationTest {
protected:
    struct Outcome {
        std::vector<glm::vec3> positions;
        std::size_t served = 0;
        int made = 0;
    };
    void OnServed(VirtualNode::VirtualAgentBase&) { ++served_; }

    Outcome run(std::uint64_t seed, int frameCount) {
        reset();
        engine::Random::shared().seed(seed);
        Core::Extensions::IListExtensions::SeedSharedRandom(seed);
        loadFixture("station");  // its agent manager builds the graph as the file loads
        VirtualNode& plaza = logic("Plaza");
        served_ = 0;
        logic("Exit").agentReached.Add<&SeededRun::OnServed>(this);

        Outcome out;
        std::vector<VirtualAgent*> agents;
        for (int f = 0; f < frameCount; ++f) {
            if (f % 25 == 0) {
                agents.push_back(&passenger(plaza, {engine::Random::shared().range(-2.0f, 2.0f), 0, -8},
                                            engine::Random::shared().range(2.0f, 4.0f)));
                ++out.made;
            }
            frames(1);
        }
        for (auto& entry : manager->passagerEntities) out.positions.push_back(where(*entry->agent));
        out.served = served_;
        return out;
    }

private:
    std::size_t served_ = 0;
};

bool sameBits(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(glm::vec3)) == 0;
}

}  // namespace

TEST_F(SeededRun, TheSameSeedGivesTheSamePositionsToTheBit) {
    const Outcome first = run(7, 1500);
    const Outcome second = run(7, 1500);
    ASSERT_GT(first.served, 5u) << "agents are served and leave";
    ASSERT_FALSE(first.positions.empty()) << "some are still walking or queueing";
    EXPECT_EQ(first.served, second.served);
    EXPECT_TRUE(sameBits(first.positions, second.positions));

    const Outcome other = run(8, 1500);
    EXPECT_FALSE(sameBits(first.positions, other.positions)) << "the seed decides";
}
