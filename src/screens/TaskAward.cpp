/*
 * Turns a task's award from table text into a payment or a display text. The text is parsed before
 * anything else happens, so a bad amount causes neither burst nor credit and comes back with ok
 * false. Award type 1 means diamonds; other values are handled as money.
 */
#include "screens/TaskAward.h"

#include <charconv>
#include <string>

#include "economy/Global.h"
#include "effects/EffectsManager.h"
#include "engine/Log.h"
#include "progress/GameDataManager.h"

namespace PassengerOrvellan::screens {

namespace {
// The whole text must be a number that fits an int: "120" passes, while "120x", " 120" and an
// empty text fail.
bool diamondCount(std::string_view text, int& out) {
    const auto* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}
}  // namespace

Paid PayTaskAward(int awardType, std::string_view awardNum, int multiplier, std::string_view what) {
    Paid paid;
    auto& progress = GameDataManager::instance();
    if (awardType == 1) {
        int n = 0;
        if (!diamondCount(awardNum, n)) {
            engine::Log::error(std::string(what) + ": the diamond award \"" + std::string(awardNum) +
                               "\" is not a whole number; nothing is paid");
            return paid;
        }
        EffectsManager::instance().SpawnBoomAward(BoomAwardType::Diamond);
        paid.diamonds = n * multiplier;
        progress.AddDiamond(paid.diamonds);
    } else {
        const auto amount = BigInteger::tryParse(awardNum);
        if (!amount) {
            engine::Log::error(std::string(what) + ": the money award \"" + std::string(awardNum) +
                               "\" is not an amount; nothing is paid");
            return paid;
        }
        EffectsManager::instance().SpawnBoomAward(BoomAwardType::Money);
        // Keeps what AddMoney() returns, which can differ from the amount passed in.
        paid.money = progress.AddMoney(*amount * multiplier, false);
    }
    paid.ok = true;
    return paid;
}

std::string AwardText(int awardType, std::string_view awardNum) {
    if (awardType == 1) return std::string(awardNum);
    const auto amount = BigInteger::tryParse(awardNum);
    // Money text that does not parse is shown as it stands rather than left blank.
    return amount ? Global::serializeNumber(*amount) : std::string(awardNum);
}

}  // namespace PassengerOrvellan::screens
