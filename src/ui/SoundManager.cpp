#include "ui/SoundManager.h"

namespace ui {

SoundManager& SoundManager::instance() {
    static SoundManager manager;
    return manager;
}

}  // namespace ui
