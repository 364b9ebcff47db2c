// The interface's sound manager: the one way out to the speakers. The short
// sounds of the screens (button clicks) go through play(), which one switch
// mutes; the game's own sounds and its music reach the same player through
// player(). The front end installs the player; without one (headless) every
// sound is silent.
#pragma once

#include <string>
#include <string_view>

namespace ui {

// Plays the game's sounds by name. A name the player cannot play is silent.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Plays a short sound once, over whatever is already playing.
    virtual void play(std::string_view sound) = 0;
    // Loops the music named (from its start when it changes) while on;
    // silent while off.
    virtual void music(std::string_view clip, bool on) = 0;
};

// A player that plays nothing: the headless game's.
class SilentSoundPlayer final : public SoundPlayer {
public:
    void play(std::string_view) override {}
    void music(std::string_view, bool) override {}
};

class SoundManager {
public:
    // The run's sound manager, made on first use; it ends with the run.
    static SoundManager& instance();

    // Mutes (or unmutes) the interface's sound effects.
    void setEffectsMuted(bool muted) { effectsMuted_ = muted; }
    bool effectsMuted() const { return effectsMuted_; }

    // Plays the sound unless effects are muted.
    void play(std::string_view sound);

    // The installed player, or a silent one; null installs the silent one.
    SoundPlayer& player() { return player_ ? *player_ : silent_; }
    void setPlayer(SoundPlayer* player) { player_ = player; }

private:
    bool effectsMuted_ = false;
    SoundPlayer* player_ = nullptr;
    SilentSoundPlayer silent_;
};

}  // namespace ui
