// A sound player on a scene object: a clip name, volume, loop and mute. The
// desktop front end plays it; headless it only keeps its state.
#pragma once

#include <string>

#include "engine/Component.h"

namespace engine {

class AudioSource : public Cloneable<AudioSource> {
public:
    std::string clip;
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_ && !mute; }

    std::string_view typeName() const override { return "AudioSource"; }
    void onEnable() override {
        if (playOnAwake) playing_ = true;
    }

private:
    bool playing_ = false;
};

}  // namespace engine
