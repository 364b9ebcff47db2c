// One row of the legendary screen: a permanent bonus bought level by level,
// with diamonds (costBase + level x costAdd) or for one rewarded video.
//
// The row shows the level, a bar to the top level and what the next level
// brings ("Next level: All prices +15%"); at the top level it shows the bonus
// held and both buttons stay inert. A saved level outside 0..maxLv (a damaged
// or hand-edited save) is shown clamped to that range and left in the save as
// it is; such a row sells nothing, so the player never pays for a level the
// screen cannot show. One video earns one level: a second success told for
// the same video is ignored.
#pragma once

#include "content/GameConfig.h"
#include "engine/Component.h"
#include "screens/ScreenParts.h"
#include "services/RewardAdCallBack.h"
#include "ui/Image.h"

namespace PassengerOrvellan {

class LegendaryItem : public engine::Cloneable<LegendaryItem>, public RewardAdCallBack {
public:
    static constexpr int kReportType = 1;  // a rewarded video
    // The position in the ad reports: the upgrade's id + 100.
    static int ReportLoc(int id) { return id + 100; }

    ui::ChildRef<ui::Text> title;
    ui::ChildRef<ui::Image> Icon;
    ui::ChildRef<ui::Text> level;
    ui::ChildRef<ui::ProgressIndicator> progressor;
    ui::ChildRef<ui::Text> des;
    ui::ChildRef<ui::Text> diamondCost;
    ui::ChildRef<ui::Button> diamondBtn, freeBtn;
    screens::ObjectRef NoadBtn;  // laid out by the screen; not driven here

    // The diamond price of the level after `lv` (costBase + lv x costAdd).
    static int Cost(const LegendaryData& data, int lv) { return data.costBase + lv * data.costAdd; }
    // The level the row shows: the saved one, clamped to 0..maxLv.
    static int ShownLevel(const LegendaryData& data, int savedLv);

    void Init(int id);
    void updateUI();
    void OnShow() { updateUI(); }
    void LvUpByCost();
    void LvUpByVedio();

    int id() const { return _data.id; }
    // The row can sell a level now (below the top, saved level in range).
    bool forSale() const;
    int cost() const;

    void VideoStart() override;
    void WatchSuccess(int plf) override;
    void WatchFailed(int opt, int errorCode, int plf) override;
    void VideoClick() override;

    void start() override;
    void update() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "LegendaryItem"; }

private:
    int savedLevel() const;
    void levelUp();
    void bind(const ui::ChildRef<ui::Button>& ref, std::function<void()> action);

    LegendaryData _data;
    bool videoOut_ = false;     // a video asked for by this row has not paid yet
    bool warnedRange_ = false;  // the out-of-range level was logged
    std::vector<std::pair<ui::Button*, ui::Connection>> bound_;
};

}  // namespace PassengerOrvellan
