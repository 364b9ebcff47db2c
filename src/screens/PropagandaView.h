// The promotion tab of the management screen: the player picks one of the
// campaigns (a row of toggles, one per campaign in table order), sees its
// bonus to the arriving cars and passengers, its running time and its price,
// and pays money to start it. The price is the facilities' income per second
// times the campaign's newCost; the running time is the campaign's duration
// plus, for each level of the "Long Campaigns" upgrade (legendary 8), its
// valueBase in minutes. One campaign runs at a time: while one runs the start
// button gives way to the running note and the bar counts its time down.
//
// The button is enabled from money equal to the price on, but only money
// above the price starts a campaign. A campaign whose price is no decimal
// number is a content fault: logged, and that campaign cannot be started.
#pragma once

#include <optional>
#include <vector>

#include "content/GameConfig.h"
#include "economy/BigInteger.h"
#include "engine/Component.h"
#include "screens/ScreenParts.h"
#include "ui/Toggle.h"

namespace PassengerOrvellan {

class PropagandaView : public engine::Cloneable<PropagandaView> {
public:
    static constexpr int kLongCampaigns = 8;  // the legendary upgrade that lengthens campaigns
    static constexpr const char* kHighlight = "#ADEE20";

    ui::ChildRef<ui::Text> titleText, addText, durationText, timeLeftText;
    ui::ChildRef<ui::ProgressIndicator> timeBarPro;
    ui::ChildRef<ui::Button> button;
    screens::ObjectRef runnigText;
    // The campaign toggles: each child carries a Toggle and a "Label" text.
    screens::ObjectRef campaigns;

    // The price of the campaign now; none when its newCost is no number.
    static std::optional<BigInteger> Cost(const PropagandaData& campaign);
    // Its running time in seconds, with the "Long Campaigns" levels.
    static float Duration(const PropagandaData& campaign);

    void OnToggle(int index);
    void OnShow() { OnToggle(_index); }
    void StartPropaganda();

    int index() const { return _index; }
    const std::optional<BigInteger>& cost() const { return _cost; }

    void start() override;
    void update() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "PropagandaView"; }

private:
    void ensureStarted();
    const PropagandaData* selected() const;
    void showRunning(bool running);

    std::vector<PropagandaData> _config;
    int _index = 0;
    std::optional<BigInteger> _cost;
    std::vector<std::pair<ui::Toggle*, ui::Connection>> toggles_;
    ui::Connection clickId_ = 0;
    ui::Button* button_ = nullptr;
    bool started_ = false;
};

}  // namespace PassengerOrvellan
