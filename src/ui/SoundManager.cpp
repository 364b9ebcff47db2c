#include "ui/SoundManager.h"

#include "engine/InstanceScope.h"

namespace ui {
namespace {
// The run's sound manager, made on first use and ended with the run
// (engine/InstanceScope.h), so a mute never carries over into the next run.
SoundManager* s_manager = nullptr;
}  // namespace

SoundManager& SoundManager::instance() {
    if (!s_manager) {
        s_manager = new SoundManager();
        engine::InstanceScope::current().adopt(s_manager, [](void* p) {
            if (s_manager == p) s_manager = nullptr;
            delete static_cast<SoundManager*>(p);
        });
    }
    return *s_manager;
}

void SoundManager::play(std::string_view sound) {
    if (!effectsMuted_) player().play(sound);
}

}  // namespace ui
