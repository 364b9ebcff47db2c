#include "services/NetworkUtil.h"

#include "engine/SceneObject.h"

namespace PassengerOrvellan {

NetworkUtil& NetworkUtil::Instance() {
    if (s_instance) return *s_instance;
    auto& object = engine::createObject("NetWorkUtil");
    object.setDontDestroyOnLoad(true);
    return object.addComponent<NetworkUtil>();
}

void NetworkUtil::onCreate() {
    if (!s_instance) s_instance = this;
}

void NetworkUtil::onDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

void NetworkUtil::PostStart() {
    ++startPosts_;
    isStarting = true;
    const bool ok = sender_ && sender_(Report::Start, false);
    isStarting = false;
    if (ok) isStartSuccess = true;
}

void NetworkUtil::PostGame(bool isFirstSend) {
    ++gamePosts_;
    if (sender_) sender_(Report::Game, isFirstSend);
}

}  // namespace PassengerOrvellan
