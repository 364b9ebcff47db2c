/*
 * Connects the sound and music switches to their stored settings and to the audio they control.
 * Opening the popup runs readStored, which goes from the settings to the screen; using a switch
 * runs apply, which goes from the screen to the settings and then mutes or unmutes. The two
 * directions are kept apart so that showing the popup does not count as using a switch. Opening
 * and closing go through the popup queue under the name popupName() gives.
 */
#include "screens/Popup_Option.h"

#include "effects/AudioManager.h"
#include "engine/AudioSource.h"
#include "engine/Log.h"
#include "flow/GameManager.h"
#include "flow/PurchaseConfig.h"
#include "progress/SettingKeys.h"
#include "ui/PopupQueue.h"
#include "ui/SoundManager.h"

namespace PassengerOrvellan {

void Popup_Option::bind(const ui::ChildRef<ui::Button>& ref, std::function<void()> action) {
    // A button absent from the layout is skipped, and the connection is kept with its button so
    // that onDestroy can remove it.
    if (ui::Button* b = ref.get(sceneObject())) bound_.emplace_back(b, b->onClick.add(std::move(action)));
}

void Popup_Option::start() {
    const engine::SceneObject& self = sceneObject();
    // One loop serves both switches; the type paired with each toggle tells the callbacks which
    // setting to change.
    for (auto [ref, type] : {std::pair{&soundToggle, kSound}, std::pair{&musicToggle, kMusic}}) {
        ui::Toggle* t = ref->get(self);
        if (!t) continue;
        const auto kind = type;  // a structured binding cannot be captured everywhere
        toggles_.emplace_back(t, t->onValueChanged.add([this, kind](bool on) {
            if (on)
                ToggleOnCallBack(kind);
            else
                ToggleOffCallBack(kind);
        }));
    }
    bind(restoreButton, [this] { RestoreOrder(); });
    bind(closeButton, [this] { OnClose(); });
    if ((view_ = sceneObject().getComponent<ui::View>())) showId_ = view_->onShow.add([this] { readStored(); });
    // Read once here as well, so the switches are right even if the view was shown before the
    // handler above was added.
    readStored();
}

void Popup_Option::onDestroy() {
    // The handlers capture this object, so they are removed before it goes away.
    for (auto& [t, id] : toggles_) t->onValueChanged.remove(id);
    toggles_.clear();
    for (auto& [b, id] : bound_) b->onClick.remove(id);
    bound_.clear();
    if (view_) view_->onShow.remove(showId_);
    view_ = nullptr;
}

// The switches as stored, shown without writing anything back.
void Popup_Option::readStored() {
    // Anything but 0 counts as on: a stored 5 gives 1 here, while the setting itself stays 5.
    m_soundConfig = SettingKeys::soundConfig.get() == 0 ? 0 : 1;
    m_musicConfig = SettingKeys::musicConfig.get() == 0 ? 0 : 1;
    const engine::SceneObject& self = sceneObject();
    for (auto [ref, type, on] :
         {std::tuple{&soundToggle, kSound, m_soundConfig == 1}, std::tuple{&musicToggle, kMusic, m_musicConfig == 1}}) {
        // The false keeps the toggle from announcing the change; otherwise its handler would run
        // apply and write the setting.
        if (ui::Toggle* t = ref->get(self)) t->setIsOn(on, false);
        const bool sound = type == kSound;
        screens::setActive(sound ? soundOnImg : musicOnImg, self, on);
        screens::setActive(sound ? soundOffImg : musicOffImg, self, !on);
    }
}

// Changes the member, the stored setting, the two images and the audio together, so they agree
// after each use. An unknown type changes nothing and is logged.
void Popup_Option::apply(int type, bool on) {
    const engine::SceneObject& self = sceneObject();
    const int value = on ? 1 : 0;
    if (type == kSound) {
        m_soundConfig = value;
        SettingKeys::soundConfig.set(value);
        screens::setActive(soundOnImg, self, on);
        screens::setActive(soundOffImg, self, !on);
        // The setting says on and the audio takes muted, hence the negation: value 1 means muted
        // false.
        ui::SoundManager::instance().setEffectsMuted(!on);
    } else if (type == kMusic) {
        m_musicConfig = value;
        SettingKeys::musicConfig.set(value);
        screens::setActive(musicOnImg, self, on);
        screens::setActive(musicOffImg, self, !on);
        // The music's source is the game manager's; the audio manager follows the key this frame.
        if (GameManager* game = GameManager::instance())
            if (auto* music = game->sceneObject().getComponent<engine::AudioSource>()) music->mute = !on;
    } else {
        engine::Log::error("Popup_Option: no switch of type " + std::to_string(type));
    }
}

void Popup_Option::ToggleOnCallBack(int type) { apply(type, true); }
void Popup_Option::ToggleOffCallBack(int type) { apply(type, false); }

std::string Popup_Option::popupName() const {
    // The view's name lets one class serve both layouts; without a view the fixed name is used.
    const auto* view = sceneObject().getComponent<ui::View>();
    return view ? view->name() : std::string(kPopupName);
}

void Popup_Option::OnShow() { ui::PopupQueue::canvas(UiNames::Popup::Canvas).Show(popupName()); }

void Popup_Option::RestoreOrder() {
    // Closed first, then the restore popup is shown at the end without waiting for the store's
    // answer, and also when there is no shop.
    ui::PopupQueue::canvas(UiNames::Popup::Canvas).Close(popupName());
    // The shop asks the store and puts the lasting products back when it answers.
    if (PurchaseConfig* shop = PurchaseConfig::instance())
        shop->RequestRestore();
    else
        engine::Log::error("Popup_Option: no shop to restore the purchases through");
    engine::Log::info("show restore");
    ui::PopupQueue::canvas(UiNames::Popup::Canvas).Show(UiNames::Popup::Restore);
}

void Popup_Option::OnClose() { ui::PopupQueue::canvas(UiNames::Popup::Canvas).Close(popupName()); }

}  // namespace PassengerOrvellan
