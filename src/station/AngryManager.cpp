/*
 * Finds mood pictures in two steps: GetPicNameByNodeName picks a picture name from a node's name,
 * and GetTexureByName looks up its resource path in the dictionary that onCreate fills.
 */
#include "station/AngryManager.h"

#include "engine/Log.h"

namespace PassengerOrvellan {

void AngryManager::onCreate() {
    Singleton<AngryManager>::onCreate();
    angryPicDict.clear();
    const auto load = [this](std::string_view name) {
        // emplace leaves an existing entry as it is, so a repeated name does no harm.
        angryPicDict.emplace(std::string(name), std::string(AngryPicName::kFolder) + std::string(name));
    };
    for (std::string_view name : picNameArr) load(name);
    load(AngryPicName::kDefault);
}

std::string AngryManager::GetTexureByName(std::string_view name) const {
    if (const auto it = angryPicDict.find(name); it != angryPicDict.end()) return it->second;
    engine::Log::error("AngryManager: no mood picture \"" + std::string(name) + "\"; the plain face is shown");
    return std::string(AngryPicName::kFolder) + std::string(AngryPicName::kDefault);
}

std::string AngryManager::GetPicNameByNodeName(std::string_view nodeName) {
    // The order of the list decides when a node's name contains several of these names.
    for (std::string_view name : AngryPicName::nameArr)
        if (nodeName.find(name) != std::string_view::npos) return std::string(name);
    return std::string(AngryPicName::kDefault);
}

}  // namespace PassengerOrvellan
