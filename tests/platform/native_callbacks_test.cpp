// Calls from the native part into the game: queued, delivered by name on the
// receiving scene object on a later frame, never inside the causing call.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "platform/NativeCallbacks.h"
#include "support/PlatformTestEnv.h"

namespace {

using platform::NativeCallbacks;

// Runs a function inside its update (a game component calling the native part).
struct Caller : engine::Component {
    std::function<void()> onUpdate;
    void update() override {
        if (onUpdate) {
            // Taken out and cleared before it runs, so the function fires once and may set a new
            // onUpdate without destroying itself while running. The explicit nullptr is needed
            // because a moved-from std::function is not guaranteed to be empty.
            auto f = std::move(onUpdate);
            onUpdate = nullptr;
            f();
        }
    }
};

class NativeCallbacksTest : public PlatformTestEnv {};

TEST_F(NativeCallbacksTest, PostedInsideAFrameArrivesOnTheNextFrameInOrder) {
    auto& caller = engine::createObject("Game").addComponent<Caller>();
    // A first message makes the pump, which then runs after the caller in
    // every frame: a message posted by the caller could reach the game in the
    // same frame if the pump did not hold it back.
    NativeCallbacks::post("NativeToGame", "0");
    frames(2);
    ASSERT_EQ(received.size(), 1u);
    // Removes the message that was only sent to create the pump, so the checks below count just
    // the two posted by the caller.
    received.clear();
    long postedAt = -1;
    caller.onUpdate = [&] {
        postedAt = frameNow();
        NativeCallbacks::post("PurchaseNativeToGame", "3");
        NativeCallbacks::post("NativeToGame", "6");
        // Checked inside the posting function itself: post must only queue, and never call the
        // receiver before it returns.
        EXPECT_TRUE(received.empty());
    };
    frames(1);
    // Proves that the caller ran during this very frame. Had it not run, postedAt would still be
    // -1 and the empty list below would prove nothing.
    ASSERT_EQ(postedAt, frameNow());
    EXPECT_TRUE(received.empty()) << "delivered in the frame that posted it";
    frames(1);
    // Both messages share one frame number, so the whole queue goes out in a single frame, in
    // posting order.
    EXPECT_EQ(received, (std::vector<ReceivedMessage>{{postedAt + 1, "PurchaseNativeToGame", "3"},
                                                      {postedAt + 1, "NativeToGame", "6"}}));
    frames(3);
    EXPECT_EQ(received.size(), 2u) << "each message is delivered once";
}

TEST_F(NativeCallbacksTest, PostedBetweenFramesArrivesOnTheNextFrame) {
    frames(1);
    NativeCallbacks::post("PurchaseRestore", "0,4");
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(NativeCallbacks::pending().size(), 1u);
    frames(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].argument, "0,4");
    EXPECT_TRUE(NativeCallbacks::pending().empty());
}

TEST_F(NativeCallbacksTest, AnswerPostedByAHandlerWaitsForTheFollowingFrame) {
    struct Chain : engine::Component {
        std::vector<long>* frames;
        explicit Chain(std::vector<long>* f) : frames(f) {}
        bool onMessage(std::string_view method, std::string_view) override {
            // Returning false tells the sender that this component does not answer the method.
            if (method != "NativeToGame") return false;
            frames->push_back(engine::Time::frameCount());
            // Only the first delivery posts an answer. Without this check each answer would cause
            // another one, and the chain would go on every frame.
            if (frames->size() == 1) NativeCallbacks::post("NativeToGame", "1");
            return true;
        }
    };
    std::vector<long> seen;
    engine::findObject("AdManager")->addComponent<Chain>(&seen);
    NativeCallbacks::post("NativeToGame", "5");
    // One frame for the message, one for its answer, and one more that would reveal an unwanted
    // third delivery.
    frames(3);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], seen[0] + 1);
}

TEST_F(NativeCallbacksTest, MissingReceiverKeepsThePurchaseUntilItAppears) {
    // No object of this name exists yet. The recorder on AdManager stays attached, so it would
    // show a message sent to the wrong object.
    useSettings(R"({"native": {"receiver": "ShopManager"}})");
    engine::Log::Capture log;
    NativeCallbacks::post("PurchaseNativeToGame", "5");
    frames(3);
    EXPECT_TRUE(received.empty());
    std::size_t errors = 0;
    for (const auto& l : log.lines()) errors += l.level == engine::LogLevel::Error;
    EXPECT_EQ(errors, 1u) << "one error line per waiting message, not one per frame";
    EXPECT_TRUE(log.containsError("==Tallowen==, no scene object \"ShopManager\""));

    std::vector<ReceivedMessage> atShop;
    engine::createObject("ShopManager").addComponent<MessageRecorder>(&atShop);
    NativeCallbacks::post("PurchaseNativeToGame", "6");
    frames(1);
    // One frame delivers both the message that had waited and the new one, so a late receiver
    // catches up at once.
    ASSERT_EQ(atShop.size(), 2u);
    EXPECT_EQ(atShop[0].argument, "5");  // the older message keeps its place
    EXPECT_EQ(atShop[1].argument, "6");
    EXPECT_TRUE(received.empty());
}

TEST_F(NativeCallbacksTest, UnansweredMethodIsReportedAndDropped) {
    engine::Log::Capture log;
    NativeCallbacks::post("NoSuchMethod", "1");
    // Here the receiver exists but nothing on it takes the method. Such a message is dropped,
    // while one whose receiver is missing stays queued.
    frames(2);
    EXPECT_TRUE(log.containsError("==Tallowen==, nothing on \"AdManager\" answers NoSuchMethod(\"1\")"));
    EXPECT_TRUE(NativeCallbacks::pending().empty());
}

TEST_F(NativeCallbacksTest, EmptyReceiverSettingFallsBackToAdManager) {
    useSettings(R"({"native": {"receiver": ""}})");
    engine::Log::Capture log;
    // The capture starts after the settings are applied, so the error checked below has to come
    // from asking for the name.
    EXPECT_EQ(NativeCallbacks::receiverName(), "AdManager");
    EXPECT_TRUE(log.containsError("native.receiver"));
}

TEST_F(NativeCallbacksTest, QueueIsBoundedDroppingTheOldest) {
    useSettings(R"({"native": {"receiver": "Nobody"}})");
    engine::Log::Capture log;
    // No frame runs here, so the queue can only grow. The arguments count from 0, and two posts
    // beyond the limit push out "0" and "1", which leaves "2" at the front.
    for (std::size_t i = 0; i < NativeCallbacks::kQueueLimit + 2; ++i)
        NativeCallbacks::post("NativeToGame", std::to_string(i));
    auto pending = NativeCallbacks::pending();
    ASSERT_EQ(pending.size(), NativeCallbacks::kQueueLimit);
    EXPECT_EQ(pending.front().argument, "2");
    EXPECT_TRUE(log.containsError("dropped NativeToGame(\"0\")"));
}

}  // namespace
