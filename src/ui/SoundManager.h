// The interface's sound manager: plays the short sounds of the screens
// (button clicks) and has one switch that mutes every sound effect. The
// front end plugs a player in; headless the sounds are only counted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ui {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play(std::string_view sound) = 0;
};

class SoundManager {
public:
    // The run's sound manager, made on first use; it ends with the run.
    static SoundManager& instance();

    // Mutes (or unmutes) all sound effects.
    void setEffectsMuted(bool muted) { effectsMuted_ = muted; }
    bool effectsMuted() const { return effectsMuted_; }

    // Plays the sound unless effects are muted.
    void play(std::string_view sound);
    void setPlayer(SoundPlayer* player) { player_ = player; }

    // Sounds played (not muted) so far, and the last of them.
    std::size_t playedCount() const { return played_; }
    const std::string& lastPlayed() const { return last_; }
    // Unmuted, nothing played (a new run in tests).
    void reset();

private:
    bool effectsMuted_ = false;
    SoundPlayer* player_ = nullptr;
    std::size_t played_ = 0;
    std::string last_;
};

}  // namespace ui
