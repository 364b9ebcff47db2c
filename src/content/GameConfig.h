// The game's static content tables, as read from the "config" document.
// Every field is named as its key in the document; a key missing from the
// document leaves the field zero or empty.
#pragma once

#include <string>
#include <vector>

namespace PassengerOrvellan {

struct FacilityChild {
    int id = 0;
    std::string name;
    std::string des;
    int minLv = 0;
    int maxLv = 0;  // level 1 at which the next stage begins; -1 for the final stage
    float add = 0.0f;
};

struct FacilityData {
    int id = 0;
    std::string name;
    std::string des;
    std::string newCost;
    std::vector<std::string> value1;  // [0] level-1 cost base, [1] price base, [2] price per level
    std::vector<std::string> value2;  // [0] level-2 cost base, [1] seats base, [2] seats per level
    std::vector<std::string> value3;  // [0] level-3 cost base, [1] interval base, [2] seconds off per level
    std::vector<std::string> lvUpName;
    std::vector<std::string> lvUpDes;
    std::vector<FacilityChild> children;
};

struct BuildData {
    int id = 0;
    std::string name;
    std::string childName;
    std::string des;
    std::string childDes;
    std::string newChildDes;
};

struct PropagandaData {
    int id = 0;
    std::string name;
    float add = 0.0f;
    int duration = 0;
    std::string newCost;
};

struct TaskData {
    int id = 0;
    std::string name;
    std::string des;
    int awardType = 0;  // 0 money, 1 diamonds
    std::string awardNum;
    int targetType = 0;
    int targetId = 0;
    int taskType = 0;
    int taskValue = 0;
};

struct GuideData {
    int id = 0;
    std::string name;
    std::string des;
    int headId = 0;
    float delayTime = 0.0f;
};

struct LegendaryData {
    int id = 0;
    std::string title;
    std::string des;
    int valueBase = 0;
    int costBase = 0;
    int costAdd = 0;
    int maxLv = 0;
    std::string mark;
};

struct TimeLimitedTaskData {
    int id = 0;
    std::string des;
    int awardType = 0;
    int awardBase = 0;
    int targetBase = 0;
    int time = 0;
};

struct GameConfig {
    std::vector<FacilityData> FacilityConfig;
    std::vector<PropagandaData> PropagandaConfig;
    std::vector<TaskData> TaskConfig;
    std::vector<TaskData> NewTaskConfig;
    std::vector<BuildData> BuidingConfig;
    std::vector<GuideData> GuideConfig;
    std::vector<LegendaryData> LegendaryConfig;
    std::vector<TimeLimitedTaskData> TimeLimitedTaskConfig;
};

}  // namespace PassengerOrvellan
