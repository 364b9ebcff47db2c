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
#include "flow/SessionAdHost.h"
#include "flow/SessionProgressHost.h"
#include "platform/Settings.h"

namespace engine {
class ComponentRegistry;
class Engine;
class InputSource;
class Renderer;
class WallClock;
}  // namespace engine
namespace platform {
class DataFolder;
class NativePart;
}  // namespace platform

namespace PassengerOrvellan {

class AdNetwork;
class GameManager;
class GameConfigManager;
class TextManager;
class GameDataManager;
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
    std::function<void(engine::ComponentRegistry&)> addWidgetKinds;

    // The front end's backends (docs/architecture.md, "Backends"). The desktop
    // game passes its window's input and renderer and the desktop native part
    // writing its files; the headless runner passes none of the first two.
    std::shared_ptr<platform::NativePart> native;        // null: the desktop answers kept in memory, nothing written
    std::shared_ptr<const engine::WallClock> wallClock;  // null: the system clock
    std::shared_ptr<engine::InputSource> inputSource;    // null: no input
    std::shared_ptr<engine::Renderer> renderer;          // null: nothing shown
    std::shared_ptr<AdNetwork> adNetwork;                // null: our stand-in, as the settings' "ads" section says
};

class GameSession {
public:
    explicit GameSession(const SessionOptions& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    engine::Engine& engine() { return *engine_; }
    GameManager& gameManager() { return *gameManager_; }
    // What the session owns for the run, handed down by reference. The
    // settings are loaded once at the start (assets/settings.json, then the
    // data folder's settings.json over it) and are this run's alone.
    const platform::Settings& settings() const { return settings_; }
    GameConfigManager& config();
    TextManager& text();
    GameDataManager& progress();
    platform::NativePart& native() { return *native_; }

    void frame(float realSeconds);
    // The application going to the background (true) or coming back (false).
    void pause(bool paused);
    // Quits the way the game quits: every component hears it, the record is saved.
    void quit();
    bool quitted() const { return quitted_; }
    // What the start did about damaged stored settings (set aside, purchases
    // put back), for the front end to tell the player; empty when nothing.
    const std::string& storeNotice() const { return storeNotice_; }
    // The real path of the run's data folder (the front end keeps its caches there).
    const std::string& dataFolderPath() const;

private:
    // The content, the screens, the progress record and the scene's managers.
    void startGame(const SessionOptions& options, const std::string& assets);
    // Puts the lasting purchases back from the purchase history in the data
    // folder, after a damaged store was set aside.
    void restorePurchases(const std::string& data, const std::string& aside);
    // Takes the run apart: the engine, then the progress host and the native part.
    void end();

    platform::Settings settings_;  // outlives the native part, which reads it
    std::string storeNotice_;
    std::shared_ptr<platform::NativePart> native_;      // installed after the engine starts, removed after it ends
    std::unique_ptr<platform::DataFolder> dataFolder_;  // outlives the engine: the last save is written under its lock
    SessionProgressHost progressHost_;
    SessionAdHost adHost_;
    std::unique_ptr<TextTableTranslator> translator_;  // the screens' texts; outlives the engine's scene
    std::unique_ptr<engine::Engine> engine_;
    GameManager* gameManager_ = nullptr;
    bool quitted_ = false;
};

}  // namespace PassengerOrvellan
