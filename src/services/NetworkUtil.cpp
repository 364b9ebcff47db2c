/*
 * Counts each report and hands it to the installed sender, keeping the outcome of start reports in
 * two flags.
 */
#include "services/NetworkUtil.h"

#include "engine/SceneObject.h"

namespace PassengerOrvellan {

NetworkUtil& NetworkUtil::Instance() {
    if (instanceExists()) return *instance();
    return engine::createObject("NetWorkUtil").addComponent<NetworkUtil>();
}

void NetworkUtil::PostStart() {
    ++startPosts_;
    isStarting = true;
    // Calling an empty std::function throws, so it is tested first.
    const bool ok = sender_ && sender_(Report::Start, false);
    isStarting = false;
    // Never reset here, so one success outlasts later failures.
    if (ok) isStartSuccess = true;
}

void NetworkUtil::PostGame(bool isFirstSend) {
    ++gamePosts_;
    if (sender_) sender_(Report::Game, isFirstSend);
}

}  // namespace PassengerOrvellan
