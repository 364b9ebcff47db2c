#include "services/NetworkUtil.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace PassengerOrvellan {

NetworkUtil& NetworkUtil::Instance() {
    if (instanceExists()) return *instance();
    return engine::createObject("NetWorkUtil").addComponent<NetworkUtil>();
}

void NetworkUtil::noteNotConfigured() {
    if (saidNotConfigured_) return;
    saidNotConfigured_ = true;
    engine::Log::info("NetworkUtil: no statistics server is configured; reports are not sent");
}

void NetworkUtil::PostStart() {
    if (!channel_) {
        noteNotConfigured();
        return;
    }
    isStarting = true;
    std::weak_ptr<bool> alive = alive_;
    channel_->sendStart([this, alive](const ReportChannel::StartAnswer& answer) {
        if (alive.expired()) return;
        if (answer.failed) {
            engine::Log::error("NetworkUtil: the start report failed: " + answer.error);
            isStarting = false;
        } else if (answer.status == 200) {
            isStarting = false;
            isStartSuccess = true;
        }
    });
}

void NetworkUtil::PostGame(bool isFirstSend) {
    if (!channel_) {
        noteNotConfigured();
        return;
    }
    channel_->sendGame(isFirstSend);
}

}  // namespace PassengerOrvellan
