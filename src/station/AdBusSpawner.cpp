/*
 * Turns a granted bus into one more spawn by raising spawnMaxNum on the spawn point of the same
 * object. start() registers the component with the ad manager, and onDestroy() withdraws it.
 */
#include "station/AdBusSpawner.h"

#include "engine/Log.h"
#include "station/InitialSpawnPoint.h"

namespace PassengerOrvellan {

namespace {
Objects::InitialSpawnPoint* spawnPointOf(engine::SceneObject& object) {
    return object.getComponent<Objects::InitialSpawnPoint>();
}
}  // namespace

void AdBusSpawner::start() {
    Objects::InitialSpawnPoint* spawn = spawnPointOf(sceneObject());
    if (!spawn) {
        engine::Log::error("AdBusSpawner " + sceneObject().name() + ": no spawn point beside it; no bus can come");
        return;
    }
    if (AdManager* ads = AdManager::instance()) ads->ADBusSpawner = this;
}

void AdBusSpawner::onDestroy() {
    // Clears just its own registration, so another spawner that has registered since stays in
    // place.
    if (AdManager* ads = AdManager::instance(); ads && ads->ADBusSpawner == this) ads->ADBusSpawner = nullptr;
}

int AdBusSpawner::Pending() const {
    const Objects::InitialSpawnPoint* spawn = sceneObject().getComponent<Objects::InitialSpawnPoint>();
    return spawn && spawn->spawnMaxNum > 0 ? spawn->spawnMaxNum : 0;
}

void AdBusSpawner::SpawnOneBus() {
    Objects::InitialSpawnPoint* spawn = spawnPointOf(sceneObject());
    if (!spawn) return;
    // Counting from Pending() treats a negative number as zero: -1 becomes 1, and 2 becomes 3.
    spawn->spawnMaxNum = Pending() + 1;
    spawn->isSpawning = true;
}

}  // namespace PassengerOrvellan
