// The time-limited task's popup, opened from its badge: the task, its
// progress against the target and the time left, and the award, claimed once
// plainly or tripled after a rewarded video (shown only while the ad manager
// has one). A claim ends the task; the next starts 180 s of game time later.
// An unfinished task whose time runs out closes the popup; closing it leaves
// the task running.
#pragma once

#include "content/GameConfig.h"
#include "engine/Component.h"
#include "screens/ScreenParts.h"
#include "services/RewardAdCallBack.h"

namespace PassengerOrvellan {

class Popup_TimeLimited : public engine::Cloneable<Popup_TimeLimited>, public RewardAdCallBack {
public:
    // The multiplier of the plain claim, and of the claim after a video.
    static constexpr int kPlainClaim = 1;
    static constexpr int kVideoClaim = 3;
    // The position in the ad reports, a rewarded video.
    static constexpr int kReportLoc = 201;
    static constexpr int kReportType = 1;

    ui::ChildRef<ui::Text> TimeText, TaskText, AwardText;
    ui::ChildRef<ui::ProgressIndicator> Progressor;
    screens::ObjectRef AwardImage1, AwardImage2;
    ui::ChildRef<ui::Button> GetAwardBtn, AdAwardBtn, closeButton;

    void Init();
    void GetAward(int mul);
    void WatchAd();
    void OnClose();

    void VideoStart() override;
    void VideoClick() override;
    void WatchSuccess(int plf) override;
    void WatchFailed(int opt, int errorCode, int plf) override;

    void start() override;
    void update() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "Popup_TimeLimited"; }

private:
    bool complete() const;
    void bind(const ui::ChildRef<ui::Button>& ref, std::function<void()> action);
    void close();

    TimeLimitedTaskData _config;
    int _id = 0;  // the task the popup was opened for
    bool open_ = false;
    ui::View* view_ = nullptr;
    ui::Connection showId_ = 0;
    std::vector<std::pair<ui::Button*, ui::Connection>> bound_;
};

}  // namespace PassengerOrvellan
