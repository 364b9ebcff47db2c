// TicketMachine: a decoration by a building's machine that changes its model
// every ten levels of that machine (GetBuildingLvById(ParentId, Index)): the
// child "0" to "9" of its "models" object, model min(lv / 10, 9). A level
// out of range (past 99, or negative from a damaged save) shows the nearest
// model, 9 or 0. It follows the level on every frame.
//
// A missing "models" object or model is said once in the log; the machine
// then shows what it has.
#pragma once

#include <map>
#include <string_view>

#include "engine/Component.h"
#include "engine/SceneObject.h"

namespace PassengerOrvellan {

class TicketMachine : public engine::Cloneable<TicketMachine> {
public:
    static constexpr std::string_view kModels = "models";

    int ParentId = 0;  // the building
    int Index = 0;     // its machine
    int _modelIdx = -1;
    std::map<int, engine::ObjectRef> _modelDic;

    // The model a machine level shows.
    static int ModelFor(int level);

    void start() override;
    void update() override;
    std::string_view typeName() const override { return "TicketMachine"; }

private:
    int Level() const;
    void Show(int model);
    bool warned_ = false;
};

}  // namespace PassengerOrvellan
