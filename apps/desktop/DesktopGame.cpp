#include "DesktopGame.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "BandedFill.h"
#include "BonusCoinsPainter.h"
#include "DesktopWindow.h"
#include "DevOverlay.h"
#include "EffectsPainter.h"
#include "FontSet.h"
#include "HelperThread.h"
#include "MixerSoundPlayer.h"
#include "Palette.h"
#include "QuitSignal.h"
#include "SdlInput.h"
#include "StationPainter.h"
#include "StorePrompt.h"
#include "TapTargets.h"
#include "UiPainter.h"
#include "UiRaster.h"
#include "camera/CameraRig.h"
#include "content/TextManager.h"
#include "content/UiNames.h"
#include "economy/Config.h"
#include "economy/Global.h"
#include "effects/EffectsManager.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "flow/GameManager.h"
#include "flow/GameSession.h"
#include "platform/DesktopNative.h"
#include "progress/GameDataManager.h"
#include "screens/LoadView.h"
#include "screens/MainMenuView.h"
#include "screens/Popup_Vip.h"
#include "screens/Popup_shop.h"
#include "screens/ScreenEvents.h"
#include "screens/ScreenWidgetKinds.h"
#include "screens/ShopTabs.h"
#include "screens/VipAward.h"
#include "station/BuildingCom.h"
#include "station/CourierCar.h"
#include "station/InitialSpawnPoint.h"
#include "station/InterBonus.h"
#include "station/StationScene.h"
#include "station/VendingMachine.h"
#include "station/VipCarPath.h"
#include "station/VipTuHao.h"
#include "ui/Canvas.h"
#include "ui/PopupQueue.h"
#include "ui/SoundManager.h"
#include "ui/UserInterface.h"

namespace desktop {

using PassengerOrvellan::GameDataManager;
using PassengerOrvellan::Global;

namespace {

using Clock = std::chrono::steady_clock;

float msSince(Clock::time_point t) { return std::chrono::duration<float, std::milli>(Clock::now() - t).count(); }

// The milliseconds since t, and t moved to now: one phase after another.
float lap(Clock::time_point& t) {
    const auto now = Clock::now();
    const float ms = std::chrono::duration<float, std::milli>(now - t).count();
    t = now;
    return ms;
}

// The floor between the station's patches.
constexpr SDL_Color kFloor{0xE4, 0xDF, 0xD3, 0xFF};

// A smoothed figure for the overlay: moves a tenth of the way each frame.
void smooth(float& into, float value) { into = into == 0 ? value : into + (value - into) * 0.1f; }

std::string_view currentTableCode() {
    const std::string& resource = PassengerOrvellan::TextManager::instance().resourceName();
    return std::string_view(resource).substr(resource.find('_') + 1);
}
std::string tableCode() { return std::string(currentTableCode()); }

}  // namespace

struct DesktopGame::Impl {
    // The desktop game's renderer: the frame's last phase draws the picture.
    struct WindowRenderer final : engine::Renderer {
        explicit WindowRenderer(Impl& game) : game(game) {}
        void present(const engine::Scene&) override { game.present(); }
        Impl& game;
    };

    DesktopOptions options;
    std::unique_ptr<PassengerOrvellan::GameSession> session;
    std::unique_ptr<DesktopWindow> window;
    FontSet fonts;
    DevFigures figures;
    StationPainter painter;
    BandedFill fill;
    // The drawn frame's second thread, where there is a second core.
    std::unique_ptr<HelperThread> helper = HelperThread::worthIt() ? std::make_unique<HelperThread>() : nullptr;
    bool useHelper = true;
    HelperThread* drawingHelper() const { return ownFill && useHelper ? helper.get() : nullptr; }
    bool ownFill = false;          // the station is filled on our side (the renderer is SDL's software one)
    bool ownInterfaceFill = true;  // and, with it, Dear ImGui's triangles over it (UiRaster)
    UiRaster uiRaster;
    std::uint32_t* picture = nullptr;  // the station's filled picture, still locked, this frame
    int picturePitch = 0;
    std::unique_ptr<UiPainter> uiPainter;
    std::unique_ptr<MixerSoundPlayer> sound;         // the game's one sound player
    std::unique_ptr<EffectsPainter> effectsPainter;  // the effects layer's live effects
    BonusCoinsPainter bonusCoins;                    // the couriers' and vending machines' coins
    StorePrompt storePrompt;                         // the desktop store asks the player to pay
    bool screenOpened = false;
    std::shared_ptr<SdlInput> sdlInput = std::make_shared<SdlInput>();
    bool shown = true;  // this frame is drawn (not while minimised)
    bool overlay = false;
    bool minimised = false;
    bool imguiReady = false;
    bool sdlFontTexture = false;  // SDL's texture of the font atlas is made (useSdlFontTexture)
    float drawnMs = 0;
    std::unique_ptr<TapTargets> tapTargets;  // --where
    bool shotAsked = false;                  // F12 with --shots: the next drawn picture is written
    int shotsWritten = 0;

    explicit Impl(const DesktopOptions& o) : options(o), overlay(o.overlay) {}

    ~Impl() {
        // The run ends after the player: it must not hear of the music stopping.
        if (session && sound) ui::SoundManager::instance().setPlayer(nullptr);
        if (imguiReady) {
            ImGui_ImplSDLRenderer_Shutdown();
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext();
        }
    }

    // Where the start's time went, told once the first picture is drawn.
    Clock::time_point started = Clock::now();
    std::string startSteps;
    float lastStep = 0;
    void startStep(const char* what) {
        const float now = msSince(started);
        char step[64];
        std::snprintf(step, sizeof step, "%s%s %.0f", startSteps.empty() ? "" : ", ", what, now - lastStep);
        startSteps += step;
        lastStep = now;
    }
    void start() {
        PassengerOrvellan::SessionOptions s;
        s.dataFolder = options.dataFolder;
        s.assetsRoot = options.assetsRoot;
        s.seed = options.seed;
        s.systemLanguage = options.language;
        s.addWidgetKinds = PassengerOrvellan::AddScreenWidgetKinds;
        // The desktop game's native part writes analytics and purchases in the data folder.
        s.native = std::make_shared<platform::DesktopNativePart>(platform::NativeStorage::Files);
        s.inputSource = sdlInput;
        s.renderer = std::make_shared<WindowRenderer>(*this);
        session = std::make_unique<PassengerOrvellan::GameSession>(s);
        startStep("session");
        storePrompt.install();
        if (!session->storeNotice().empty()) std::cerr << "station-desktop: " << session->storeNotice() << "\n";
        // A screen opened for a look (--screen) is seen as a player past the
        // tutorial sees it; the tutorial's own view as a new player sees it.
        auto& record = PassengerOrvellan::GameDataManager::instance().Domain();
        const bool lookAtScreen = !options.screen.empty() && options.screen != kGuideScreen;
        if ((options.pastTutorial || lookAtScreen) && record.guideStepId != -2) {
            record.guideStepId = -2;
            engine::Log::info("desktop: the tutorial counts as done for this run");
        }
        if (options.unlockAll) PassengerOrvellan::unlockWholeStation();
        // The visitors and the vending machines come with the facilities that
        // bring them: a look at them opens those first.
        if (options.screen == kVipVisitorsScreen || options.screen == kDeliveriesScreen) {
            const std::array<int, 2> brought =
                options.screen == kVipVisitorsScreen ? std::array{4, 11} : std::array{3, 5};
            for (int facility : brought) PassengerOrvellan::GameDataManager::instance().UnlockFacilityById(facility);
        }
        sound = std::make_unique<MixerSoundPlayer>(std::filesystem::path(engine::Resources::root()) / "sounds");
        ui::SoundManager::instance().setPlayer(sound.get());
        // The first scene's loading screen brings the station in.
        PassengerOrvellan::LoadView::OpenFirstScene(session->engine());
        startStep("sound and scene");

        WindowSettings w;
        w.width = options.width;
        w.height = options.height;
        w.software = !options.screenshot.empty();
        window = std::make_unique<DesktopWindow>(w);
        startStep("window");
        ownFill = window->softwareRenderer();
        ownInterfaceFill = !options.sdlInterface;

        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // nothing of the overlay is stored between runs
        ImGui::StyleColorsDark();
        ImGui_ImplSDL2_InitForSDLRenderer(window->window());
        ImGui_ImplSDLRenderer_Init(window->renderer());
        imguiReady = true;
        rebuildFonts();
        startStep("fonts");
        uiPainter = std::make_unique<UiPainter>(fonts);
        uiPainter->attach();
        effectsPainter = std::make_unique<EffectsPainter>(fonts);
        auto& interface = ui::UserInterface::get();
        interface.setReadsEngineInput(true);
        if (!options.whereFile.empty()) tapTargets = std::make_unique<TapTargets>(options.whereFile);
    }

    float pictureScale() const {
        int w = 0, h = 0;
        window->pixelSize(w, h);
        return static_cast<float>(h) / 720.0f;
    }

    // The atlas, kept in the data folder between runs, unless SDL is to draw
    // the interface: SDL's texture of it is made from the fonts themselves.
    void rebuildFonts(bool kept = true) {
        std::string error;
        const std::string cache = kept && ownInterfaceFill ? session->dataFolderPath() : std::string();
        if (!fonts.build(tableCode(), pictureScale(), error, cache)) engine::Log::error("desktop: " + error);
        // Our fill reads the atlas's alpha; SDL's texture of it (four bytes a
        // texel, and ImGui's RGBA copy it is made from) is made only once SDL
        // draws the interface.
        ImGui_ImplSDLRenderer_DestroyFontsTexture();
        sdlFontTexture = false;
        ImGuiIO& io = ImGui::GetIO();
        unsigned char* atlas = nullptr;
        int atlasWidth = 0, atlasHeight = 0;
        io.Fonts->GetTexDataAsAlpha8(&atlas, &atlasWidth, &atlasHeight);
        uiRaster.setAtlas(atlas, atlasWidth, atlasHeight, io.Fonts->TexID, io.Fonts->TexUvWhitePixel);
        io.Fonts->ClearTexData();  // copied; built again from the fonts should SDL's texture be wanted
        figures.glyphs = fonts.glyphs;
    }

    // SDL's texture of the font atlas, made the first time SDL draws the
    // interface; commands already recorded for this frame are pointed at it.
    void useSdlFontTexture(ImDrawData* data) {
        if (sdlFontTexture) return;
        if (fonts.fromCache) rebuildFonts(false);  // the same atlas, from the fonts, which SDL's texture is made from
        const ImTextureID before = ImGui::GetIO().Fonts->TexID;
        ImGui_ImplSDLRenderer_CreateFontsTexture();
        sdlFontTexture = true;
        const ImTextureID now = ImGui::GetIO().Fonts->TexID;
        uiRaster.setAtlasId(now);
        if (!data) return;
        for (int n = 0; n < data->CmdListsCount; ++n)
            for (ImDrawCmd& cmd : data->CmdLists[n]->CmdBuffer)
                if (cmd.TextureId == before) cmd.TextureId = now;
    }

    // The window's events of this frame; false when the player closed the
    // window or an interrupt asked the game to quit. What the game reads
    // waits in the input source for the frame's input phase.
    bool pumpEvents() {
        if (quitSignalled()) return false;
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window->window(), &ww, &wh);
        window->pixelSize(pw, ph);
        sdlInput->setSizes(ww, wh, pw, ph);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            ImGui_ImplSDL2_ProcessEvent(&e);
            // While the store asks, the pointer is the store window's alone.
            const bool pointer = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
                                 e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEWHEEL || e.type == SDL_FINGERDOWN ||
                                 e.type == SDL_FINGERUP || e.type == SDL_FINGERMOTION;
            if (!(pointer && storePrompt.open())) sdlInput->queue(e);
            if (e.type == SDL_QUIT) return false;
            if (e.type == SDL_KEYDOWN && e.key.repeat == 0 && e.key.keysym.sym == SDLK_F1) overlay = !overlay;
            if (e.type == SDL_KEYDOWN && e.key.repeat == 0 && e.key.keysym.sym == SDLK_F12 &&
                !options.shotsFolder.empty())
                shotAsked = true;
            if (e.type == SDL_WINDOWEVENT) {
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                        if (!minimised) session->pause(true);  // the game goes to the background: saved
                        minimised = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        if (minimised) session->pause(false);
                        minimised = false;
                        break;
                    default:
                        break;
                }
            }
        }
        return true;
    }

    void draw() {
        SDL_Renderer* r = window->renderer();
        int w = 0, h = 0;
        window->pixelSize(w, h);
        if (std::fabs(static_cast<float>(h) / 720.0f - fonts.scale) > 0.05f || fonts.code != currentTableCode())
            rebuildFonts();
        figures.pixelWidth = w;
        figures.pixelHeight = h;

        engine::Screen::setSize(w, h);
        DrawPhases& phases = figures.phases;
        const DrawPhases lastFrame = phases;  // what the overlay shows: this frame's are known only once it is drawn
        phases = {};
        auto t = Clock::now();
        const engine::Camera* camera = engine::Camera::main();
        painter.tessellate(camera, w, h, drawingHelper());
        figures.shapes = painter.figures().shapes;
        figures.triangles = painter.figures().triangles;
        figures.worked = painter.figures().worked;
        phases.tessellate = lap(t);
        drawStation(w, h, t);

        if (!ownInterfaceFill) useSdlFontTexture(nullptr);
        ImGui_ImplSDL2_NewFrame();
        ImGuiIO& io = ImGui::GetIO();
        // The picture is drawn in pixels; the mouse arrives in window points.
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window->window(), &ww, &wh);
        if (ww > 0 && wh > 0) {
            io.DisplayFramebufferScale = ImVec2(1, 1);
            io.MousePos = ImVec2(io.MousePos.x * w / ww, io.MousePos.y * h / wh);
            io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
        }
        ImGui::NewFrame();

        if (overlay && camera)
            drawLogicGraph(*ImGui::GetBackgroundDrawList(), *camera, static_cast<float>(w), static_cast<float>(h));
        const auto screensStart = Clock::now();
        bonusCoins.draw(*ImGui::GetBackgroundDrawList(), static_cast<float>(w), static_cast<float>(h),
                        engine::Time::time());
        effectsPainter->drawWorld(*ImGui::GetBackgroundDrawList(), static_cast<float>(w), static_cast<float>(h));
        uiPainter->draw(*ImGui::GetBackgroundDrawList(), static_cast<float>(w), static_cast<float>(h));
        effectsPainter->drawInterface(*ImGui::GetBackgroundDrawList(), static_cast<float>(w), static_cast<float>(h));
        storePrompt.draw(static_cast<float>(w), static_cast<float>(h), fonts.scale);
        phases.screens = msSince(screensStart);
        phases.screenItems = uiPainter->itemsDrawn();
        if (overlay) {
            DevFigures shown = figures;
            shown.phases = lastFrame;
            drawDevOverlay(shown);
        }

        ImGui::Render();
        ImDrawData& data = *ImGui::GetDrawData();
        if (picture) {
            // Our fill draws the interface into the station's picture before it
            // is shown, unless the interface uses what it cannot draw.
            const bool ours = ownInterfaceFill && uiRaster.canDraw(data);
            if (ours) uiRaster.draw(data, picture, w, h, picturePitch, drawingHelper());
            phases.ownInterface = ours;
            phases.interface = lap(t);
            showStation(t);
            if (ours) return;
        }
        useSdlFontTexture(&data);
        ImGui_ImplSDLRenderer_RenderDrawData(&data);
        SDL_RenderFlush(r);  // the renderer batches its work: make it draw now, so drawing is timed honestly
        phases.interface += lap(t);
    }

    // The filled picture copied to the output; should that fail, SDL's
    // renderer draws the station from the next frame on.
    void showStation(Clock::time_point& t) {
        std::string error;
        picture = nullptr;
        if (window->showPicture(error)) {
            SDL_RenderFlush(window->renderer());  // copied now, so timed apart from the interface
            figures.phases.upload = lap(t);
            return;
        }
        engine::Log::error("desktop: " + error + "; SDL's renderer fills the station from now on");
        ownFill = false;
    }

    // The station over the whole picture: with SDL's software renderer filled
    // on our side straight into a streaming texture (left locked in picture,
    // for the interface to be drawn over it before it is shown); else by
    // SDL's renderer. Should our way fail, SDL's takes over for the rest of
    // the run.
    void drawStation(int w, int h, Clock::time_point& t) {
        DrawPhases& phases = figures.phases;
        picture = nullptr;
        if (ownFill && w > 0 && h > 0) {  // (a window shrunk to nothing has no picture to fill)
            std::string error;
            if ((picture = window->lockPicture(w, h, picturePitch, error))) {
                fill.draw(painter, picture, w, h, picturePitch, kFloor, drawingHelper());
                figures.redrawn = fill.redrawn();
                phases.fill = lap(t);
                phases.ownFill = true;
                return;
            }
            engine::Log::error("desktop: " + error + "; SDL's renderer fills the station from now on");
            ownFill = false;
        }
        SDL_Renderer* r = window->renderer();
        SDL_SetRenderDrawColor(r, kFloor.r, kFloor.g, kFloor.b, kFloor.a);
        SDL_RenderClear(r);
        painter.submit(r);
        SDL_RenderFlush(r);
        phases.fill = lap(t);
    }

    void presentPicture() {
        const auto start = Clock::now();
        SDL_RenderPresent(window->renderer());
        figures.phases.present = msSince(start);
    }

    // One game frame, its picture drawn in the frame's last phase when shown;
    // both timed for the overlay.
    void playFrame(float seconds, bool show) {
        const auto start = Clock::now();
        shown = show;
        drawnMs = 0;
        session->frame(seconds);
        // --screen: once the loading screens are through
        if (!options.screen.empty() && !screenOpened && session->gameManager().isLoadDone) {
            screenOpened = true;
            openScreen();
        }
        if (screenOpened && options.screen == kVipVisitorsScreen) hurryVisitors();
        smooth(figures.gameMs, msSince(start) - drawnMs);
        if (show) smooth(figures.drawMs, drawnMs);
    }

    // --screen NAME:ID: the station's facility (or, for the building screen,
    // hall) of that id, as a tap on it would send; none without an id.
    engine::SceneObject* screenSource() const {
        if (options.screenId < 0) return nullptr;
        const bool hall = options.screen == "LvUpBuildingView";
        for (engine::SceneObject* root : session->engine().scene().roots())
            for (auto* com : root->getComponentsInChildren<PassengerOrvellan::BaseCom>(true))
                if (com->ConfigID == options.screenId &&
                    (hall == (dynamic_cast<PassengerOrvellan::BuildingCom*>(com) != nullptr)))
                    return &com->sceneObject();
        engine::Log::error("desktop: --screen " + options.screen + ":" + std::to_string(options.screenId) +
                           ": the station has no such " + (hall ? "hall" : "facility"));
        return nullptr;
    }

    // --screen: the screen's event, or the popup shown by its name; the
    // time-limited popup needs a running task, so one is started for it.
    void openScreen() {
        if (options.screen == kGuideScreen) {  // the tutorial's finger on the bus hall's price button
            auto& record = GameDataManager::instance().Domain();
            if (record.guideStepId < 0) return;  // a finished tutorial never comes back
            record.guideStepId = 12;
            options.screenId = 1;
            ui::UserInterface::get().events().send(PassengerOrvellan::UiNames::Event::GoToLvUpFacility, screenSource());
            return;
        }
        if (options.screen == kBoomAwardScreen) {  // an award's coins flying to the top bar
            PassengerOrvellan::EffectsManager::instance().SpawnBoomAward(PassengerOrvellan::BoomAwardType::Money);
            return;
        }
        if (options.screen == kVipVisitorsScreen) {
            bringVisitors();
            return;
        }
        if (options.screen == kDeliveriesScreen) {
            bringDeliveries();
            return;
        }
        const std::string_view popup = PassengerOrvellan::OpeningPopup(options.screen);
        if (popup.empty()) {
            const std::string_view event = PassengerOrvellan::OpeningEvent(options.screen);
            engine::SceneObject* source = screenSource();
            // The management screen picks its tab from an event with a source, as its tab buttons send it.
            if (!source && options.screen.starts_with("Management"))
                if (ui::Canvas* canvas = ui::UserInterface::get().findCanvas(PassengerOrvellan::UiNames::Popup::Canvas))
                    source = &canvas->sceneObject();
            ui::UserInterface::get().events().send(event, source);
            return;
        }
        auto& progress = GameDataManager::instance();
        if (popup == PassengerOrvellan::UiNames::Popup::TimeLimited && progress.Domain().timeLimited.id == 0)
            progress.StartTimeLimitedTask();
        if (popup == PassengerOrvellan::UiNames::Popup::Shop) {  // the shop at its tab, as the offer column opens it
            if (auto* shop = PassengerOrvellan::Popup_shop::Find()) {
                shop->Topclicked2(options.screenTab.empty() ? PassengerOrvellan::ShopTabs::kFirst : options.screenTab);
                return;
            }
        }
        ui::PopupQueue::canvas(PassengerOrvellan::UiNames::Popup::Canvas).Show(popup);
        if (popup == PassengerOrvellan::UiNames::Popup::Vip) openVipPopup();
        // The interstitial's bonus popup with what a vending machine would pay now.
        if (popup == PassengerOrvellan::UiNames::Popup::Inter)
            ui::UserInterface::get().messages().send(PassengerOrvellan::InterBonusShown{
                PassengerOrvellan::Global::GetOfflineMoney(PassengerOrvellan::VendingMachine::kBonusSecondsMin)});
    }

    static constexpr float kDeliveriesZoom = 95.0f;
    static constexpr glm::vec3 kDeliveriesLook{25.0f, 0.0f, -22.0f};

    // --screen Deliveries: the courier vans come at once, one for each stop,
    // and the vending machines are ready; the camera nearer, over the
    // concourse and the road.
    void bringDeliveries() const {
        if (engine::Camera* camera = engine::Camera::main())
            if (auto* rig = camera->sceneObject().getComponent<PassengerOrvellan::CameraRig>()) {
                rig->SetZoom(kDeliveriesZoom);
                rig->PanTo(kDeliveriesLook);
            }
        for (engine::SceneObject* root : session->engine().scene().roots()) {
            for (auto* courier : root->getComponentsInChildren<PassengerOrvellan::CourierCar>(true))
                if (auto* vans = courier->spawnPoint.get()) {
                    vans->spawnInterval = 2.0f;
                    vans->spawnTimer = 2.0f;
                }
            for (auto* machine : root->getComponentsInChildren<PassengerOrvellan::VendingMachine>(true))
                machine->_timer = PassengerOrvellan::Config::Vending_Interval;
        }
    }

    static constexpr float kVisitorsZoom = 150.0f;
    static constexpr glm::vec3 kVisitorsLook{90.0f, 0.0f, 10.0f};

    // Popup_Vip[:TYPE] (0 the VIP car, 1 the bus, 2 the cashier speed-up, 3 the
    // rich visitor): the amount the main screen would offer with it.
    void openVipPopup() const {
        using PassengerOrvellan::VipType;
        ui::View* view = ui::UserInterface::get().views().find(PassengerOrvellan::UiNames::View::Popup,
                                                               PassengerOrvellan::UiNames::Popup::Vip);
        auto* popup = view ? view->sceneObject().getComponent<PassengerOrvellan::Popup_Vip>() : nullptr;
        if (!popup) return;
        if (options.screenId > 3)
            engine::Log::error("desktop: --screen Popup_Vip:" + std::to_string(options.screenId) +
                               ": the type is 0 to 3; the VIP car's popup is shown");
        const auto type = static_cast<VipType>(options.screenId >= 0 && options.screenId <= 3 ? options.screenId : 0);
        PassengerOrvellan::BigInteger amount;
        if (type == VipType::Bus)
            amount = PassengerOrvellan::BigInteger(
                PassengerOrvellan::MainMenuView::BusAmount(PassengerOrvellan::Global::PersonPerMinute()));
        else if (type == VipType::CashSpeed)
            amount = PassengerOrvellan::BigInteger(PassengerOrvellan::MainMenuView::kCashSpeedSeconds);
        else
            amount = PassengerOrvellan::Global::GetOfflineMoney(PassengerOrvellan::VipAward::kHighFrom);
        popup->Init(type, amount);
    }

    // --screen VipVisitors: both visitors come at once (as soon as a video is
    // ready), the camera nearer, at the VIP car's stop; a cashier speed-up of
    // 120 s is granted as the reward popup grants it (the main screen's ad
    // offer comes on its own after 60 s).
    void bringVisitors() const {
        ui::UserInterface::get().messages().send(PassengerOrvellan::VipReward{
            PassengerOrvellan::VipType::CashSpeed,
            PassengerOrvellan::BigInteger(PassengerOrvellan::MainMenuView::kCashSpeedSeconds)});
        if (engine::Camera* camera = engine::Camera::main())
            if (auto* rig = camera->sceneObject().getComponent<PassengerOrvellan::CameraRig>()) {
                rig->SetZoom(kVisitorsZoom);
                rig->PanTo(kVisitorsLook);
            }
    }

    // The visitors come with the facilities the look opened, and start timing
    // once those show them: each comes as soon as it times, and a video is ready.
    void hurryVisitors() const {
        const auto hurry = [](PassengerOrvellan::VipVisitor& visitor) {
            if (visitor._isTiming) visitor._timer = std::max(visitor._timer, visitor._intervalTime);
        };
        for (engine::SceneObject* root : session->engine().scene().roots()) {
            for (auto* car : root->getComponentsInChildren<PassengerOrvellan::VipCarPath>()) hurry(*car);
            for (auto* rich : root->getComponentsInChildren<PassengerOrvellan::VipTuHao>()) hurry(*rich);
        }
    }

    // The renderer's call, in the frame's last phase.
    void present() {
        if (!shown || !window) return;
        const auto start = Clock::now();
        draw();
        drawnMs = msSince(start);
        if (!startSteps.empty()) {  // the first picture
            startStep("first frame");
            engine::Log::info("desktop: the first picture drawn " + std::to_string(std::lround(msSince(started))) +
                              " ms after the start (" + startSteps + " ms)");
            startSteps.clear();
        }
        if (shotAsked) writeShot();
    }

    // The picture just drawn, as the next DIR/shot-NNN.png of --shots.
    void writeShot() {
        shotAsked = false;
        char name[32];
        std::snprintf(name, sizeof name, "shot-%03d.png", ++shotsWritten);
        const std::string file = options.shotsFolder + "/" + name;
        std::string error;
        if (window->writePng(file, error))
            engine::Log::info("desktop: wrote " + file);
        else
            engine::Log::error("desktop: " + error);
    }

    // Window points per picture pixel, for what is written in window terms.
    void pointsPerPixel(float& x, float& y) const {
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window->window(), &ww, &wh);
        window->pixelSize(pw, ph);
        x = pw > 0 ? static_cast<float>(ww) / static_cast<float>(pw) : 1.0f;
        y = ph > 0 ? static_cast<float>(wh) / static_cast<float>(ph) : 1.0f;
    }

    // Without a synchronised present (a software renderer, a virtual screen)
    // the loop would draw as fast as it can and burn a core for pictures no
    // screen shows: it waits out the rest of the display's frame instead.
    void keepToTheDisplaysRate(Clock::time_point frameStart) const {
        SDL_DisplayMode mode;
        const int hz =
            SDL_GetWindowDisplayMode(window->window(), &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
        const float left = 1000.0f / static_cast<float>(hz) - msSince(frameStart);
        if (left >= 1.0f) SDL_Delay(static_cast<Uint32>(left));
    }

    int playWindow() {
        auto last = Clock::now();
        while (pumpEvents()) {
            const auto frameStart = Clock::now();
            const float real = std::chrono::duration<float>(frameStart - last).count();
            last = frameStart;
            playFrame(real, !minimised);
            if (tapTargets && !minimised) {
                float x = 1, y = 1;
                pointsPerPixel(x, y);
                tapTargets->frame(real, x, y);
            }
            presentPicture();
            smooth(figures.frameMs, msSince(frameStart));
            if (minimised) SDL_Delay(50);
            keepToTheDisplaysRate(frameStart);
        }
        return quitSaving();
    }

    // Quits as the game quits (the record is saved) and says how the save
    // went: 0 when the progress is on disk with its backup, else 1 after
    // saying what is missing.
    int quitSaving() {
        session->quit();
        const auto& saves = PassengerOrvellan::GameDataManager::instance().Saves();
        if (saves.lastFailed) {
            std::cerr << "station-desktop: the progress could not be saved on quit: " << saves.lastError << "\n";
            return 1;
        }
        if (saves.lastBackupFailed) {
            std::cerr << "station-desktop: the progress is saved without its backup: " << saves.lastBackupError << "\n";
            return 1;
        }
        return 0;
    }

    int playScreenshot() {
        // Every frame is drawn, as in the window (the overlay's window, for
        // one, takes a frame to find its size); the last one is kept. An
        // interrupt quits at once, saving, and writes no picture: the one
        // asked for was never drawn.
        // With --screen the frames are counted from the screen's opening, once
        // the loading screens are through (a start that never gets there stops counting at a limit).
        int played = 0, loading = 0;
        constexpr int kLongestLoading = 2000;
        while (played < options.frames) {
            const auto frameStart = Clock::now();
            if (!pumpEvents()) break;
            playFrame(options.fixedStep, true);
            const bool counted = options.screen.empty() || screenOpened || ++loading > kLongestLoading;
            if (counted) ++played;
            if (played < options.frames) presentPicture();
            smooth(figures.frameMs, msSince(frameStart));
        }
        if (played < options.frames) {
            const int saved = quitSaving();
            std::cerr << "station-desktop: interrupted after " << played << " of " << options.frames
                      << " frames; no picture is written" << (saved == 0 ? ", the progress is saved" : "") << "\n";
            return 1;
        }
        if (tapTargets) {  // --where: what a tap can reach in the picture kept
            float x = 1, y = 1;
            pointsPerPixel(x, y);
            tapTargets->write(x, y);
        }
        std::string error;
        const bool ok = window->writePng(options.screenshot, error);
        const int saved = quitSaving();
        if (!ok) {
            std::cerr << "station-desktop: " << error << "\n";
            return 1;
        }
        std::cout << "station-desktop: wrote " << options.screenshot << " after " << options.frames << " frames\n";
        return saved;
    }
};

DesktopGame::DesktopGame(const DesktopOptions& options) : impl_(std::make_unique<Impl>(options)) { impl_->start(); }

DesktopGame::~DesktopGame() = default;

int DesktopGame::run() { return impl_->options.screenshot.empty() ? impl_->playWindow() : impl_->playScreenshot(); }

void DesktopGame::playFrame(float seconds, bool drawn) {
    impl_->pumpEvents();
    impl_->playFrame(seconds, drawn);
    if (drawn) impl_->presentPicture();
}

void DesktopGame::drawFrame() {
    impl_->pumpEvents();
    impl_->draw();
    impl_->presentPicture();
}

void DesktopGame::useOwnFill(bool on) { impl_->ownFill = on && impl_->window->softwareRenderer(); }

void DesktopGame::useOwnInterfaceFill(bool on) { impl_->ownInterfaceFill = on; }

void DesktopGame::useHelperThread(bool on) { impl_->useHelper = on; }

const DevFigures& DesktopGame::figures() const { return impl_->figures; }

PassengerOrvellan::GameSession& DesktopGame::session() { return *impl_->session; }

}  // namespace desktop
