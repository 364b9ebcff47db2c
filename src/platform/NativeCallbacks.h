// Calls from the native part back into the game: a method name and one text,
// called by name on a scene object of the game (the advertising manager's,
// "AdManager" unless the setting "native.receiver" of the run's settings, which
// the game session hands over, names another), whose component turns the name
// into a typed call with NativeReceiver::receive (NativePort.h).
//
// The native part never answers inside the call that caused the answer: post()
// only queues the message, and the engine's frame delivers it on a later frame
// through engine::SceneObject::sendMessage. A small pump component on a scene
// object of its own ("NativeMessagePump", kept across scene loads, made on the
// first post) does the delivery in its update.
//
// When the receiving object is not in the scene, the message waits for a later
// frame (an error line says so once per message), so a purchase made while the
// scene changes is not lost; at most kQueueLimit messages wait. When the object
// is there but nothing on it answers the method, an error line says so and the
// message is dropped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace platform {

class Settings;

// The game's methods the native part calls.
inline constexpr std::string_view kNativeToGame = "NativeToGame";
inline constexpr std::string_view kPurchaseNativeToGame = "PurchaseNativeToGame";
inline constexpr std::string_view kPurchaseRestore = "PurchaseRestore";
inline constexpr std::string_view kDefaultReceiver = "AdManager";

struct GameMessage {
    std::string method;
    std::string argument;
    long postedFrame = -1;  // the engine's frame count when posted (-1: no engine ran)
    bool reportedMissing = false;
};

class NativeCallbacks {
public:
    static constexpr std::size_t kQueueLimit = 256;

    // Queues method(argument) for a later frame.
    static void post(std::string_view method, std::string_view argument);
    static std::vector<GameMessage> pending();
    static void clear();
    // The run's settings, which must stay until they are taken back with
    // null; without any, the receiver is "AdManager".
    static void useSettings(const Settings* settings);
    // The name of the receiving scene object (the setting, or "AdManager").
    static std::string receiverName();
    // Delivers every message posted before the current frame (the pump calls it).
    static void deliverDue();
};

class NativeMessagePump : public engine::Component {
public:
    static constexpr std::string_view kObjectName = "NativeMessagePump";
    std::string_view typeName() const override { return "NativeMessagePump"; }
    void update() override { NativeCallbacks::deliverDue(); }
};

}  // namespace platform
