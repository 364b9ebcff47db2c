/*
 * Turns sound names into clips and keeps the player's music in step with the stored switches and
 * the music source. Configure must fill the map first, since PlayAudio logs a name it cannot find
 * and plays nothing. lateUpdate compares the wanted music with what the player was last told, and
 * onDestroy uses the same memory to stop it.
 */
#include "effects/AudioManager.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "ui/SoundManager.h"

namespace PassengerOrvellan {

AudioManager* AudioManager::Instance = nullptr;

void AudioManager::Play(AudioName name) {
    if (Instance) Instance->PlayAudio(name);
}

void AudioManager::onCreate() {
    // The first manager keeps the place until it is destroyed; a later one never replaces it.
    if (!Instance) Instance = this;
}

void AudioManager::onDestroy() {
    if (musicTold_ && musicOn_) ui::SoundManager::instance().player().music(musicClip_, false);
    if (Instance == this) Instance = nullptr;
}

void AudioManager::Configure(const std::vector<AudioRes>& table) {
    audioRes = table;
    m_aduioDic.clear();
    // On a duplicate name the first clip stays.
    for (const AudioRes& res : table) m_aduioDic.try_emplace(res.name, res.clip);
}

const std::string* AudioManager::ClipOf(AudioName name) const {
    const auto it = m_aduioDic.find(name);
    return it == m_aduioDic.end() ? nullptr : &it->second;
}

void AudioManager::PlayAudio(AudioName name) {
    if (engine::KeyValueStore::current().getInt("soundConfig", 1) == 0) return;
    const std::string* clip = ClipOf(name);
    if (!clip) {
        // The table is checked as it loads; a manager without one plays nothing.
        engine::Log::error("AudioManager: no clip for the sound " + std::string(NameOf(name)));
        return;
    }
    ui::SoundManager::instance().player().play(*clip);
}

void AudioManager::lateUpdate() {
    const auto& store = engine::KeyValueStore::current();
    auto& sounds = ui::SoundManager::instance();
    sounds.setEffectsMuted(store.getInt("soundConfig", 1) == 0);
    const engine::AudioSource* source = audioSource.get();
    const bool on = source && source->isPlaying() && source->enabled() && store.getInt("musicConfig", 1) != 0;
    static const std::string kNone;
    const std::string& clip = source ? source->clip : kNone;
    // musicTold_ forces the first call through, even when the wanted state equals the initial
    // "off, no clip".
    if (musicTold_ && on == musicOn_ && clip == musicClip_) return;
    musicTold_ = true;
    musicOn_ = on;
    musicClip_ = clip;
    sounds.player().music(musicClip_, musicOn_);
}

}  // namespace PassengerOrvellan
