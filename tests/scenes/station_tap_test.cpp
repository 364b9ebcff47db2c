// A player's click on the authored station, through the camera the scene
// carries: the press and release reach the input controller, its tap casts a
// ray through the main camera, and the hall under the pointer opens its screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "flow/GameManager.h"
#include "progress/GameDataManager.h"
#include "station/BuildingCom.h"
#include "station/CourierCar.h"
#include "station/StationScene.h"
#include "station/VendingMachine.h"
#include "support/EconTestEnv.h"
#include "ui/UserInterface.h"

namespace {

class StationTap : public EconTestEnv {
protected:
    StationTap() { settings.assetsRoot = STATION_TEST_ASSETS; }
    void SetUp() override {
        EconTestEnv::SetUp();
        domain().guideStepId = -1;  // the guide needs the screens
    }
    // One frame with the mouse where it is and the left button as given.
    void frame(glm::vec2 mouse, bool down) {
        auto& input = engine().input();
        input.beginFrame();
        input.setScreen(1280, 720);
        input.setMousePosition(mouse);
        input.setMouseButton(engine::MouseButton::Left, down);
        engine().frame(0.02f);
    }
};

TEST_F(StationTap, AClickOnAHallOpensItsUpgradeScreen) {
    engine::createObject("GameManager").addComponent<PassengerOrvellan::GameManager>();
    PassengerOrvellan::loadStationScene(engine());
    std::vector<std::string> heard;
    auto listening =
        ui::UserInterface::get().events().listenAll([&](const ui::GameEvent& e) { heard.emplace_back(e.name); });
    for (int i = 0; i < 60; ++i) frame({5, 5}, false);  // the camera settles on its first view

    // The ticket hall, where the camera shows it.
    PassengerOrvellan::BuildingCom* hall = nullptr;
    for (engine::SceneObject* root : engine().scene().roots())
        for (auto* b : root->getComponentsInChildren<PassengerOrvellan::BuildingCom>())
            if (b->ConfigID == 0) hall = b;
    ASSERT_NE(hall, nullptr);
    const auto* box = hall->sceneObject().getComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr) << "the hall has nothing to tap";
    ASSERT_NE(engine::Camera::main(), nullptr);
    const glm::vec3 at = engine::Camera::main()->worldToScreenPoint(box->worldBounds().center);
    ASSERT_GT(at.z, 0) << "the hall is behind the camera";
    ASSERT_TRUE(at.x > 0 && at.x < 1280 && at.y > 0 && at.y < 720) << "the hall is off the first view";

    heard.clear();
    frame({at.x, at.y}, true);
    frame({at.x, at.y}, false);
    for (int i = 0; i < 5; ++i) frame({at.x, at.y}, false);
    EXPECT_NE(std::find(heard.begin(), heard.end(), "GoTo LvUpBuilding"), heard.end())
        << "the click opened nothing; heard " << heard.size() << " events";
}

// The ticket-check hall stands locked, as the lots do, until the train
// station is bought: a padlock over it, and a click opens nothing. Bought,
// the padlock goes at once and the same click opens the hall's screen.
TEST_F(StationTap, TheTicketCheckHallOpensOnlyWithTheTrainStation) {
    engine::createObject("GameManager").addComponent<PassengerOrvellan::GameManager>();
    PassengerOrvellan::loadStationScene(engine());
    std::vector<std::string> heard;
    auto listening =
        ui::UserInterface::get().events().listenAll([&](const ui::GameEvent& e) { heard.emplace_back(e.name); });
    for (int i = 0; i < 60; ++i) frame({5, 5}, false);

    PassengerOrvellan::BuildingCom* hall = nullptr;
    for (engine::SceneObject* root : engine().scene().roots())
        for (auto* b : root->getComponentsInChildren<PassengerOrvellan::BuildingCom>())
            if (b->ConfigID == 2) hall = b;
    ASSERT_NE(hall, nullptr);
    ASSERT_EQ(hall->LockedLook.size(), 1u) << "the hall has no locked look";
    const engine::SceneObject* lock = hall->LockedLook[0].get();
    ASSERT_NE(lock, nullptr);
    const glm::vec3 at = engine::Camera::main()->worldToScreenPoint(
        hall->sceneObject().getComponent<engine::BoxCollider>()->worldBounds().center);
    ASSERT_TRUE(at.z > 0 && at.x > 0 && at.x < 1280 && at.y > 0 && at.y < 720) << "the hall is off the first view";
    const auto click = [&] {
        heard.clear();
        frame({at.x, at.y}, true);
        frame({at.x, at.y}, false);
        for (int i = 0; i < 5; ++i) frame({at.x, at.y}, false);
        return std::find(heard.begin(), heard.end(), "GoTo LvUpBuilding") != heard.end();
    };

    EXPECT_FALSE(hall->IsOpen());
    EXPECT_TRUE(lock->activeInHierarchy()) << "a new player's ticket-check hall looks open";
    EXPECT_FALSE(click()) << "a click on the closed hall opened it";

    PassengerOrvellan::GameDataManager::instance().UnlockFacilityById(4);
    EXPECT_TRUE(hall->IsOpen());
    EXPECT_FALSE(lock->activeInHierarchy()) << "the padlock outlived the purchase";
    EXPECT_TRUE(click()) << "the open hall does not answer a click";
}

// The couriers and the vending machines take a click where the player sees
// them: a van waiting at its stop, a machine showing its coin. The click pays
// and opens no screen of what stands behind them; nothing else in the scene
// answers to the courier's name.
TEST_F(StationTap, AClickOnAWaitingCourierOrAReadyVendingMachinePaysItsBonus) {
    using PassengerOrvellan::CourierCar;
    using PassengerOrvellan::VendingMachine;
    engine::createObject("GameManager").addComponent<PassengerOrvellan::GameManager>();
    // The vending machines come with the Supermarket and the Cake Shop.
    for (int facility : {3, 5}) PassengerOrvellan::GameDataManager::instance().UnlockFacilityById(facility);
    PassengerOrvellan::loadStationScene(engine());
    std::vector<std::string> heard;
    auto listening =
        ui::UserInterface::get().events().listenAll([&](const ui::GameEvent& e) { heard.emplace_back(e.name); });
    CourierCar* courier = nullptr;
    std::vector<VendingMachine*> machines;
    for (engine::SceneObject* root : engine().scene().roots()) {
        for (auto* c : root->getComponentsInChildren<CourierCar>()) courier = c;
        for (auto* m : root->getComponentsInChildren<VendingMachine>(true)) machines.push_back(m);
        for (auto* box : root->getComponentsInChildren<engine::BoxCollider>(true))
            EXPECT_FALSE(box->sceneObject().name().starts_with("Courier"))
                << box->sceneObject().name() << " would answer a courier's tap";
    }
    ASSERT_NE(courier, nullptr);
    ASSERT_EQ(machines.size(), 2u);
    for (int i = 0; i < 6000 && !(courier->IsTappable(0) || courier->IsTappable(1)); ++i) frame({5, 5}, false);
    const int stop = courier->IsTappable(0) ? 0 : 1;
    ASSERT_TRUE(courier->IsTappable(stop)) << "no courier came in two minutes";
    for (int i = 0; i < 25; ++i) frame({5, 5}, false);  // it stands still at its stop
    const auto click = [&](const glm::vec3& world) {
        const glm::vec3 at = engine::Camera::main()->worldToScreenPoint(world);
        EXPECT_TRUE(at.z > 0 && at.x > 0 && at.x < 1280 && at.y > 0 && at.y < 720) << "off the view";
        heard.clear();
        auto& money = PassengerOrvellan::GameDataManager::instance();
        const auto before = money.GetMoney();
        frame({at.x, at.y}, true);
        frame({at.x, at.y}, false);
        for (int i = 0; i < 3; ++i) frame({5, 5}, false);
        for (const auto& e : heard) EXPECT_FALSE(e.starts_with("GoTo")) << "the click opened " << e;
        return money.GetMoney() > before;
    };
    engine::SceneObject* van = courier->VanAt(stop);
    ASSERT_NE(van, nullptr);
    EXPECT_TRUE(click(van->transform().position() + glm::vec3(0, 1.2f, 0))) << "the courier paid nothing";
    EXPECT_EQ(courier->Taps(), 1);
    EXPECT_FALSE(courier->IsTappable(stop));

    for (int i = 0; i < 3000 && !machines[0]->IsReady(); ++i) frame({5, 5}, false);
    ASSERT_TRUE(machines[0]->IsReady());
    EXPECT_TRUE(click(machines[0]->sceneObject().transform().position() + glm::vec3(0, 1.1f, 0)));
    EXPECT_EQ(machines[0]->Taps(), 1);
    EXPECT_EQ(machines[1]->Taps(), 0) << "a click pays the machine it hit";
    EXPECT_FALSE(machines[0]->IsReady());
}

}  // namespace
