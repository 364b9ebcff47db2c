// A task row was claimed: the task list takes the row away and fills up.
#pragma once

#include "util/EventManager.h"

namespace PassengerOrvellan {

struct TaskEvent {
    int taskId = 0;
    static void Trigger(int taskId) { Core::Utilities::EventManager::TriggerEvent(TaskEvent{taskId}); }
};

}  // namespace PassengerOrvellan
