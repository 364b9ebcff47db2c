// The engine: the stack of running engines, the posted messages, and one
// frame phase by phase (input, fixed steps, updates, routines, late updates,
// deferred destroys, present). Engine.h says what each phase is for.
#include "engine/Engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "engine/Clock.h"
#include "engine/ComponentRegistry.h"
#include "engine/EngineComponents.h"
#include "engine/Input.h"
#include "engine/InputSource.h"
#include "engine/InstanceScope.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Routines.h"
#include "engine/Scene.h"
#include "engine/SceneLoader.h"
#include "engine/ViewCheck.h"
#include "engine/WallClock.h"

#ifndef STATION_DEFAULT_ASSETS
// Used when the build sets no folder and the settings leave assetsRoot empty.
#define STATION_DEFAULT_ASSETS "assets"
#endif

namespace engine {

namespace {
// Live engines, oldest first; the last one is current.
std::vector<Engine*>& engines() {
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static std::vector<Engine*> list;
    return list;
}

// The newest engine and its scene, kept beside the list: every object
// reference and facade asks for them, many times a frame.
Engine* gCurrent = nullptr;
Scene* gCurrentScene = nullptr;

constexpr const char* kStoreFileName = "prefs.sqlite";
}  // namespace

// Members are destroyed in reverse order, so the order here matters: scenes holds references to
// scene and components and must come after both, and the scene goes before the routines, instances
// and store declared above it.
struct Engine::Impl {
    EngineSettings settings;
    std::string assetsRoot;
    Clock clock;
    InputState input;
    std::unique_ptr<KeyValueStore> store;
    InstanceScope instances;
    Routines routines;
    Scene scene;
    std::unique_ptr<ViewCheck> viewCheck = std::make_unique<MainCameraView>();
    ComponentRegistry components;
    SceneLoader scenes{scene, components};
    bool quitRequested = false;
    bool quitDelivered = false;
    bool drawsNothing = false;
    bool paused = false;

    struct Message {
        std::string object, method, argument;
    };
    // Guards messages, which postMessage fills. The delivering list is used outside the lock and
    // belongs to the frame alone.
    std::mutex messageMutex;
    std::vector<Message> messages;
    std::vector<Message> delivering;
    // Lets a frame without messages skip the mutex. It is written only with the mutex held, so it
    // stays in step with the list.
    std::atomic<bool> hasMessages{false};

    void deliverMessages() {
        {
            std::lock_guard lock(messageMutex);
            // Swapping keeps the lock short and leaves it free while handlers run. A handler may
            // therefore call postMessage itself; its message waits for the next frame.
            delivering.swap(messages);
            hasMessages = false;
        }
        for (const Message& m : delivering) {
            SceneObject* target = scene.find(m.object);
            if (!target) target = scene.find(m.object, true);
            if (!target) {
                Log::error("postMessage: no object named \"" + m.object + "\" for " + m.method + "(" + m.argument +
                           ")");
                continue;
            }
            // Caught for each message, so that one failing handler does not cost the others their
            // delivery.
            try {
                if (!target->sendMessage(m.method, m.argument))
                    Log::error("postMessage: nothing on \"" + m.object + "\" answers " + m.method);
            } catch (const std::exception& e) {
                Log::error("postMessage: " + m.method + " on \"" + m.object + "\" threw: " + e.what());
            } catch (...) {
                Log::error("postMessage: " + m.method + " on \"" + m.object + "\" threw an exception of unknown type");
            }
        }
        delivering.clear();
    }

    // Makes this engine's facts the ones the static facades read.
    void applyGlobals() const {
        // These values are shared by the whole process, so they are set when an engine is built
        // and again when an older engine becomes current.
        Resources::setRoot(assetsRoot);
        Device::setProfile(settings.device);
    }
};

Engine::Engine(EngineSettings settings) : impl_(std::make_unique<Impl>()) {
    Impl& d = *impl_;
    d.settings = std::move(settings);
    d.assetsRoot = d.settings.assetsRoot.empty() ? std::string(STATION_DEFAULT_ASSETS) : d.settings.assetsRoot;
    // Must come before the store path is worked out below, since Device::persistentDataPath()
    // draws on the profile set here.
    d.applyGlobals();
    Random::shared().seed(d.settings.seed);
    if (!d.settings.wallClock) d.settings.wallClock = WallClock::system();

    // A step of 0 or less would keep the fixed-step loop in frame() from ending. A refused value
    // leaves the clock's own default in place.
    if (std::isfinite(d.settings.fixedStep) && d.settings.fixedStep > 0.0f) {
        d.clock.fixedDeltaTime = d.settings.fixedStep;
    } else {
        Log::error("Engine: ignored fixed step " + std::to_string(d.settings.fixedStep) + "; using 0.02");
    }
    if (std::isfinite(d.settings.maximumStep) && d.settings.maximumStep > 0.0f) {
        d.clock.maximumDeltaTime = d.settings.maximumStep;
    } else {
        Log::error("Engine: ignored maximum step " + std::to_string(d.settings.maximumStep) + "; using 1/3");
    }

    std::string storePath = d.settings.storePath;
    if (storePath.empty()) storePath = (std::filesystem::path(Device::persistentDataPath()) / kStoreFileName).string();
    // Comes after the test for an empty path; the other way round, ":memory:" would be replaced by
    // the default file.
    if (storePath == ":memory:") storePath.clear();
    d.store = std::make_unique<KeyValueStore>(storePath);

    // The scale is relative to 160 dpi: a 320 dpi screen gives 2.
    d.input.setScreen(d.settings.device.screenWidth, d.settings.device.screenHeight, d.settings.device.dpi / 160.0f);
    registerEngineComponents(d.components);
    d.scene.setRoutines(&d.routines);
    // The engine becomes current only once its parts are ready. If an earlier step throws, the
    // destructor does not run, and the list holds no pointer to a dead engine.
    engines().push_back(this);
    gCurrent = this;
    gCurrentScene = &d.scene;
}

Engine::~Engine() {
    Impl& d = *impl_;
    // Components hear onDisable/onDestroy while this engine is still current.
    d.routines.clear();
    // The components' last calls may start routines again, hence the second clear after this one.
    d.scene.clear();
    d.routines.clear();
    d.scene.setRoutines(nullptr);
    // Then the run's instances, while this engine (and its store) is still current.
    d.instances.clear();
    auto& list = engines();
    // Has to be read before the erase. Engines may be destroyed in any order, and removing one
    // that is not the newest leaves the current engine and its globals alone.
    const bool wasCurrent = !list.empty() && list.back() == this;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    gCurrent = list.empty() ? nullptr : list.back();
    gCurrentScene = gCurrent ? &gCurrent->impl_->scene : nullptr;
    if (wasCurrent && gCurrent) gCurrent->impl_->applyGlobals();
}

Engine& Engine::current() {
    // Throws instead of giving null; callers that can run without an engine ask exists() first.
    if (!gCurrent)
        throw std::logic_error("engine::Engine::current: no Engine is running (construct an engine::Engine first)");
    return *gCurrent;
}

bool Engine::exists() { return gCurrent != nullptr; }

Scene* Engine::currentScene() { return gCurrentScene; }

Scene& Engine::scene() { return impl_->scene; }
bool Engine::drawsNothing() const { return impl_->drawsNothing; }
void Engine::setDrawsNothing(bool nothing) { impl_->drawsNothing = nothing; }
KeyValueStore& Engine::store() { return *impl_->store; }
Routines& Engine::routines() { return impl_->routines; }
Clock& Engine::clock() { return impl_->clock; }
InputState& Engine::input() { return impl_->input; }

ComponentRegistry& Engine::components() { return impl_->components; }
SceneLoader& Engine::scenes() { return impl_->scenes; }

const ViewCheck& Engine::viewCheck() const { return *impl_->viewCheck; }
void Engine::setViewCheck(std::unique_ptr<ViewCheck> check) {
    // Null brings back the main camera check, so viewCheck() has an object to return.
    impl_->viewCheck = check ? std::move(check) : std::make_unique<MainCameraView>();
}
InstanceScope& Engine::instances() { return impl_->instances; }

const WallClock& Engine::wallClock() const { return *impl_->settings.wallClock; }
void Engine::setWallClock(std::shared_ptr<const WallClock> clock) {
    impl_->settings.wallClock = clock ? std::move(clock) : WallClock::system();
}

void Engine::frame(float realSeconds) {
    Impl& d = *impl_;
    Clock& c = d.clock;
    if (!std::isfinite(realSeconds) || realSeconds < 0.0f) {
        Log::error("Engine: frame time " + std::to_string(realSeconds) + " is not a duration; counted as 0");
        realSeconds = 0.0f;
    }
    ++c.frameCount;
    c.unscaledDeltaTime = realSeconds;
    // The cap applies before the scale: a 2 second frame at time scale 0.5 and a cap of 1/3 moves
    // the game about 0.167 seconds, while the unscaled and real-time counts take the full 2.
    c.deltaTime = std::min(realSeconds, c.maximumDeltaTime) * c.timeScale;
    c.time += c.deltaTime;
    c.realtimeSinceStartup += realSeconds;

    d.scene.setTime(c.time);
    // 1. Input: this frame's input from the front end; then the components
    // made since the last frame join, and the answers the native part posted
    // are delivered.
    if (d.settings.inputSource) {
        d.input.beginFrame();
        d.settings.inputSource->poll(d.input);
    }
    d.scene.beginFrame();
    if (d.hasMessages) d.deliverMessages();

    // 2. Fixed steps: as many as fit in the scaled time.
    c.fixedAccumulator += c.deltaTime;
    c.inFixedStep = true;
    // With steps of 0.02, a frame of 0.05 runs two and carries 0.01 over to the next frame. The
    // small tolerance counts a step that rounding left just short.
    while (c.fixedAccumulator + 1e-7 >= c.fixedDeltaTime) {
        c.fixedAccumulator -= c.fixedDeltaTime;
        ++c.fixedStepCount;
        d.scene.fixedUpdate();
    }
    // A step taken through the tolerance can leave a tiny negative rest, which is dropped here.
    if (c.fixedAccumulator < 0.0) c.fixedAccumulator = 0.0;
    c.inFixedStep = false;

    // 3. Updates, 4. routines, 5. late updates.
    d.scene.update();
    d.routines.step();
    d.scene.lateUpdate();
    // 6. Deferred destroys.
    d.scene.endFrame(c.time);
    // 7. Present: the frame as it was left.
    if (d.settings.renderer) d.settings.renderer->present(d.scene);
}

// Only queues the message under the lock, so other threads may call it; the handler runs inside a
// later frame().
void Engine::postMessage(std::string objectName, std::string method, std::string argument) {
    std::lock_guard lock(impl_->messageMutex);
    impl_->messages.push_back(Impl::Message{std::move(objectName), std::move(method), std::move(argument)});
    impl_->hasMessages = true;
}

void Engine::pause(bool paused) {
    impl_->paused = paused;
    impl_->scene.broadcastPause(paused);
}

void Engine::quit() {
    if (impl_->quitDelivered) return;
    // Set before the broadcast, so a component that calls quit() from onQuit does not start a
    // second round.
    impl_->quitDelivered = true;
    impl_->scene.broadcastQuit();
}

bool Engine::quitRequested() const { return impl_->quitRequested; }
// Only raises a flag: frame() does not look at it, and components hear onQuit through quit().
void Engine::requestQuit() { impl_->quitRequested = true; }

}  // namespace engine
