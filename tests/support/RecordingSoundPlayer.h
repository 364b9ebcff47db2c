// A sound player that records what the game asked to hear: the short sounds
// in order and the music's last state. Install it with
// ui::SoundManager::instance().setPlayer(&spy) (RecordingSoundPlayer::Installed
// puts it in and takes it out again).
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "ui/SoundManager.h"

struct RecordingSoundPlayer final : ui::SoundPlayer {
    std::vector<std::string> played;
    std::string musicClip;
    bool musicOn = false;
    int musicChanges = 0;

    void play(std::string_view sound) override { played.emplace_back(sound); }
    void music(std::string_view clip, bool on) override {
        musicClip.assign(clip);
        musicOn = on;
        ++musicChanges;
    }
    std::size_t count(std::string_view sound) const {
        return static_cast<std::size_t>(std::count(played.begin(), played.end(), sound));
    }

    // Installed on the run's sound manager for the life of this object.
    struct Installed {
        RecordingSoundPlayer& spy;
        explicit Installed(RecordingSoundPlayer& s) : spy(s) { ui::SoundManager::instance().setPlayer(&spy); }
        ~Installed() { ui::SoundManager::instance().setPlayer(nullptr); }
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;
    };
};
