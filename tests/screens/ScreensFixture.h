// The shipped screens (assets/ui) built on the shipped content, with the
// game manager the rows read, and a player's hands: tap a widget, hold it,
// let frames pass. Money and levels are set on the progress record directly.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "content/ContentWidgetKinds.h"
#include "content/TextManager.h"
#include "content/TextTableTranslator.h"
#include "effects/EffectsManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "flow/GameManager.h"
#include "platform/JavaInterop.h"
#include "screens/ScreenWidgetKinds.h"
#include "station/BaseCom.h"
#include "support/EconTestEnv.h"
#include "support/RecordingSoundPlayer.h"
#include "ui/Button.h"
#include "ui/RectTransform.h"
#include "ui/ScrollArea.h"
#include "ui/SoundManager.h"
#include "ui/UiLoader.h"
#include "ui/UserInterface.h"
#include "ui/View.h"
#include "ui/WidgetComponents.h"

namespace screenstest {

using namespace PassengerOrvellan;

// A facility or building of the station, as far as the screens see it.
struct Tapped : BaseCom {
    void OnTapped(const PointerActionInfo&) override {}
    std::string_view typeName() const override { return "Tapped"; }
};

class ScreensTest : public EconTestEnv {
protected:
    static constexpr float kStep = 0.02f;

    // What the screens made heard.
    RecordingSoundPlayer sounds;

    // The interface effects standing now by their object's name: "ClickEF"
    // (the tap sparkle), "shuxingClickEF" (three for each wave), "BoomAward".
    static std::size_t effectObjects(std::string_view name) {
        const engine::SceneObject* canvas = engine::Engine::current().scene().find("TopEffectCanvas");
        if (!canvas) return 0;
        std::size_t n = 0;
        for (const engine::SceneObject* child : canvas->children()) n += !child->destroyed() && child->name() == name;
        return n;
    }
    static std::size_t waves() { return effectObjects("shuxingClickEF") / 3; }

    ScreensTest() { settings.assetsRoot = STATION_TEST_ASSETS; }

    void SetUp() override {
        EconTestEnv::SetUp();
        buildScreens();
    }

    // The game manager and the screens of a run, as the game starts them (again after restart()).
    void buildScreens() {
        domain().guideStepId = -1;
        ui::SoundManager::instance().setPlayer(&sounds);
        platform::JavaRuntime::clearCalls();
        game = &engine::createObject("GameManager").addComponent<GameManager>();
        for (int b = 0; b < 3; ++b) game->buildQueueDic[b] = std::vector<int>(6, 0);
        aroundGameManager(game->sceneObject());
        ui = &ui::UserInterface::get();
        ui->setTranslator(&translator);
        ui->setScreenSize({720.0f, 1280.0f});
        engine::ComponentRegistry kinds;
        ui::registerWidgetComponents(kinds);
        AddContentWidgetKinds(kinds);
        AddScreenWidgetKinds(kinds);
        const auto built = ui::UiLoader(kinds).loadDirectory(STATION_TEST_ASSETS "/ui");
        ASSERT_TRUE(built.ok()) << (built.errors.empty() ? "" : built.errors.front());
        ui->findGraph("TransportGraphController")->goTo("MainMenu");  // as the game starts
        frames(1);
    }

    // What a test adds to the game manager's object before its first frame (its music, say).
    virtual void aroundGameManager(engine::SceneObject&) {}

    void setMoney(long long amount) { domain().currency.money = BigInteger(amount); }
    BigInteger money() { return gdm().GetMoney(); }

    // Sends "GoTo ..." from a facility or building of that id, then lets the screen come in.
    void open(std::string_view event, int id) {
        auto& source = engine::createObject("source_" + std::to_string(id));
        source.addComponent<Tapped>().ConfigID = id;
        ui->events().send(event, &source);
        frames(40);
    }
    void sendEvent(std::string_view event) {
        ui->events().send(event);
        frames(40);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine().frame(kStep);
    }

    engine::SceneObject& find(const std::string& path) {
        engine::SceneObject* root = engine::findObject("MasterCanvas");
        engine::SceneObject* o = root ? root->findChild(path) : nullptr;
        if (!o) ADD_FAILURE() << "no widget " << path;
        static engine::SceneObject* none = nullptr;
        if (!o) {
            if (!none) none = &engine::createObject("none");
            return *none;
        }
        return *o;
    }
    ui::Button& button(const std::string& path) {
        auto* b = find(path).getComponent<ui::Button>();
        EXPECT_NE(b, nullptr) << path;
        return *b;
    }
    std::string text(const std::string& path) {
        auto* t = find(path).getComponent<ui::Text>();
        EXPECT_NE(t, nullptr) << path;
        return t ? t->text() : std::string();
    }
    ui::Vec2 centre(engine::SceneObject& o) {
        ui->layout();
        return o.getComponent<ui::RectTransform>()->screenRect().center();
    }
    // A finger down and up over the widget, then a frame.
    void tap(const std::string& path) {
        const ui::Vec2 at = centre(find(path));
        ui->pointerDown(-1, at);
        ui->pointerUp(-1, at);
        frames(1);
    }
    void press(const std::string& path) {
        held_ = centre(find(path));
        ui->pointerDown(-1, held_);
    }
    void release() { ui->pointerUp(-1, held_); }
    // Scrolls the list so that its end shows, as a finger would.
    void scrollToEnd(const std::string& scrollPath) {
        ui->layout();
        auto* scroll = find(scrollPath).getComponent<ui::ScrollArea>();
        scroll->setScrollOffset(scroll->maxScrollOffset());
        ui->layout();
    }
    bool shown(const std::string& path) { return find(path).activeInHierarchy(); }

    // The analytics events the screens sent, in order.
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> analytics() {
        std::vector<std::pair<std::string, std::map<std::string, std::string>>> out;
        for (const auto& call : platform::JavaRuntime::callsTo("com.firebase.FirebaseUtils", "logEvent"))
            out.emplace_back(std::get<std::string>(call.args.at(0)),
                             platform::hashMapEntries(std::get<platform::JavaObject>(call.args.at(1))));
        return out;
    }

    GameManager* game = nullptr;
    ui::UserInterface* ui = nullptr;
    TextTableTranslator translator;

private:
    ui::Vec2 held_{0.0f};
};

}  // namespace screenstest
