// The settings popup: the sound and music switches and the restore-purchases
// button. Each switch is stored at once ("soundConfig", "musicConfig": 1 on,
// 0 off, absent on) and takes effect at once: sound off mutes the interface's
// sounds and the game's own (AudioManager reads the same key), music off
// silences the station's music. The stored values survive a restart; the
// popup reads them each time it opens. A stored value other than 0 or 1 reads
// as on, as the rest of the game reads it, and is written back as 1 the next
// time that switch is used. The popup closes itself by its view's name, so
// its twin Popup_Optionnew (another layout) works the same.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "content/UiNames.h"
#include "engine/Component.h"
#include "screens/ScreenParts.h"
#include "ui/Toggle.h"

namespace PassengerOrvellan {

class Popup_Option : public engine::Cloneable<Popup_Option> {
public:
    static constexpr std::string_view kPopupName = UiNames::Popup::Option;
    static constexpr int kSound = 0;
    static constexpr int kMusic = 1;

    screens::ObjectRef soundOnImg, soundOffImg, musicOnImg, musicOffImg;
    ui::ChildRef<ui::Toggle> soundToggle, musicToggle;
    ui::ChildRef<ui::Button> restoreButton, closeButton;

    // The toggles' on and off: type 0 sound, 1 music.
    void ToggleOnCallBack(int type);
    void ToggleOffCallBack(int type);
    void RestoreOrder();
    // Shows this popup (the one its view names) through the popup queue.
    void OnShow();
    void OnClose();
    // The popup's name: its view's ("Popup_Option" or the twin's).
    std::string popupName() const;

    int soundConfig() const { return m_soundConfig; }
    int musicConfig() const { return m_musicConfig; }

    void start() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "Popup_Option"; }

private:
    void readStored();
    void apply(int type, bool on);
    void bind(const ui::ChildRef<ui::Button>& ref, std::function<void()> action);

    int m_soundConfig = 1;
    int m_musicConfig = 1;
    ui::View* view_ = nullptr;
    ui::Connection showId_ = 0;
    std::vector<std::pair<ui::Toggle*, ui::Connection>> toggles_;
    std::vector<std::pair<ui::Button*, ui::Connection>> bound_;
};

// The settings popup's twin ("Popup_Optionnew"): the same switches and
// restore button on a layout of its own, opened with OnShow().
class Popup_Optionnew final : public engine::Cloneable<Popup_Optionnew, Popup_Option> {
public:
    std::string_view typeName() const override { return "Popup_Optionnew"; }
};

}  // namespace PassengerOrvellan
