// Transport: a vehicle's load and looks. It keeps the passengers aboard and
// the seats, lets its passengers off through its own spawn point (a child of
// the vehicle's object) at the unloading stop and closes the doors when it
// leaves a node, and shows its skin: cars one of the children "0" to "9" at
// random, facility vehicles the child named after the facility's current
// stage, switched when the stage changes. Cars other than kind 104 count in
// the game manager's CarCount from registration until their entry is dropped.
#pragma once

#include <map>

#include "engine/SceneObject.h"
#include "simulation/Entities.h"

namespace PassengerOrvellan::Objects {
class InitialSpawnPoint;
}

namespace PassengerOrvellan {

class Transport final : public Entities::TransportRole {
public:
    Transport(Entities::TransportEntity& entity, int parentId, engine::SceneObject* spawner, bool isCar);

    Entities::TransportEntity* entity;
    int ParentId;
    int curPassenger = 0;
    int maxPassenger = 0;
    engine::ComponentRef<Objects::InitialSpawnPoint> spawner;
    bool isCar;
    int curId = -1;
    std::map<int, engine::ObjectRef> _modelDic;
    bool _isInit = false;

    // Collects and shows the skin.
    void Init();
    // Handed out again by its pool: cars draw a new skin.
    void Activate();
    // Boards one passenger; false when full.
    bool AddPassenger();
    void getOffPassenger(VirtualNodes::VirtualNode* startNode);
    void closeDoor();

    void OnRemoved() override;
    void UpdateTransport() override;
    int CurPassenger() const override { return curPassenger; }
    int MaxPassenger() const override { return maxPassenger; }
    void GetOffPassenger(VirtualNodes::VirtualNode* node) override { getOffPassenger(node); }
    void CloseDoors() override { closeDoor(); }

private:
    void Show(int skinId);
    // Passengers still to get off through the door.
    int alighting_ = 0;
    int CurrentStage() const;
};

}  // namespace PassengerOrvellan
