// The double-earnings screen: the time of double income left on its bar, the
// three pips that count videos toward the next 60 diamonds, and the button
// that watches a video for five more minutes (enabled only while the ad
// manager has a video). While the new-player task 18 is current and the free
// first period has not been taken, a free button takes the watch button's
// place and grants it without a video.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "screens/ScreenParts.h"
#include "services/RewardAdCallBack.h"

namespace PassengerOrvellan {

class AdView : public engine::Cloneable<AdView>, public RewardAdCallBack {
public:
    static constexpr int kFreeNewTask = 18;    // the new-player task that offers the free first period
    static constexpr int kReportLoc = 5;       // the position's place in the ad reports
    static constexpr int kReportType = 1;      // a rewarded video
    static constexpr float kPipsOutAfter = 1;  // seconds the third pip stays lit

    ui::ChildRef<ui::ProgressIndicator> progressor;
    ui::ChildRef<ui::Button> WatchBtn, FreeBtn;
    ui::ChildRef<ui::Text> timeText;
    screens::ObjectRef pip0, pip1, pip2;

    void OnShow();
    void WatchAd();
    // The bar's maximum: the whole or started periods of 300 s in `time` (0 for none).
    static float ProgressMaximum(float time);

    void VideoStart() override;
    void WatchSuccess(int plf) override;
    void WatchFailed(int opt, int errorCode, int plf) override;
    void VideoClick() override;

    void start() override;
    void update() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "AdView"; }

private:
    void resetProgressor(bool isFirst);
    void grant();
    void bind(const ui::ChildRef<ui::Button>& ref, std::function<void()> action);
    std::array<const screens::ObjectRef*, 3> pips() const { return {&pip0, &pip1, &pip2}; }

    int _isFirst = 0;
    float pipsOut_ = -1;  // seconds until the pips go out; negative: none pending
    ui::View* view_ = nullptr;
    ui::Connection showId_ = 0;
    std::vector<std::pair<ui::Button*, ui::Connection>> bound_;
};

}  // namespace PassengerOrvellan
