// Tweens: where a sequence stands at the boundaries of its steps, its
// callbacks, delays, loops, and what it does when its object is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "ui/RectTransform.h"
#include "ui/Tween.h"

namespace {

using ui::Tweens;

// Each test gets a fresh Tweens and a badge standing at x -198, y 40. The tests drive the clock by
// hand through step, so the position after each step can be worked out exactly.
class TweenTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        badge = &engine::createObject("badge");
        rect = &badge->addComponent<ui::RectTransform>();
        rect->anchoredPosition = {-198.0f, 40.0f};
    }
    // Feeds the same time to both clocks, so a sequence on game time and one on real time advance
    // alike. The test that tells the clocks apart calls tweens.step directly.
    void step(float dt) { tweens.step(dt, dt); }
    Tweens tweens;
    // Both pointers only observe. Once a test destroys the badge and runs a frame, neither may be
    // dereferenced.
    engine::SceneObject* badge = nullptr;
    ui::RectTransform* rect = nullptr;
};

TEST_F(TweenTest, SlideStartsWhereTheObjectIsAndArrivesExactlyAtItsEnd) {
    // The time-limited badge: after 1 s show it and slide it to x = 0 in 0.5 s.
    std::vector<std::string> log;
    auto s = tweens.sequence();
    // Steps run in the order they are appended: 1 s of waiting, the callback at no cost in time,
    // then 0.5 s of sliding, 1.5 s in all.
    s->appendInterval(1.0f)
        .appendCallback([&] { log.push_back("shown"); })
        .append(Tweens::moveX(*badge, 0.0f, 0.5f, ui::Ease::Linear))
        .onComplete([&] { log.push_back("done"); });
    struct Point {
        float dt;
        float x;
        std::size_t logged;
        const char* why;
    };
    // The waiting steps are sums of powers of two, so 0.5 + 0.4375 + 0.0625 is exactly 1 and the
    // callback falls on the boundary without rounding. Steps of 0.1 could land just short of it.
    // The slide then covers 198 in 0.5 s, hence -99 after 0.25 s.
    const Point points[] = {
        {0.5f, -198.0f, 0, "waiting"},
        {0.4375f, -198.0f, 0, "0.9375 s: still waiting"},
        {0.0625f, -198.0f, 1, "1 s: the callback runs, the slide begins here"},
        {0.25f, -99.0f, 1, "half way"},
        {0.25f, 0.0f, 2, "at its end: exactly there, and complete"},
        {1.0f, 0.0f, 2, "stays"},
    };
    for (const auto& p : points) {
        step(p.dt);
        EXPECT_FLOAT_EQ(rect->anchoredPosition.x, p.x) << p.why;
        EXPECT_EQ(rect->anchoredPosition.y, 40.0f) << "moveX keeps y";
        EXPECT_EQ(log.size(), p.logged) << p.why;
    }
    // The handle outlives the sequence's run: it can still be asked for its state after Tweens has
    // stopped counting it.
    EXPECT_FALSE(s->isActive());
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    using E = ui::Ease;
    // Compared exactly, not within a tolerance, because a tween has to leave its object on the end
    // value itself and not a rounding error away.
    for (E e : {E::Linear, E::InQuad, E::OutQuad, E::InOutQuad, E::InCubic, E::OutCubic, E::InOutCubic, E::InSine,
                E::OutSine, E::InOutSine, E::InBack, E::OutBack, E::InOutBack, E::OutBounce, E::OutElastic}) {
        EXPECT_EQ(ui::ease(e, 0.0f), 0.0f) << static_cast<int>(e);
        EXPECT_EQ(ui::ease(e, 1.0f), 1.0f) << static_cast<int>(e);
    }
    // A result above 1 is legitimate, so code that uses ease must not assume the range 0 to 1
    // between the two ends.
    EXPECT_GT(ui::ease(E::OutBack, 0.7f), 1.0f) << "overshoots";
    EXPECT_NEAR(ui::ease(E::InOutQuad, 0.5f), 0.5f, 1e-6f);
    // Has no value until easeByName succeeds, so it is read only after the call that returned
    // true.
    ui::Ease parsed;
    EXPECT_TRUE(ui::easeByName("OutBack", parsed));
    EXPECT_EQ(parsed, E::OutBack);
    EXPECT_FALSE(ui::easeByName("Wobbly", parsed));
}

TEST_F(TweenTest, LoopingHopsComeBackHomeAndAStepMayPauseTheLoop) {
    // The double-earnings button: wait 2 s, 5 hops of 10 over 1 s back to its
    // place, pause 2 s, then a step that pauses the loop when told to.
    bool stopAtEnd = false;
    int rounds = 0;
    auto s = tweens.sequence();
    // The same place the fixture puts the badge, so the jump has no distance to cover and only the
    // hops move it.
    const glm::vec3 home{-198.0f, 40.0f, 0.0f};
    // One round lasts 2 + 1 + 2 = 5 s and the callback closes it. With -1 loops the sequence does
    // not finish by itself, which is why it stays active further down.
    s->appendInterval(2.0f)
        .append(Tweens::jump(*badge, home, 10.0f, 5, 1.0f))
        .appendInterval(2.0f)
        .appendCallback([&] {
            ++rounds;
            // Pauses the sequence from inside its own step, so the loop has to notice the pause
            // before it begins another round.
            if (stopAtEnd) s->pause();
        })
        .setLoops(-1);
    step(2.0f);
    // Five hops in 1 s make 0.2 s each, so 0.1 s is the peak: 40 - 10 = 30.
    step(0.1f);  // half way through the first hop: at its top, 10 up (smaller y on screen)
    EXPECT_NEAR(rect->anchoredPosition.y, 30.0f, 1e-3f);
    step(0.1f);  // the first hop lands
    EXPECT_NEAR(rect->anchoredPosition.y, 40.0f, 1e-3f);
    step(2.8f);  // 5 s: end of the first round
    EXPECT_EQ(rounds, 1);
    stopAtEnd = true;
    step(5.0f);
    EXPECT_EQ(rounds, 2);
    EXPECT_FALSE(s->isPlaying()) << "paused by its own step";
    EXPECT_TRUE(s->isActive());
    // Long enough for two more rounds, yet a paused sequence takes in no time.
    step(10.0f);
    EXPECT_EQ(rounds, 2);
    EXPECT_EQ(rect->anchoredPosition, (ui::Vec2{-198.0f, 40.0f}));
    stopAtEnd = false;
    // Resumes from the end of round two, so one full round of 5 s brings the count to 3.
    s->play();
    step(5.0f);
    EXPECT_EQ(rounds, 3);
}

TEST_F(TweenTest, YoyoLoopsPlayBackwardsAndDelaysComeOnce) {
    auto s = tweens.sequence();
    // The timeline is 0.5 s of delay, 1 s from scale 1 to 2, then 1 s back, 2.5 s in all.
    s->append(Tweens::scale(*badge, {2, 2, 1}, 1.0f, ui::Ease::Linear)).setLoops(2, ui::LoopType::Yoyo).setDelay(0.5f);
    step(0.5f);
    EXPECT_FLOAT_EQ(badge->transform().localScale.x, 1.0f);
    step(0.5f);
    EXPECT_FLOAT_EQ(badge->transform().localScale.x, 1.5f);
    // Now at 1.75 s: the way out ended at 1.5 s and 0.25 s of the return has passed, so 2 - 0.25 =
    // 1.75. Had the delay come again before the return, the scale would still be 2.
    step(0.75f);
    EXPECT_FLOAT_EQ(badge->transform().localScale.x, 1.75f) << "on its way back";
    step(0.75f);
    EXPECT_FLOAT_EQ(badge->transform().localScale.x, 1.0f) << "back where it began";
    EXPECT_FALSE(s->isActive());
}

TEST_F(TweenTest, ValuesFadesAndTheRealTimeClock) {
    float shown = 0.0f;
    auto counting = tweens.sequence();
    counting->append(Tweens::value(0.0f, 100.0f, 0.5f, [&](float v) { shown = v; }));
    auto unscaled = tweens.sequence();
    unscaled->append(Tweens::rotateZ(*badge, 90.0f, 1.0f, ui::Ease::Linear)).setUnscaledTime(true);
    // The first argument is game time, the second real time. The counter gets 0.25 of its 0.5 s
    // and reads 50; the rotation gets 0.5 of its 1 s and reads 45 degrees. With the clocks swapped
    // they would read 100 and 22.5.
    tweens.step(0.25f, 0.5f);  // the game runs at half speed
    EXPECT_FLOAT_EQ(shown, 50.0f);
    EXPECT_NEAR(glm::degrees(glm::eulerAngles(badge->transform().localRotation).z), 45.0f, 1e-3f);
}

TEST_F(TweenTest, StepsOfAGoneObjectAreSkippedAndKilledSequencesStop) {
    int called = 0;
    auto s = tweens.sequence();
    s->append(Tweens::moveX(*badge, 0.0f, 1.0f)).appendCallback([&] { ++called; });
    engine::destroy(badge);
    // Lets the destruction take effect, so that the slide meets an object that is really gone.
    frames(1);
    step(2.0f);
    EXPECT_EQ(called, 1) << "the callback still runs";

    auto other = &engine::createObject("other");
    auto t = tweens.sequence();
    t->append(Tweens::moveX(*other, 5.0f, 1.0f)).appendCallback([&] { ++called; });
    // Kills the whole sequence, not just the slide aimed at the object: the callback behind it
    // does not run either and the count stays at 1. A destroyed object, as above, costs only its
    // own step.
    tweens.killTweensOf(*other);
    step(2.0f);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(t->isActive());
}

TEST_F(TweenTest, SequencesMadeInsideACallbackStartOnTheNextStep) {
    int inner = 0;
    auto outer = tweens.sequence();
    outer->appendCallback([&] {
        // The local handle ends with the callback, so Tweens itself has to keep the new sequence
        // alive until the next step. It is also added while Tweens is busy stepping, and must not
        // run in that same pass.
        auto made = tweens.sequence();
        made->appendCallback([&] { ++inner; });
    });
    step(0.1f);
    EXPECT_EQ(inner, 0);
    step(0.1f);
    EXPECT_EQ(inner, 1);
}

}  // namespace
