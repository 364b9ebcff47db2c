// A run with the desktop native part installed: a fresh engine and data folder
// (GameTestEnv), the interop registry and the message queue emptied, the
// settings given by the test (settingsText, set in the derived constructor, or
// useSettings), a fixed clock, and a recorder on "AdManager" that notes every
// call the native part makes into the game with its frame.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "platform/Settings.h"
#include "support/GameTestEnv.h"

struct ReceivedMessage {
    long frame;
    std::string method;
    std::string argument;
    bool operator==(const ReceivedMessage&) const = default;
};

// Answers the three methods the native part calls and notes each call.
class MessageRecorder : public engine::Component {
public:
    explicit MessageRecorder(std::vector<ReceivedMessage>* out) : out_(out) {}
    bool onMessage(std::string_view method, std::string_view argument) override;
    std::string_view typeName() const override { return "MessageRecorder"; }

private:
    std::vector<ReceivedMessage>* out_;
};

class PlatformTestEnv : public GameTestEnv {
protected:
    // The shipped assets/settings.json unless a test sets another text.
    std::string settingsText;

    void SetUp() override;
    void TearDown() override;

    // Replaces the settings of the run (the native part and its callbacks read them).
    void useSettings(std::string_view json);
    const platform::Settings& settings() const { return settings_; }
    // A restart of the application on the same data folder: new engine, the
    // native part installed again, the receiver made again.
    void restartApp();
    void frames(int n);
    long frameNow() const;
    // The messages received on the receiver so far.
    std::vector<ReceivedMessage> received;

private:
    void startPlatform();
    platform::Settings settings_;  // the run's, handed to the native part as the session hands its own
};
