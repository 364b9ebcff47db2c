/*
 * Keeps a vehicle's passenger count in step with its spawn point and swaps the child model that is
 * visible. Unloading is shared between frames: getOffPassenger copies the load into the spawn
 * point as a budget, and UpdateTransport takes off whatever part of that budget has gone since the
 * frame before. Init gathers the models by number, and Show then switches between them, so
 * Activate does nothing until Init has run.
 */
#include "station/Transport.h"

#include <algorithm>
#include <string>

#include "content/GameConfigManager.h"
#include "economy/Config.h"
#include "engine/Random.h"
#include "flow/GameManager.h"
#include "progress/GameDataManager.h"
#include "station/InitialSpawnPoint.h"
#include "station/SkinPalette.h"

namespace PassengerOrvellan {

using Objects::InitialSpawnPoint;

Transport::Transport(Entities::TransportEntity& entity, int parentId, engine::SceneObject* spawnerObject, bool isCar)
    : entity(&entity), ParentId(parentId), isCar(isCar) {
    if (spawnerObject) spawner = spawnerObject->getComponent<InitialSpawnPoint>();
}

// Gives 0 when the facility has no current child, so a caller can treat the result as an ordinary
// skin number.
int Transport::CurrentStage() const {
    const FacilityChild* stage = GameDataManager::instance().FindFacilityCurrentChild(ParentId);
    return stage ? stage->id : 0;
}

void Transport::Show(int skinId) {
    if (auto it = _modelDic.find(curId); it != _modelDic.end() && it->second) it->second->setActive(false);
    // Recorded even when no model has this number; otherwise UpdateTransport would see a
    // difference and call Show again on each frame.
    curId = skinId;
    auto it = _modelDic.find(skinId);
    if (it == _modelDic.end() || !it->second) return;
    engine::SceneObject& skin = *it->second.get();
    skin.setActive(true);
    const SkinColours& palette = SkinPalette::instance().colours();
    SkinPalette::Paint(skin, isCar ? palette.cars : palette.vehicleStages, skinId);
}

void Transport::Init() {
    _isInit = true;
    if (ParentId == InitialSpawnPoint::kFullVehicle) return;
    engine::SceneObject* object = entity->sceneObject.get();
    if (!object) return;
    _modelDic.clear();
    if (isCar) {
        for (int i = 0; i < Config::Car_Skin_Total; ++i)
            if (auto* child = object->findChild(std::to_string(i))) {
                child->setActive(false);
                _modelDic[i] = child;
            }
        if (_modelDic.contains(0)) {
            // The loop has just hidden the models, so Show must find no earlier one to turn off.
            curId = -1;
            // The count serves as the bound of the draw, so the children have to be numbered from
            // 0 without gaps.
            Show(engine::Random::shared().range(0, static_cast<int>(_modelDic.size())));
        }
        return;
    }
    for (const auto& child : GameConfigManager::instance().GetFacilityById(ParentId).children)
        if (auto* model = object->findChild(std::to_string(child.id))) {
            model->setActive(false);
            _modelDic[child.id] = model;
        }
    curId = -1;
    Show(CurrentStage());
}

void Transport::Activate() {
    if (!isCar || !_isInit || ParentId == 104 || ParentId == 105 || _modelDic.empty()) return;
    Show(engine::Random::shared().range(0, static_cast<int>(_modelDic.size())));
}

bool Transport::AddPassenger() {
    // With maxPassenger still at its initial 0 nobody can board. A refused passenger leaves the
    // task counters alone.
    if (curPassenger >= maxPassenger) return false;
    ++curPassenger;
    auto& gdm = GameDataManager::instance();
    gdm.UpdateTaskValue(0, ParentId, 1, 1);
    gdm.UpdateNewTaskValue(0, ParentId, 1, 1);
    return true;
}

void Transport::getOffPassenger(VirtualNodes::VirtualNode* startNode) {
    InitialSpawnPoint* own = spawner.get();
    // A second call during unloading is ignored, so it cannot reset the budget halfway.
    if (!own || own->isSpawning) return;
    own->spawnMaxNum = curPassenger;
    alighting_ = curPassenger;
    own->startVirtualNode = startNode;
    own->isSpawning = true;
}

void Transport::closeDoor() {
    if (InitialSpawnPoint* own = spawner.get()) own->isSpawning = false;
}

void Transport::UpdateTransport() {
    if (isCar) return;
    // Each passenger the door let off since the last frame leaves the load;
    // passengers boarding meanwhile stay counted.
    if (InitialSpawnPoint* own = spawner.get(); own && own->isSpawning && curPassenger > 0) {
        // With 5 aboard and spawnMaxNum down to 3, gotOff is 2: curPassenger drops to 3 and
        // alighting_ to 3, so the next frame does not count the same two again.
        const int gotOff = alighting_ - std::max(own->spawnMaxNum, 0);
        if (gotOff > 0) {
            curPassenger = std::max(curPassenger - gotOff, 0);
            alighting_ -= gotOff;
        }
    }
    if (!_modelDic.empty()) {
        const int stage = CurrentStage();
        if (stage != curId) Show(stage);
    }
}

void Transport::OnRemoved() {
    if (!isCar || ParentId == InitialSpawnPoint::kFullVehicle) return;
    if (auto* gm = GameManager::instance()) --gm->CarCount;
}

}  // namespace PassengerOrvellan
