/*
 * Ties component kind names to readers that copy a scene file's fields into a component.
 * registerStationComponents gives the registry each type with its name and a reader, either a
 * function above or a lambda in place; registering reads nothing yet. A field left out keeps the
 * value the component already has, unless it goes through required. Numbers out of range and
 * missing required references are refused through in.fail, which does not return to the reader.
 */
#include "station/StationComponents.h"

#include <string>
#include <utility>

#include "engine/ComponentRegistry.h"
#include "engine/FieldReader.h"
#include "simulation/Node.h"
#include "station/AdBusSpawner.h"
#include "station/AngryManager.h"
#include "station/BuildingCom.h"
#include "station/CircleProgress.h"
#include "station/Counter.h"
#include "station/CourierCar.h"
#include "station/ExpressionManager.h"
#include "station/FacilityCom.h"
#include "station/Garage.h"
#include "station/InitialSpawnPoint.h"
#include "station/NodeMonitor.h"
#include "station/OfficeCom.h"
#include "station/ParkingSpace.h"
#include "station/PathManager.h"
#include "station/StationView.h"
#include "station/TicketMachine.h"
#include "station/VendingMachine.h"
#include "station/VipCarPath.h"
#include "station/VipTuHao.h"

namespace PassengerOrvellan {

namespace {

using engine::FieldReader;

// The fields BaseCom's kinds share.
template <class Com>
void readBase(FieldReader& in) {
    // Com cannot be deduced from the reader, so each caller spells out its type. The fields are
    // given as pointers to members, which is why no component is passed in.
    in.reference("progressTemplate", &Com::progressTemplate);
    in.reference("GameWorldCanvas", &Com::GameWorldCanvas);
}

void readSpawnPoint(Objects::InitialSpawnPoint& s, FieldReader& in) {
    using S = Objects::InitialSpawnPoint;
    in.read("spawnMaxNum", s.spawnMaxNum);
    in.read("spawnInterval", s.spawnInterval);
    in.read("isSpawning", s.isSpawning);
    in.reference("StartNode", &S::StartNode);
    in.reference("Templates", &S::Templates);
    in.read("isIgnoreInterval", s.isIgnoreInterval);
    in.reference("GetOnTransportNode", &S::GetOnTransportNode);
    in.reference("GetOffTransportNode", &S::GetOffTransportNode);
    in.reference("getOnPassengerNode", &S::getOnPassengerNode);
    in.reference("GetOffPassengerNode", &S::GetOffPassengerNode);
    in.reference("OtherOnPassengerNodes", &S::OtherOnPassengerNodes);
    in.read("id", s.id);
    // Tested after the reads, on the values the component ends up with. -1 and 0 pass, -2 is
    // refused.
    if (s.spawnMaxNum < -1) in.fail("spawnMaxNum", "-1 (unlimited) or the number of spawns left");
    // The negated comparison also catches NaN, which compares false with everything: testing for
    // less than 0 would let it through. The other float checks here have the same form for that
    // reason.
    if (!(s.spawnInterval >= 0.0f)) in.fail("spawnInterval", "seconds between spawns, 0 or more");
}

void readCounter(Objects::Counter& c, FieldReader& in) {
    using C = Objects::Counter;
    in.read("maxNumber", c.maxNumber);
    in.read("isFacility", c.isFacility);
    in.read("facilityOrBuildingId", c.facilityOrBuildingId);
    in.read("facilityOrBuildingChildIdx", c.facilityOrBuildingChildIdx);
    in.read("billTime", c.billTime);
    // Money is read as text so that it is not bound to the range or precision of a built-in
    // number. Text that tryParse refuses ends the read at fail, before the empty result would be
    // dereferenced; without the field the counter keeps its earnMoney.
    std::string earn;
    if (in.read("earnMoney", earn)) {
        auto amount = BigInteger::tryParse(earn);
        if (!amount) in.fail("earnMoney", "a whole amount of money in decimal text");
        c.earnMoney = *amount;
    }
    in.reference("passengerNode", &C::passengerNode);
    in.reference("transportNode", &C::transportNode);
    in.reference("player", &C::player);
    in.reference("baseCom", &C::baseCom);
    // A service of 0 seconds is allowed; a negative time or NaN is not.
    if (!(c.billTime >= 0.0f)) in.fail("billTime", "seconds of service, 0 or more");
}

// A reference the component cannot do without: left out, the load stops naming the object and the field.
template <class C, class M>
void required(FieldReader& in, std::string_view field, M C::*member, std::string_view what) {
    // The result of reference tells whether the field was given. The last argument completes the
    // message: a garage without InNode fails with "missing: the node inside the garage".
    if (!in.reference(field, member)) in.fail(field, std::string("missing: ") + std::string(what));
}

void readCourier(CourierCar& c, FieldReader& in) {
    required(in, "spawnPoint", &CourierCar::spawnPoint, "the spawn point of the courier vans");
    required(in, "StopNode", &CourierCar::StopNode, "the delivery stops");
    (void)c;
}

void readGarage(Garage&, FieldReader& in) {
    // The four are tried in this order, so when several are missing the first one is reported.
    required(in, "InNode", &Garage::InNode, "the node inside the garage");
    required(in, "ComingNode", &Garage::ComingNode, "the node on the way in");
    required(in, "carOutSP", &Garage::carOutSP, "the spawn point of the cars leaving");
    required(in, "personOutSp", &Garage::personOutSp, "the spawn point of the passengers getting out");
}

void readVending(VendingMachine& v, FieldReader& in) {
    // The coin is the one field a machine must have; without Vending_Id it keeps the id it was
    // made with.
    required(in, "GetEffect", &VendingMachine::GetEffect, "the coin shown while the machine is ready");
    in.read("Vending_Id", v.Vending_Id);
}

void readTicketMachine(TicketMachine& t, FieldReader& in) {
    in.read("ParentId", t.ParentId);
    in.read("Index", t.Index);
    // Both ends are tested, so 2 passes and 3 is refused. Index has a lower bound alone, as this
    // reader does not know how many machines a building has.
    if (t.ParentId < 0 || t.ParentId > 2) in.fail("ParentId", "a building id, 0 to 2");
    if (t.Index < 0) in.fail("Index", "a machine index, 0 or more");
}

}  // namespace

// The strings are the names by which scene files ask for a kind, so changing one means changing
// the scenes that use it. Register before loading a scene that contains these kinds.
void registerStationComponents(engine::ComponentRegistry& kinds) {
    kinds.add<Objects::InitialSpawnPoint>("InitialSpawnPoint", readSpawnPoint);
    kinds.add<Objects::Counter>("Counter", readCounter);
    kinds.add<ParkingSpace>("ParkingSpace", [](ParkingSpace&, FieldReader& in) {
        // The results of reference are ignored here, so a bay that leaves out a node still loads.
        in.reference("onNode", &ParkingSpace::onNode);
        in.reference("stopNode", &ParkingSpace::stopNode);
        in.reference("offNode", &ParkingSpace::offNode);
    });
    kinds.add<NodeMonitor>("NodeMonitor",
                           [](NodeMonitor&, FieldReader& in) { in.reference("TargetNode", &NodeMonitor::TargetNode); });
    kinds.add<PathManager>("PathManager", [](PathManager& paths, FieldReader& in) {
        // Each judge: its node (a reference) and, per link, the facilities behind it.
        in.reference("judgeNodes", &PathManager::judgeNodes);
        // Position carries the meaning: entry x goes with entry x of judgeNodes, and its
        // Conditions entry y with link y of that node. Facilities 3 and 4 in the first condition
        // and 7 in the second stand behind links 0 and 1. Reordering or removing an entry
        // therefore shifts the later ones to other links.
        in.readList("judgeConditions", paths.judgeConditions, [](FieldReader& judge, JudgeCondition& condition) {
            judge.readList("Conditions", condition.Conditions,
                           [](FieldReader& one, OneCondition& c) { one.read("facilityIds", c.facilityIds); });
        });
    });
    kinds.add<FacilityCom>("FacilityCom", [](FacilityCom& f, FieldReader& in) {
        readBase<FacilityCom>(in);
        in.read("ConfigID", f.ConfigID);
        in.reference("LvUpList", &FacilityCom::LvUpList);
        in.reference("LvModels", &FacilityCom::LvModels);
        in.reference("CounterList", &FacilityCom::CounterList);
        in.reference("BuildShowObjects", &FacilityCom::BuildShowObjects);
        in.reference("BuildHideObjects", &FacilityCom::BuildHideObjects);
    });
    kinds.add<StationView>("StationView", [](StationView& view, FieldReader& in) {
        in.read("margin", view.margin);
        in.read("coveredTop", view.coveredTop);
        in.read("coveredBottom", view.coveredBottom);
        in.read("furthestLimit", view.furthestLimit);
        in.read("wheelNotchesAcrossZoom", view.wheelNotchesAcrossZoom);
        // 0 must pass, since it asks for the rig's own limit and is not a distance.
        if (!(view.furthestLimit >= 0.0f)) in.fail("furthestLimit", "a distance, or 0 for the rig's own");
        if (!(view.wheelNotchesAcrossZoom >= 0.0f))
            in.fail("wheelNotchesAcrossZoom", "a number of notches, or 0 to leave the wheel alone");
        if (!(view.margin >= 0.0f)) in.fail("margin", "a border of 0 metres or more");
        // The sum is tested as well as each share: 0.5 and 0.5 would leave no uncovered height,
        // while 0.25 and 0.5 leave a quarter. A bad coveredBottom is reported under coveredTop
        // too.
        if (!(view.coveredTop >= 0.0f && view.coveredBottom >= 0.0f && view.coveredTop + view.coveredBottom < 1.0f))
            in.fail("coveredTop", "shares of the window's height, top and bottom together less than 1");
    });
    kinds.add<BuildingCom>("BuildingCom", [](BuildingCom& b, FieldReader& in) {
        readBase<BuildingCom>(in);
        in.read("ConfigID", b.ConfigID);
        in.reference("CounterList", &BuildingCom::CounterList);
        in.reference("HideList", &BuildingCom::HideList);
        in.reference("LockedLook", &BuildingCom::LockedLook);
    });
    kinds.add<CircleProgress>("CircleProgress", [](CircleProgress& ring, FieldReader& in) {
        // The two rings by their paths under the widget, so that each copy finds its own.
        for (auto [field, part] :
             {std::pair{"progressBg", &ring.progressBg}, {"progressTarget", &ring.progressTarget}}) {
            // part points into ring, so setPath changes the component being read. The first entry
            // above spells out std::pair because the braced entry after it takes its type from
            // there; both members must have the same type.
            std::string path;
            if (in.read(field, path)) part->setPath(path);
        }
    });
    // There is nothing to read, but the kind has to be registered for a scene to name it. The same
    // holds for AngryManager.
    kinds.add<AdBusSpawner>("AdBusSpawner", [](AdBusSpawner&, FieldReader&) {});
    kinds.add<VipCarPath>("VipCarPath", [](VipCarPath&, FieldReader& in) {
        in.reference("VipCarTemplate", &VipCarPath::VipCarTemplate);
        in.reference("startNode", &VipCarPath::startNode);
        in.reference("stopNode", &VipCarPath::stopNode);
        in.reference("endGo", &VipCarPath::endGo);
    });
    kinds.add<VipTuHao>("VipTuHao", [](VipTuHao& v, FieldReader& in) {
        in.reference("VipTuHaoTemplate", &VipTuHao::VipTuHaoTemplate);
        in.reference("startNode", &VipTuHao::startNode);
        in.reference("stopNode", &VipTuHao::stopNode);
        in.reference("endNode", &VipTuHao::endNode);
        in.reference("Plane", &VipTuHao::Plane);
        in.reference("Effect", &VipTuHao::Effect);
        in.reference("AirEffext", &VipTuHao::AirEffext);
        // A plain value is written straight into the component, so this reader needs v, while the
        // references above go by member pointer.
        in.read("flightOffset", v.flightOffset);
    });
    kinds.add<CourierCar>("CourierCar", readCourier);
    kinds.add<Garage>("Garage", readGarage);
    kinds.add<VendingMachine>("VendingMachine", readVending);
    kinds.add<TicketMachine>("TicketMachine", readTicketMachine);
    kinds.add<AngryManager>("AngryManager", [](AngryManager&, FieldReader&) {});
    kinds.add<ExpressionManager>("ExpressionManager", [](ExpressionManager&, FieldReader& in) {
        in.reference("angryNodesList", &ExpressionManager::angryNodesList);
    });
    kinds.add<OfficeCom>("OfficeCom", [](OfficeCom& o, FieldReader& in) {
        readBase<OfficeCom>(in);
        in.read("ConfigID", o.ConfigID);
    });
}

}  // namespace PassengerOrvellan
