#include "flow/GameSession.h"

#include <filesystem>

#include "content/ContentError.h"
#include "content/ContentWidgetKinds.h"
#include "content/GameConfigManager.h"
#include "content/TextManager.h"
#include "content/TextTableTranslator.h"
#include "content/UiNames.h"
#include "engine/AudioSource.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "flow/DeviceSettings.h"
#include "flow/GameManager.h"
#include "flow/PurchaseConfig.h"
#include "flow/ServerReports.h"
#include "flow/TimeManager.h"
#include "platform/DataFolder.h"
#include "platform/DesktopNative.h"
#include "platform/HttpClient.h"
#include "platform/NativeCallbacks.h"
#include "platform/NativePart.h"
#include "platform/Settings.h"
#include "progress/GameDataManager.h"
#include "progress/LastingPurchases.h"
#include "services/AdManager.h"
#include "services/NetworkUtil.h"
#include "services/StandInAdNetwork.h"
#include "ui/UiLoader.h"
#include "ui/UserInterface.h"
#include "ui/WidgetComponents.h"

namespace PassengerOrvellan {

GameSession::GameSession(const SessionOptions& options) {
    // The settings decide the device profile, so they are read before the engine starts.
    const std::string assets = options.assetsRoot.empty() ? std::string(STATION_DEFAULT_ASSETS) : options.assetsRoot;
    // The data folder is resolved and locked before anything reads or writes
    // in it; a folder in use or unusable stops the start (DataFolderError).
    dataFolder_ = std::make_unique<platform::DataFolder>(
        options.dataFolder.empty() ? engine::Device::defaultDataFolder("station") : options.dataFolder);
    const std::string data = dataFolder_->path();
    settings_ = platform::Settings::load((std::filesystem::path(assets) / "settings.json").string(),
                                         (std::filesystem::path(data) / "settings.json").string());

    engine::EngineSettings settings;
    settings.assetsRoot = assets;
    settings.seed = options.seed;
    settings.fixedStep = options.fixedStep;
    settings.device = deviceProfileFrom(settings_);
    settings.device.persistentDataPath = data;
    settings.wallClock = options.wallClock;
    settings.inputSource = options.inputSource;
    settings.renderer = options.renderer;
    if (options.systemLanguage) settings.device.systemLanguage = *options.systemLanguage;
    try {
        engine_ = std::make_unique<engine::Engine>(settings);
    } catch (const engine::StoreError& e) {
        // Stored settings held by another program stop the start as a held folder does.
        throw platform::DataFolderError(e.what());
    }
    if (const std::string& aside = engine_->store().setAsidePath(); !aside.empty()) restorePurchases(data, aside);
    // The native part is the front end's choice; without one, the game's
    // calls are answered as on a desktop, and nothing is written. It and its
    // callbacks into the game read this run's settings.
    native_ = options.native ? options.native
                             : std::make_shared<platform::DesktopNativePart>(platform::NativeStorage::Memory);
    native_->install(settings_);
    platform::NativeCallbacks::useSettings(&settings_);
    // A start that fails leaves nothing of the run behind: no native part
    // reading settings that are gone, no progress host that is gone.
    try {
        startGame(options, assets);
    } catch (...) {
        end();
        throw;
    }
}

void GameSession::restorePurchases(const std::string& data, const std::string& aside) {
    // The damaged store held the purchase flags; the purchase history still
    // lists every product bought, so what lasts is put back at once.
    storeNotice_ = "the stored settings were damaged; they are kept as " + aside + " and a fresh store is made; ";
    const auto bought = platform::DesktopNative::purchaseHistoryIn(data);
    if (!bought) {
        storeNotice_ += "the purchase history cannot be read, so no purchase is put back";
    } else {
        std::string restored;
        for (const IntSetting* flag : RestoreLastingPurchases(*bought))
            restored += (restored.empty() ? "" : ", ") + std::string(flag->key);
        storeNotice_ += restored.empty() ? std::string("the purchase history lists no lasting purchase")
                                         : "put back from the purchase history: " + restored;
    }
    engine::Log::error("Stored settings: " + storeNotice_);
}

void GameSession::startGame(const SessionOptions& options, const std::string& assets) {
    // Content first: a damaged table stops the start here, before any scene
    // object exists.
    TextManager::instance();
    GameConfigManager::instance();
    // The screens and popups, all or nothing. A content set without an
    // interface folder (a tool's trimmed tables) runs without screens.
    translator_ = std::make_unique<TextTableTranslator>();
    ui::UserInterface::get().setTranslator(translator_.get());
    if (const auto screens = std::filesystem::path(assets) / "ui"; std::filesystem::is_directory(screens)) {
        // The interface files name their kinds in the engine's one registry, beside the scene's.
        engine::ComponentRegistry& kinds = engine_->components();
        ui::registerWidgetComponents(kinds);
        AddContentWidgetKinds(kinds);
        if (options.addWidgetKinds) options.addWidgetKinds(kinds);
        const ui::UiLoadResult built = ui::UiLoader(kinds).loadDirectory(screens);
        if (!built.ok()) {
            std::string problems;
            for (const auto& e : built.errors) problems += "\n  " + e;
            throw ContentError(screens.string(), "the interface files were refused:" + problems);
        }
        // The game opens on the main screen, so "Back" from the first screen shown returns to it.
        if (auto* graph = ui::UserInterface::get().findGraph(UiNames::Graph::Transport);
            graph && graph->node(UiNames::Graph::MainMenu))
            graph->goTo(UiNames::Graph::MainMenu);
    }
    // Then the progress record, which reaches the ads and popups through the session.
    GameDataManager::instance().SetHost(&progressHost_);

    auto& game = engine::createObject("GameManager");
    auto& music = game.addComponent<engine::AudioSource>();
    music.clip = "StationMusic";  // assets/sounds/StationMusic.wav
    music.loop = true;
    music.playOnAwake = true;
    music.play();  // the object is awake already
    game.addComponent<TimeManager>();
    gameManager_ = &game.addComponent<GameManager>();

    auto& ads = engine::createObject(platform::NativeCallbacks::receiverName());
    auto& adManager = ads.addComponent<AdManager>();
    adManager.setHost(&adHost_);
    adManager.setNetwork(
        options.adNetwork ? options.adNetwork : std::make_shared<StandInAdNetwork>(StandInAdSettings::from(settings_)),
        settings_.getString("ads.appKey", ""));
    // The shop's purchases, on the object the store answers: orders paid
    // before the game last stopped are granted here.
    ads.addComponent<PurchaseConfig>();
    auto& pump = engine::createObject(std::string(platform::NativeMessagePump::kObjectName));
    pump.setDontDestroyOnLoad(true);
    pump.addComponent<platform::NativeMessagePump>();

    // The statistics server, when the settings name one: its client is
    // advanced once a frame by its pump, and the report component sends
    // through it. The loading screen's first request, the ad configuration,
    // goes out now (the game manager sends the start report on its first frame).
    auto& network = NetworkUtil::Instance();
    if (auto server = ServerSettings::from(settings_)) {
        auto client = std::make_shared<platform::HttpClient>(server->httpOptions());
        auto& pump = engine::createObject(std::string(platform::HttpPump::kObjectName));
        pump.setDontDestroyOnLoad(true);
        pump.addComponent<platform::HttpPump>().use(client);
        network.setChannel(std::make_shared<ServerReports>(*server, client));
    }
    network.PostAdConfig();

    // Loading is done when the loading screens say so (screens/LoadView), once the station stands.
}

const std::string& GameSession::dataFolderPath() const { return dataFolder_->path(); }

GameSession::~GameSession() { end(); }

void GameSession::end() {
    engine_.reset();
    if (GameDataManager::created()) GameDataManager::instance().SetHost(nullptr);
    native_->uninstall();
    platform::NativeCallbacks::useSettings(nullptr);
}

GameConfigManager& GameSession::config() { return GameConfigManager::instance(); }
TextManager& GameSession::text() { return TextManager::instance(); }
GameDataManager& GameSession::progress() { return GameDataManager::instance(); }

void GameSession::frame(float realSeconds) { engine_->frame(realSeconds); }

void GameSession::pause(bool paused) { engine_->pause(paused); }

void GameSession::quit() {
    if (quitted_) return;
    quitted_ = true;
    engine_->quit();
}

}  // namespace PassengerOrvellan
