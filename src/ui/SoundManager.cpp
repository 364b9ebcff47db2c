#include "ui/SoundManager.h"

namespace ui {

SoundManager& SoundManager::instance() {
    static SoundManager manager;
    return manager;
}

void SoundManager::play(std::string_view sound) {
    if (effectsMuted_) return;
    ++played_;
    last_.assign(sound);
    if (player_) player_->play(sound);
}

void SoundManager::reset() {
    effectsMuted_ = false;
    played_ = 0;
    last_.clear();
}

}  // namespace ui
