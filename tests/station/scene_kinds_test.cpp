// The station's kinds in scene files: a facility with its lists, a counter
// with a price beyond 64 bits, the balancer's conditions, and the values a
// file may not give.
#include <gtest/gtest.h>

#include "StationFixture.h"
#include "engine/SceneError.h"
#include "engine/SceneLoader.h"
#include "station/FacilityCom.h"
#include "station/PathManager.h"
#include "station/StationComponents.h"

using namespace stationtest;

namespace {

// Registers the station's component kinds before each test, so that a scene text can name them.
// The base SetUp goes first because the registration needs a running engine().
class SceneKinds : public StationTest {
protected:
    void SetUp() override {
        StationTest::SetUp();
        PassengerOrvellan::registerStationComponents(engine().components());
    }
    // The second argument names the text: SceneError::file() gives it back when the text is
    // refused.
    std::vector<engine::SceneObject*> load(std::string_view text) {
        return engine().scenes().loadText(text, "station_test.json");
    }
};

}  // namespace

TEST_F(SceneKinds, AFacilityItsCountersAndTheBalancerReadFromAFile) {
    const auto roots = load(R"({"objects": [
      {"name": "Shop", "components": [{"kind": "FacilityCom", "ConfigID": 2, "LvModels": ["./Model0", "./Model1"],
                                        "CounterList": ["./Till"], "BuildHideObjects": ["./Fence"]}],
       "children": [{"name": "Model0"}, {"name": "Model1"}, {"name": "Fence"},
                    {"name": "Till", "components": [{"kind": "Counter", "earnMoney": "123456789012345678901234567890",
                                                      "billTime": 2.5, "baseCom": "../"}]}]},
      {"name": "Paths", "components": [{"kind": "PathManager", "judgeNodes": [null],
                                         "judgeConditions": [{"Conditions": [{"facilityIds": [2, 3]},
                                                                             {"facilityIds": [1]}]}]}]}
    ]})");
    // Two roots, not six: Shop's four children hang under it and are reached through its fields.
    ASSERT_EQ(roots.size(), 2u);
    auto* shop = roots[0]->getComponent<PassengerOrvellan::FacilityCom>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->ConfigID, 2);
    ASSERT_EQ(shop->LvModels.size(), 2u);
    EXPECT_EQ(shop->LvModels[1]->name(), "Model1");
    ASSERT_EQ(shop->CounterList.size(), 1u);
    auto* till = shop->CounterList[0]->getComponent<Counter>();
    ASSERT_NE(till, nullptr);
    // Thirty digits, where a signed 64-bit number holds nineteen at most. The scene gives the
    // price as a string, and every digit must survive the load.
    EXPECT_EQ(till->earnMoney.ToString(), "123456789012345678901234567890");
    EXPECT_FLOAT_EQ(till->billTime, 2.5f);
    // From Till, "../" leads to Shop, and the reference must end at Shop's FacilityCom, the same
    // component found through roots[0] above.
    EXPECT_EQ(till->baseCom.get(), shop);
    auto* paths = roots[1]->getComponent<PassengerOrvellan::PathManager>();
    ASSERT_NE(paths, nullptr);
    ASSERT_EQ(paths->judgeConditions.size(), 1u);
    ASSERT_EQ(paths->judgeConditions[0].Conditions.size(), 2u);
    // The order of the file is kept: the group with 2 and 3 comes first, the one with 1 second.
    EXPECT_EQ(paths->judgeConditions[0].Conditions[0].facilityIds, (std::vector<int>{2, 3}));
}

// Each case is the only component of the only object, so the place of the error starts with
// /objects/0/components/0 and ends in the refused field.
TEST_F(SceneKinds, ValuesTheStationCannotUseAreRefusedNamingTheField) {
    struct Case {
        const char* component;
        const char* field;
    };
    // A field given as null differs from a field left out. The first Garage gives three fields as
    // null and is refused for InNode, the one it omits; the second is refused for personOutSp in
    // the same way.
    for (const Case c :
         {Case{R"({"kind": "Counter", "earnMoney": "12 coins"})", "/objects/0/components/0/earnMoney"},
          Case{R"({"kind": "Counter", "billTime": -1})", "/objects/0/components/0/billTime"},
          Case{R"({"kind": "InitialSpawnPoint", "spawnMaxNum": -2})", "/objects/0/components/0/spawnMaxNum"},
          Case{R"({"kind": "InitialSpawnPoint", "spawnInterval": -0.5})", "/objects/0/components/0/spawnInterval"},
          // The couriers, the garage and the machines cannot do without their nodes, spawn points and coin.
          Case{R"({"kind": "CourierCar", "spawnPoint": null})", "/objects/0/components/0/StopNode"},
          Case{R"({"kind": "CourierCar", "StopNode": []})", "/objects/0/components/0/spawnPoint"},
          Case{R"({"kind": "Garage", "ComingNode": null, "carOutSP": null, "personOutSp": null})",
               "/objects/0/components/0/InNode"},
          Case{R"({"kind": "Garage", "InNode": null, "ComingNode": null, "carOutSP": null})",
               "/objects/0/components/0/personOutSp"},
          Case{R"({"kind": "VendingMachine", "Vending_Id": 1})", "/objects/0/components/0/GetEffect"},
          Case{R"({"kind": "TicketMachine", "ParentId": 3})", "/objects/0/components/0/ParentId"}}) {
        SCOPED_TRACE(c.component);
        try {
            load(std::string(R"({"objects": [{"name": "Bad", "components": [)") + c.component + "]}]}");
            // Reached only when the load did not throw. ADD_FAILURE does not end the test, so the
            // remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const engine::SceneError& e) {
            EXPECT_EQ(e.file(), "station_test.json");
            EXPECT_EQ(e.objectPath(), "Bad");
            EXPECT_EQ(e.place(), c.field);
        }
        // Every case uses the name Bad, so an object left over from one load would also be found
        // after the next.
        EXPECT_EQ(engine::findObject("Bad"), nullptr) << "nothing of the file is left";
    }
}
