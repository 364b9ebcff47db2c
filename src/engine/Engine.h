// The running engine: the scene, the clock, the input, the store, the routines, and the
// frame loop. One Engine is current at a time (tests make their own); the
// static facades (Time, KeyValueStore::current, createObject, ...) read it.
//
// One frame, in phases: input, fixed steps, updates, routines, late updates,
// deferred destroys, present (see frame()). The input source, the renderer
// and the wall clock are the front end's backends (EngineSettings).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Device.h"

namespace engine {

class Scene;
class KeyValueStore;
class Routines;
class InputState;
class ViewCheck;
class InstanceScope;
class ComponentRegistry;
class SceneLoader;
class WallClock;
class InputSource;
class Renderer;
struct Clock;

struct EngineSettings {
    std::string assetsRoot;       // empty: the built-in default assets folder
    std::string storePath;        // empty: "<persistent data folder>/prefs.sqlite"; ":memory:" keeps it in memory
    std::uint64_t seed = 0x5EED;  // the shared random source's seed
    float fixedStep = 0.02f;
    float maximumStep = 0.3333333f;
    DeviceProfile device;
    std::shared_ptr<const WallClock> wallClock;  // null: the system's clock (see WallClock.h)
    std::shared_ptr<InputSource> inputSource;    // null: no input (the state is left as it is)
    std::shared_ptr<Renderer> renderer;          // null: nothing shown
};

class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();
    // The running engine's scene, or null when no engine runs: one look, for
    // the lookups made many times a frame (a reference to an object).
    static Scene* currentScene();

    Scene& scene();
    KeyValueStore& store();
    Routines& routines();
    Clock& clock();
    // This frame's raw input, filled by the front end (see Input.h).
    InputState& input();

    // The component kinds scene files may name (the engine's own registered)
    // and the loader that builds scene and prefab files with them.
    ComponentRegistry& components();
    SceneLoader& scenes();

    // What isInView() asks (see ViewCheck.h): the main camera's rule unless
    // replaced; null puts that back.
    const ViewCheck& viewCheck() const;
    void setViewCheck(std::unique_ptr<ViewCheck> check);
    // Nothing draws this run's scene (the headless runner says so): work that
    // only places or shows what is drawn may skip itself. Off by default.
    bool drawsNothing() const;
    void setDrawsNothing(bool nothing);
    // The single instances made on first use during this run (see InstanceScope.h).
    InstanceScope& instances();
    // The calendar's time of this run (see WallClock.h); game time is clock().
    const WallClock& wallClock() const;
    void setWallClock(std::shared_ptr<const WallClock> clock);

    // Runs one frame that took realSeconds of real time (the headless runner
    // passes its fixed step, the desktop the measured frame time), phase by
    // phase: 1 input (the input source fills input(); the native part's posted
    // answers are delivered), 2 fixed steps, 3 updates, 4 routines, 5 late
    // updates, 6 deferred destroys, 7 present (the renderer shows the frame).
    void frame(float realSeconds);
    // Queues a call of method(argument) on the object of that name (see
    // SceneObject::sendMessage), delivered at the start of the next frame, as
    // the native part's answers are. Safe from any thread. A name that matches
    // no object, active or not, gives an error line.
    void postMessage(std::string objectName, std::string method, std::string argument = {});
    // Application notifications, broadcast to every live component.
    void pause(bool paused);
    void quit();
    bool quitRequested() const;
    void requestQuit();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
