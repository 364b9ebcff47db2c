// Taps on the station: a ray through the pointer finds the facility,
// building or office tapped, which sends its "GoTo ..." game event with its
// own object as source; VIP cars and vending machines take their own taps,
// popups block all but the office, a building waits for what it needs.
#include <functional>

#include "StationFixture.h"
#include "camera/InputController.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "station/BuildingCom.h"
#include "station/FacilityCom.h"
#include "station/OfficeCom.h"
#include "ui/PopupQueue.h"
#include "ui/UserInterface.h"

using namespace stationtest;
using PassengerOrvellan::BaseCom;
using PassengerOrvellan::PointerActionInfo;

namespace {

// Carries nothing but its type name. The case below expects a tap that meets an object with this
// component to go no further.
struct VendingMachine : engine::Component {
    std::string_view typeName() const override { return "VendingMachine"; }
};

// Looks straight down on five tappable objects set 10 units apart, so that a tap at one object's
// screen position meets that object and no neighbour. Game events are recorded in sent.
class Taps : public StationTest {
protected:
    void SetUp() override {
        StationTest::SetUp();
        // SetUp runs again for each case of a table, and events of the previous case must not be
        // counted in the next.
        sent.clear();
        // The size takes part in turning world positions into pixels. With an orthographic size of
        // 20 the view is 40 units high, so 600 pixels give 15 to a unit and neighbours lie 150
        // pixels apart.
        engine::Screen::setSize(800, 600);
        auto& eye = engine::createObject("Camera");
        eye.setTag("MainCamera");
        auto& camera = eye.addComponent<engine::Camera>();
        camera.orthographic = true;
        camera.orthographicSize = 20.0f;
        eye.transform().setPosition({0, 50, 0});
        // The view runs along the y axis, so y cannot serve as the up direction, and z is given
        // instead.
        eye.transform().lookAt({0, 0, 0}, {0, 0, 1});
        input = &engine::createObject("Input").addComponent<PassengerOrvellan::InputController>();
        // Also unlocks facility 2, which is why the shop gets built while facility 5 stays locked.
        // It has to come before build().
        setLevels(2, 1, 1, 1);
        park = &place<PassengerOrvellan::FacilityCom>("Park", 0, {-10, 0, 0});
        shop = &place<PassengerOrvellan::FacilityCom>("Shop", 2, {0, 0, 0});
        locked = &place<PassengerOrvellan::FacilityCom>("Locked", 5, {10, 0, 0});
        office = &place<PassengerOrvellan::OfficeCom>("Office", 0, {0, 0, 10});
        checkHall = &place<PassengerOrvellan::BuildingCom>("TicketCheck", 2, {10, 0, 10});
        build();
        // The two extra frames leave a margin over the 0.6 s, also when int() rounds the quotient
        // down.
        frames(int(0.6f / kStep) + 2);  // the unlocked facilities are built
        // Listening starts once the station is built, so events sent during the building are not
        // recorded. The name is copied, so the record does not depend on the event after the
        // callback.
        listening = ui::UserInterface::get().events().listenAll([this](const ui::GameEvent& e) {
            sent.push_back({std::string(e.name), e.source});
        });
    }
    // The collider is 4 units wide against a spacing of 10, so the boxes cannot overlap. ConfigID
    // is set on the new component and has to be there before build() runs.
    template <class Com>
    Com& place(const std::string& name, int id, const glm::vec3& at) {
        auto& object = engine::createObject(name, hall);
        object.transform().setPosition(at);
        object.addComponent<engine::BoxCollider>().size = {4, 2, 4};
        auto& com = object.addComponent<Com>();
        com.ConfigID = id;
        return com;
    }
    // Something standing above a facility, nearer the camera.
    engine::SceneObject& above(const BaseCom& com, const std::string& name) {
        auto& object = engine::createObject(name, hall);
        // Three units up, this box spans heights 2 to 4 while the facility's own ends at 1. The
        // ray comes down from 50 and meets this one first.
        object.transform().setPosition(com.sceneObject().transform().position() + glm::vec3(0, 3, 0));
        object.addComponent<engine::BoxCollider>().size = {2, 2, 2};
        return object;
    }
    // Emits the tap signal directly, without going through pointer input. Start and current
    // position are equal, so the pointer has not moved, and overUI tells where the press began.
    void tap(const BaseCom& com, bool overUI = false) {
        PointerActionInfo pointer;
        const glm::vec3 screen = engine::Camera::main()->worldToScreenPoint(com.sceneObject().transform().position());
        pointer.currentPosition = {screen.x, screen.y};
        pointer.startPosition = pointer.currentPosition;
        pointer.startedOverUI = overUI;
        input->tapped.emit(pointer);
    }

    struct Sent {
        std::string name;
        engine::SceneObject* source;
    };
    std::vector<Sent> sent;
    ui::GameEvents::Subscription listening;
    // None of these pointers owns its object. SetUp fills them anew for each station, so one kept
    // from before a TearDown must not be used.
    PassengerOrvellan::InputController* input = nullptr;
    PassengerOrvellan::FacilityCom* park = nullptr;
    PassengerOrvellan::FacilityCom* shop = nullptr;
    PassengerOrvellan::FacilityCom* locked = nullptr;
    PassengerOrvellan::OfficeCom* office = nullptr;
    PassengerOrvellan::BuildingCom* checkHall = nullptr;
};

}  // namespace

TEST_F(Taps, EachTapOpensWhatWasTappedOrNothing) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::function<const BaseCom&()> target;
        const char* event;  // null: nothing is sent
        bool overUI = false;
    };
    // The table is made before TearDown and SetUp replace the station. The functions therefore
    // capture this and read the pointers when called, since references taken here would point into
    // the old station.
    const std::vector<Case> cases = {
        {"the park", [] {}, [this]() -> const BaseCom& { return *park; }, "GoTo Park"},
        {"a built facility", [] {}, [this]() -> const BaseCom& { return *shop; }, "GoTo LvUpFacility"},
        {"a facility not built yet", [] {}, [this]() -> const BaseCom& { return *locked; }, nullptr},
        {"a press that began over the interface", [] {}, [this]() -> const BaseCom& { return *shop; }, nullptr, true},
        {"a VIP car in front of a facility", [this] { above(*shop, "Car_vip_3"); },
         [this]() -> const BaseCom& { return *shop; }, nullptr},
        {"a vending machine in front of a facility", [this] { above(*shop, "Machine").addComponent<VendingMachine>(); },
         [this]() -> const BaseCom& { return *shop; }, nullptr},
        {"a facility under an open popup", [] { ui::PopupQueue::canvas("MasterCanvas").Show("Popup_Shop"); },
         [this]() -> const BaseCom& { return *shop; }, nullptr},
        {"the office under an open popup", [] { ui::PopupQueue::canvas("MasterCanvas").Show("Popup_Shop"); },
         [this]() -> const BaseCom& { return *office; }, "GoTo Facility"},
        {"the ticket check before the station of facility 4", [] {}, [this]() -> const BaseCom& { return *checkHall; },
         nullptr},
        {"the ticket check once facility 4 is open", [this] { gdm().UnlockFacilityById(4); },
         [this]() -> const BaseCom& { return *checkHall; }, "GoTo LvUpBuilding"},
        {"a building under an open popup",
         [this] {
             // The facility is unlocked first so that the popup is the one thing left that can
             // stop the tap.
             gdm().UnlockFacilityById(4);
             ui::PopupQueue::canvas("MasterCanvas").Show("Popup_Shop");
         },
         [this]() -> const BaseCom& { return *checkHall; }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.arrange();
        // Gives the station a frame to take in what the case arranged before the tap arrives.
        frames(1);
        const BaseCom& target = c.target();
        tap(target, c.overUI);
        if (!c.event) {
            // The message is only evaluated when the check fails, and then sent has an element, so
            // front() is not called on an empty list.
            EXPECT_TRUE(sent.empty()) << sent.front().name;
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << "only the component tapped answers";
        EXPECT_EQ(sent[0].name, c.event);
        // Compares addresses, so another object with the same name would not pass.
        EXPECT_EQ(sent[0].source, &target.sceneObject()) << "the screens read the id from the source";
    }
}

TEST_F(Taps, ATapWritesTheTappedObjectsNameToTheLog) {
    engine::Log::Capture log;
    tap(*shop);
    EXPECT_TRUE(log.contains("点击了：：Shop"));
}
