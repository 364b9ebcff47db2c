// The UI framework's sound manager: one switch that mutes every sound effect.
#pragma once

namespace ui {

class SoundManager {
public:
    static SoundManager& instance();
    void setEffectsMuted(bool muted) { effectsMuted_ = muted; }
    bool effectsMuted() const { return effectsMuted_; }

private:
    bool effectsMuted_ = false;
};

}  // namespace ui
