/*
 * Plays award bursts from one number each, their age, from which every piece's place is worked out
 * anew in each draw. boomAward queues a burst at age 0; draw ages them all, draws the pieces in
 * flight and drops a burst once its time is up, sending the event for its kind. Sizes are given
 * for a picture 720 high and scale with the height.
 */
#include "AwardBurst.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "Palette.h"
#include "content/UiNames.h"
#include "screens/ScreenParts.h"
#include "screens/TopView.h"

namespace desktop {

using PassengerOrvellan::TopView;
namespace UiNames = PassengerOrvellan::UiNames;

bool AwardBurst::boomAward(PassengerOrvellan::AwardBurst kind) {
    if (!TopView::instance) return false;  // no bar to fly to: it counts up at once
    bursts_.push_back({kind, 0});
    return true;
}

void AwardBurst::draw(ImDrawList& list, float seconds, float width, float height) {
    const float s = height / 720.0f;
    for (auto it = bursts_.begin(); it != bursts_.end();) {
        it->age += seconds;
        const bool coin = it->kind == PassengerOrvellan::AwardBurst::Coin;
        // A fixed spot near the top left, used should the bar be gone while a burst still flies.
        ui::Vec2 to{width * 0.1f, height * 0.06f};
        if (TopView* bar = TopView::instance)
            to = PassengerOrvellan::screens::centreOf(
                PassengerOrvellan::screens::objectOf(coin ? bar->coinImage : bar->diamondImage, bar->sceneObject()));
        const ui::Vec2 from{width * 0.5f, height * 0.55f};
        for (int i = 0; i < kPieces; ++i) {
            // Piece i starts i * 0.05 s late: at age 0.45, piece 1 has t = 0.4 / 0.8 = 0.5 and so
            // e = 0.75.
            const float t = (it->age - static_cast<float>(i) * kStagger) / kFlight;
            if (t <= 0 || t >= 1) continue;
            const float e = 1 - (1 - t) * (1 - t);  // out: fast from the middle, settling on the pill
            // Offsets run from -3.5 to 3.5 steps of 28 and close to nothing as e nears 1, so the
            // pieces land on one point.
            const float spread = (static_cast<float>(i) - (kPieces - 1) * 0.5f) * 28 * s * (1 - e);
            const float x = from.x + (to.x - from.x) * e + spread;
            const float y = from.y + (to.y - from.y) * e - std::sin(t * 3.14159f) * 120 * s;
            const float r = 13 * s;
            if (coin) {
                list.AddCircleFilled(ImVec2(x, y), r, palette::kCoinRim, 16);
                list.AddCircleFilled(ImVec2(x, y), r * 0.75f, palette::kMoney, 16);
            } else {
                list.AddNgonFilled(ImVec2(x, y), r, palette::kDiamond, 4);
            }
        }
        // With 8 pieces the last lands at 0.8 + 7 * 0.05 = 1.15 s.
        if (it->age >= kFlight + kStagger * (kPieces - 1)) {
            const auto kind = it->kind;
            it = bursts_.erase(it);
            PassengerOrvellan::screens::sendGameEvent(
                kind == PassengerOrvellan::AwardBurst::Coin ? UiNames::Event::KingCoin : UiNames::Event::KingDiamond);
        } else {
            ++it;
        }
    }
}

}  // namespace desktop
