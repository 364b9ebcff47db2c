#include "platform/NativeCallbacks.h"

#include <deque>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "platform/Settings.h"

namespace platform {

namespace {

std::deque<GameMessage>& queue() {
    static std::deque<GameMessage> q;
    return q;
}

// The run's settings, handed over by the game session.
const Settings*& runSettings() {
    static const Settings* settings = nullptr;
    return settings;
}

std::string describe(const GameMessage& m) { return m.method + "(\"" + m.argument + "\")"; }

long frameNow() { return engine::Engine::exists() ? engine::Time::frameCount() : -1; }

// The pump lives on its own object in the running engine's scene; it is looked
// up by name each time so that a new engine (a restart, a test) gets its own.
void ensurePump() {
    if (!engine::Engine::exists()) return;
    if (auto* found = engine::findObject(NativeMessagePump::kObjectName))
        if (found->getComponent<NativeMessagePump>()) return;
    auto& object = engine::createObject(std::string(NativeMessagePump::kObjectName));
    object.setDontDestroyOnLoad(true);
    object.addComponent<NativeMessagePump>();
}

}  // namespace

void NativeCallbacks::post(std::string_view method, std::string_view argument) {
    auto& q = queue();
    if (q.size() >= kQueueLimit) {
        engine::Log::error("==Tallowen==, too many messages wait for the game; dropped " + describe(q.front()));
        q.pop_front();
    }
    q.push_back(GameMessage{std::string(method), std::string(argument), frameNow(), false});
    ensurePump();
}

std::vector<GameMessage> NativeCallbacks::pending() { return {queue().begin(), queue().end()}; }

void NativeCallbacks::clear() { queue().clear(); }

void NativeCallbacks::useSettings(const Settings* settings) { runSettings() = settings; }

std::string NativeCallbacks::receiverName() {
    const Settings* settings = runSettings();
    if (!settings) return std::string(kDefaultReceiver);
    std::string name = settings->getString("native.receiver", kDefaultReceiver);
    if (name.empty()) {
        engine::Log::error("Settings: \"native.receiver\" is empty; the native part calls \"AdManager\"");
        name = std::string(kDefaultReceiver);
    }
    return name;
}

void NativeCallbacks::deliverDue() {
    auto& q = queue();
    if (q.empty()) return;
    const long now = frameNow();
    // Take the due messages out first: a handler may post new ones (they wait
    // for the next frame) or clear the queue.
    std::deque<GameMessage> due;
    std::deque<GameMessage> later;
    for (auto& m : q) (m.postedFrame != now ? due : later).push_back(std::move(m));
    q = std::move(later);

    const std::string receiver = receiverName();
    std::deque<GameMessage> waiting;
    while (!due.empty()) {
        GameMessage m = std::move(due.front());
        due.pop_front();
        engine::SceneObject* target = engine::findObject(receiver);
        if (!target) {
            if (!m.reportedMissing)
                engine::Log::error("==Tallowen==, no scene object \"" + receiver + "\" to receive " + describe(m) +
                                   "; it waits for a later frame");
            m.reportedMissing = true;
            waiting.push_back(std::move(m));
            continue;
        }
        if (!target->sendMessage(m.method, m.argument))
            engine::Log::error("==Tallowen==, nothing on \"" + receiver + "\" answers " + describe(m) +
                               "; the message is dropped");
    }
    // Messages still waiting go first, in their order, ahead of newer ones.
    for (auto it = waiting.rbegin(); it != waiting.rend(); ++it) q.push_front(std::move(*it));
    while (q.size() > kQueueLimit) {
        engine::Log::error("==Tallowen==, too many messages wait for the game; dropped " + describe(q.front()));
        q.pop_front();
    }
}

}  // namespace platform
