// One run of the game: the engine with its data folder (resolved once and held
// by this run alone, platform/DataFolder) and assets, the content
// loaded (a damaged table stops the start with a ContentError naming the file),
// the screens built from assets/ui (a broken interface file stops it the
// same way: the game never starts half-built), and the station scene's managers. Both front ends drive a session frame
// by frame; the headless runner with a fixed step, the desktop with real time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Device.h"
#include "flow/SessionProgressHost.h"

namespace engine {
class Engine;
}
namespace platform {
class DataFolder;
}
namespace ui {
class WidgetKinds;
}

namespace PassengerOrvellan {

class GameManager;
class TextTableTranslator;

struct SessionOptions {
    std::string dataFolder;  // empty: the desktop convention ($XDG_DATA_HOME/station)
    std::string assetsRoot;  // empty: the shipped assets
    std::uint64_t seed = 1;
    float fixedStep = 0.02f;
    // The device's language for this run (a front end's --lang); none: the settings' or the machine's.
    std::optional<engine::SystemLanguage> systemLanguage;
    // Adds the screens' component kinds the interface files name (the front
    // ends pass AddScreenWidgetKinds; the screens stand above this layer).
    std::function<void(ui::WidgetKinds&)> addWidgetKinds;
};

class GameSession {
public:
    explicit GameSession(const SessionOptions& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    engine::Engine& engine() { return *engine_; }
    GameManager& gameManager() { return *gameManager_; }

    void frame(float realSeconds);
    // The application going to the background (true) or coming back (false).
    void pause(bool paused);
    // Quits the way the game quits: every component hears it, the record is saved.
    void quit();
    bool quitted() const { return quitted_; }

private:
    std::unique_ptr<platform::DataFolder> dataFolder_;  // outlives the engine: the last save is written under its lock
    SessionProgressHost progressHost_;
    std::unique_ptr<TextTableTranslator> translator_;  // the screens' texts; outlives the engine's scene
    std::unique_ptr<engine::Engine> engine_;
    GameManager* gameManager_ = nullptr;
    bool quitted_ = false;
};

}  // namespace PassengerOrvellan
