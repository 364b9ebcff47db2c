/*
 * Shows one numbered child model at a time, picked from the machine's level in the progress
 * manager. start hides the models it finds and files them by number; update then compares the
 * wanted number with _modelIdx each frame and switches objects only when it differs.
 */
#include "station/TicketMachine.h"

#include <algorithm>
#include <string>

#include "economy/Config.h"
#include "engine/Log.h"
#include "progress/GameDataManager.h"

namespace PassengerOrvellan {

int TicketMachine::ModelFor(int level) {
    return std::clamp(level / Config::Building_Skin_Total, 0, Config::Building_Skin_Total - 1);
}

int TicketMachine::Level() const { return GameDataManager::instance().GetBuildingLvById(ParentId, Index); }

void TicketMachine::start() {
    _modelDic.clear();
    engine::SceneObject* models = sceneObject().findChild(kModels);
    if (!models) {
        warned_ = true;
        engine::Log::error("TicketMachine " + sceneObject().name() + ": no \"models\" child; it shows no model");
    } else {
        for (int i = 0; i < Config::Building_Skin_Total; ++i) {
            if (engine::SceneObject* model = models->findChild(std::to_string(i))) {
                model->setActive(false);
                _modelDic[i] = engine::ObjectRef(model);
            }
        }
    }
    // No model has the key -1, so the first Show has nothing to hide.
    _modelIdx = -1;
    Show(ModelFor(Level()));
}

void TicketMachine::update() {
    const int model = ModelFor(Level());
    if (model != _modelIdx) Show(model);
}

void TicketMachine::Show(int model) {
    if (const auto shown = _modelDic.find(_modelIdx); shown != _modelDic.end())
        if (engine::SceneObject* o = shown->second.get()) o->setActive(false);
    // Recorded even if the model turns out to be missing, otherwise update would call Show again
    // on each frame.
    _modelIdx = model;
    const auto next = _modelDic.find(model);
    engine::SceneObject* o = next == _modelDic.end() ? nullptr : next->second.get();
    if (o) {
        o->setActive(true);
    } else if (!warned_) {
        // start sets the same flag when "models" is absent, so that case doesn't log a second
        // error here.
        warned_ = true;
        engine::Log::error("TicketMachine " + sceneObject().name() + ": no model " + std::to_string(model) +
                           " under \"models\"; it shows none");
    }
}

}  // namespace PassengerOrvellan
