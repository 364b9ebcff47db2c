// The game's named sounds and the station's music, played through the one
// sound player (ui::SoundManager::player()).
//
// PlayAudio plays a sound once, over any already playing, unless the stored
// "soundConfig" is 0 (absent: on). Every frame the stored switches are
// honoured at once: "soundConfig" 0 mutes the interface's sounds too, and the
// music plays while its source plays and "musicConfig" is not 0.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "effects/EffectKinds.h"
#include "effects/EffectsTable.h"
#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/SceneObject.h"

namespace PassengerOrvellan {

class AudioManager : public engine::Cloneable<AudioManager> {
public:
    // The manager on screen; null while none exists.
    static AudioManager* Instance;
    // Plays through the manager on screen; nothing without one.
    static void Play(AudioName name);

    std::vector<AudioRes> audioRes;
    // The music's source (the game manager's); none: no music.
    engine::ComponentRef<engine::AudioSource> audioSource;

    // Takes the table's clips (every name once).
    void Configure(const std::vector<AudioRes>& table);
    void PlayAudio(AudioName name);
    const std::string* ClipOf(AudioName name) const;

    void onCreate() override;
    void lateUpdate() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "AudioManager"; }

private:
    std::map<AudioName, std::string> m_aduioDic;
    // The music as last told to the player.
    std::string musicClip_;
    bool musicOn_ = false;
    bool musicTold_ = false;
};

}  // namespace PassengerOrvellan
