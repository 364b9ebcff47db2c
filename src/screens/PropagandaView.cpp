/*
 * Lets the player choose a campaign, prices and starts it, and mirrors the one running. OnToggle
 * is the centre: it sets _index, works out _cost and fills the texts, whether called by a toggle,
 * by OnShow or at the start. StartPropaganda spends that _cost and hands the campaign's id and
 * seconds to GameDataManager. The time left is kept there, so update reads it each frame to switch
 * between start button and countdown.
 */
#include "screens/PropagandaView.h"

#include <cmath>
#include <cstdio>

#include "content/GameConfigManager.h"
#include "content/TextManager.h"
#include "economy/Global.h"
#include "engine/Log.h"
#include "progress/GameDataManager.h"

namespace PassengerOrvellan {

namespace {
const Core::Utilities::PropagandaDomain& running() { return GameDataManager::instance().Domain().propaganda; }

// "+50%": the bonus as a whole percentage, or with its decimals when it has some.
std::string percent(float add) {
    char buffer[32];
    // Rounds to a tenth of a percent, which also drops float noise: 0.125 becomes 125, then 12.5,
    // written "+12.5%"; %g leaves out a zero decimal.
    std::snprintf(buffer, sizeof buffer, "+%g%%", std::round(static_cast<double>(add) * 1000.0) / 10.0);
    return buffer;
}
}  // namespace

std::optional<BigInteger> PropagandaView::Cost(const PropagandaData& campaign) {
    const auto multiple = BigInteger::tryParse(campaign.newCost);
    if (!multiple) return std::nullopt;
    // The income is read at the call, so the price follows it: at 200 a second a newCost of 30
    // gives 6000.
    return GameDataManager::instance().GetFacilityEarnTotalPerS() * *multiple;
}

float PropagandaView::Duration(const PropagandaData& campaign) {
    const LegendaryData* longer = GameConfigManager::instance().FindLegendary(kLongCampaigns);
    // A level below zero counts as none, and a missing upgrade row adds nothing. With duration
    // 600, valueBase 5 and level 3 the extra is 15 minutes, so 600 + 900 = 1500 seconds.
    const int lv = std::max(GameDataManager::instance().LegendaryLv(kLongCampaigns), 0);
    const int extraMinutes = longer ? longer->valueBase * lv : 0;
    return static_cast<float>(campaign.duration) + static_cast<float>(extraMinutes) * 60.0f;
}

void PropagandaView::start() { ensureStarted(); }

// The tab may be told to show before its object first comes alive.
void PropagandaView::ensureStarted() {
    if (started_) return;
    // Set before the OnToggle at the end, which would otherwise find the view not started and call
    // back in here without end.
    started_ = true;
    _config = GameConfigManager::instance().Config().PropagandaConfig;
    if (engine::SceneObject* row = screens::objectOf(campaigns, sceneObject())) {
        // One toggle per campaign; toggles beyond the table are hidden.
        int i = 0;
        for (engine::SceneObject* child : row->children()) {
            auto* toggle = child->getComponent<ui::Toggle>();
            if (!toggle) continue;
            // Counts only children with a Toggle, so other objects in the row do not shift the
            // campaigns.
            const int index = i++;
            if (index >= static_cast<int>(_config.size())) {
                child->setActive(false);
                continue;
            }
            // The name, on the toggle and on its mark (the lit copy shown while it is chosen).
            const std::string name = TextManager::instance().getString(_config[static_cast<std::size_t>(index)].name);
            for (std::string_view path : {"Label", "Checkmark/Label"})
                if (engine::SceneObject* label = child->findChild(path))
                    if (auto* t = label->getComponent<ui::Text>()) t->setText(name);
            // Added in table order, so a toggle's place in toggles_ is its campaign's index, which
            // OnToggle relies on. A change to off is ignored.
            toggles_.emplace_back(toggle, toggle->onValueChanged.add([this, index](bool on) {
                if (on) OnToggle(index);
            }));
        }
    }
    if ((button_ = button.get(sceneObject()))) clickId_ = button_->onClick.add([this] { StartPropaganda(); });
    screens::setProgress(timeBarPro, sceneObject(), 0, 0);
    OnToggle(_index);
}

void PropagandaView::onDestroy() {
    // The listeners hold a pointer to this view, so they must go before it does.
    for (auto& [t, id] : toggles_) t->onValueChanged.remove(id);
    toggles_.clear();
    if (button_) button_->onClick.remove(clickId_);
    button_ = nullptr;
}

const PropagandaData* PropagandaView::selected() const {
    if (_index < 0 || _index >= static_cast<int>(_config.size())) return nullptr;
    return &_config[static_cast<std::size_t>(_index)];
}

void PropagandaView::OnToggle(int index) {
    // Stored first because ensureStarted ends with OnToggle(_index): a choice made before the
    // start is shown by that inner call, leaving nothing to do here.
    _index = index;
    if (!started_) {
        ensureStarted();
        return;
    }
    const PropagandaData* campaign = selected();
    const engine::SceneObject& self = sceneObject();
    if (!campaign) {
        engine::Log::error("PropagandaView: no campaign at " + std::to_string(index));
        _cost.reset();
        return;
    }
    if (index < static_cast<int>(toggles_.size()) && !toggles_[static_cast<std::size_t>(index)].first->isOn())
        toggles_[static_cast<std::size_t>(index)].first->setIsOn(true, false);
    _cost = Cost(*campaign);
    if (!_cost)
        engine::Log::error("PropagandaView: campaign " + std::to_string(campaign->id) + " has the price \"" +
                           campaign->newCost + "\", which is no number; it cannot be started");
    auto& text = TextManager::instance();
    screens::setText(titleText, self, text.getString(campaign->name));
    screens::setText(addText, self, percent(campaign->add) + " " + text.getString("text_688"));
    screens::setText(durationText, self, Global::TimeFormat(static_cast<std::int64_t>(Duration(*campaign))));
    if (button_) button_->setLabel(_cost ? Global::serializeNumber(*_cost) : std::string("-"));
    // Depends on the running campaign, not the chosen one, so browsing does not bring the start
    // button back.
    showRunning(running().timeLeft > 0.0f);
    update();
}

// While a campaign runs its bar and time left show in place of nothing.
void PropagandaView::showRunning(bool isRunning) {
    if (button_) button_->sceneObject().setActive(!isRunning);
    screens::setActive(runnigText, sceneObject(), isRunning);
    if (ui::ProgressIndicator* bar = timeBarPro.get(sceneObject())) bar->sceneObject().setActive(isRunning);
}

void PropagandaView::StartPropaganda() {
    const PropagandaData* campaign = selected();
    if (!campaign || !_cost || running().timeLeft > 0.0f) return;
    auto& progress = GameDataManager::instance();
    if (!(progress.GetMoney() > *_cost)) return;
    // Charges the price OnToggle last worked out, the one on the button, even if the income has
    // changed since.
    progress.AddMoney(-*_cost, false);
    const float seconds = Duration(*campaign);
    screens::setProgress(timeBarPro, sceneObject(), seconds, seconds);
    progress.StartPropaganda(campaign->id, seconds);
    showRunning(true);
}

void PropagandaView::update() {
    const engine::SceneObject& self = sceneObject();
    const float left = running().timeLeft;
    if (left > 0.0f) {
        if (ui::ProgressIndicator* bar = timeBarPro.get(self)) {
            if (bar->maxValue() < left) bar->setMaxValue(left);  // a campaign started before this screen opened
            bar->setValue(left);
        }
        screens::setText(timeLeftText, self, Global::TimeFormat(static_cast<std::int64_t>(std::floor(left))));
        if (!screens::isActive(runnigText, self)) showRunning(true);
    } else {
        screens::setText(timeLeftText, self, Global::TimeFormat(0));
        // The note still being active marks the first update after the end, so the bar is reset
        // once and not every frame.
        if (screens::isActive(runnigText, self)) {
            screens::setProgress(timeBarPro, self, 0, 0);
            showRunning(false);
        }
    }
    screens::setInteractable(button, self, _cost && GameDataManager::instance().GetMoney() >= *_cost);
}

}  // namespace PassengerOrvellan
