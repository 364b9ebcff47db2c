/*
 * Plays overlapping sound effects and one looping music clip from WAV files through SDL_mixer. If
 * the audio device cannot be opened, the constructor logs it and play and music return at once, so
 * the game runs silent. Effects are loaded on first use and kept until destruction, while music
 * holds one clip at a time.
 */
#include "MixerSoundPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/Log.h"

namespace desktop {

MixerSoundPlayer::MixerSoundPlayer(std::filesystem::path soundsFolder) : folder_(std::move(soundsFolder)) {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            engine::Log::error(std::string("sound: no audio device, the game is silent: ") + SDL_GetError());
            return;
        }
        // Remembered so that the destructor shuts audio down only if it was started here, even
        // when opening the mixer then fails.
        ownAudio_ = true;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine::Log::error(std::string("sound: no audio device, the game is silent: ") + Mix_GetError());
        return;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
}

MixerSoundPlayer::~MixerSoundPlayer() {
    if (open_) {
        // Playback stops before the music and chunks are freed, and both are freed before the
        // mixer closes.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        for (auto& [name, c] : chunks_)
            if (c) Mix_FreeChunk(c);
        Mix_CloseAudio();
    }
    if (ownAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerSoundPlayer::chunk(std::string_view sound) {
    if (const auto it = chunks_.find(sound); it != chunks_.end()) return it->second;
    const std::filesystem::path file = folder_ / (std::string(sound) + ".wav");
    Mix_Chunk* c = Mix_LoadWAV(file.string().c_str());
    if (!c) engine::Log::error("sound: " + file.string() + " cannot be played, the sound is silent: " + Mix_GetError());
    // A failed load is stored as null too, so a bad file is tried and logged once.
    chunks_.emplace(std::string(sound), c);
    return c;
}

void MixerSoundPlayer::play(std::string_view sound) {
    if (!open_) return;
    if (Mix_Chunk* c = chunk(sound)) Mix_PlayChannel(-1, c, 0);  // a free channel: sounds overlap
}

void MixerSoundPlayer::music(std::string_view clip, bool on) {
    if (!open_) return;
    // A new clip clears musicOn_, so the check below lets it start; an empty name just stops and
    // frees the old one.
    if (clip != musicClip_) {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        music_ = nullptr;
        musicClip_.assign(clip);
        musicOn_ = false;
        if (!clip.empty()) {
            const std::filesystem::path file = folder_ / (musicClip_ + ".wav");
            music_ = Mix_LoadMUS(file.string().c_str());
            if (!music_)
                engine::Log::error("sound: " + file.string() +
                                   " cannot be played, the music is silent: " + Mix_GetError());
        }
    }
    // Repeating the same request changes nothing, so music keeps its place.
    if (!music_ || on == musicOn_) return;
    musicOn_ = on;
    if (!on) {
        Mix_PauseMusic();
    } else if (Mix_PausedMusic()) {
        Mix_ResumeMusic();
    } else {
        Mix_PlayMusic(music_, -1);
    }
}

}  // namespace desktop
