// The desktop game's sound player, on SDL2_mixer: the short sounds on mixing
// channels that overlap, the music looped on its own. Sounds are the files
// <sounds folder>/<name>.wav. A file missing or not decodable leaves that sound
// silent with one log line; no audio device leaves all sound silent with one
// log line; the game runs either way.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include <SDL_mixer.h>

#include "ui/SoundManager.h"

namespace desktop {

class MixerSoundPlayer final : public ui::SoundPlayer {
public:
    static constexpr int kChannels = 16;

    explicit MixerSoundPlayer(std::filesystem::path soundsFolder);
    ~MixerSoundPlayer() override;
    MixerSoundPlayer(const MixerSoundPlayer&) = delete;
    MixerSoundPlayer& operator=(const MixerSoundPlayer&) = delete;

    bool open() const { return open_; }
    void play(std::string_view sound) override;
    void music(std::string_view clip, bool on) override;

private:
    Mix_Chunk* chunk(std::string_view sound);

    std::filesystem::path folder_;
    bool open_ = false;
    bool ownAudio_ = false;
    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;  // null: silent, said once
    Mix_Music* music_ = nullptr;
    std::string musicClip_;
    bool musicOn_ = false;
};

}  // namespace desktop
