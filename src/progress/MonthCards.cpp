/*
 * Works out both month cards afresh at each call from their stored settings and today's local
 * date; no card state is held in memory here. keysOf picks the settings of a card, stateOf turns
 * them into a CardState, and the public methods decide from that. Start and Claim write their
 * changes and then call Evaluate, which ends a spent card and corrects the ready flag. Status
 * writes nothing, so it has to treat a spent card as not running even before Evaluate has cleared
 * it.
 */
#include "progress/MonthCards.h"

#include <algorithm>
#include <charconv>
#include <ctime>

#include "engine/Log.h"
#include "engine/WallClock.h"
#include "progress/GameDataManager.h"

namespace PassengerOrvellan {

namespace {

using namespace std::chrono;

// The settings of one card, held as references, so the rules below are written once and serve both
// cards.
struct CardKeys {
    const IntSetting& running;
    const IntSetting& ready;
    const TextSetting& claimed;
    const TextSetting& end;
    const IntSetting& count;
};

const CardKeys& keysOf(MonthCardKind card) {
    using namespace SettingKeys;
    static const CardKeys kCommon{PURCHASE_PUKA, PURCHASE_PUKAREADY, PURCHASE_PUKADATE, PURCHASE_PUKAEND,
                                  PURCHASE_PUKACOUNT};
    static const CardKeys kSuper{PURCHASE_CHAOKA, PURCHASE_CHAOKAREADY, PURCHASE_CHAOKADATE, PURCHASE_CHAOKAEND,
                                 PURCHASE_CHAOKACOUNT};
    return card == MonthCardKind::Common ? kCommon : kSuper;
}

// A positive decimal without sign or leading zero, whole.
std::optional<int> plainNumber(std::string_view text) {
    // Five characters at most keep the value well inside an int, so from_chars cannot overflow.
    if (text.empty() || text.size() > 5 || text[0] == '0') return std::nullopt;
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops quietly at the first character it cannot use, so "12x" would pass as 12
    // without the check on end.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// Goes through sys_days to count real days across month ends: 2027-1-31 to 2027-2-28 is 28.
// Negative when `to` lies before `from`.
int daysBetween(CalendarDate from, CalendarDate to) {
    return static_cast<int>((sys_days(to) - sys_days(from)).count());
}

// The stored date of a key, with one error line when it is neither empty, nor
// the reset value, nor a date.
std::optional<CalendarDate> storedDate(const TextSetting& key) {
    const std::string text = key.get();
    // These values are normal states of a key, so they give no date and no error line.
    if (text.empty() || text == SettingKeys::DateResetValue || text == MonthCards::kJustBought) return std::nullopt;
    auto date = ParseDate(text);
    if (!date) engine::Log::error("Month card: \"" + std::string(key.key) + "\" holds no date (\"" + text + "\")");
    return date;
}

// What the stored settings mean on a given day. When running is false, only count has been filled
// in besides, so callers test running before over or daysLeft.
struct CardState {
    bool running = false;
    bool claimedToday = false;  // a claim on today or (clock set back) a later date
    bool over = false;
    int daysLeft = 0;
    int count = 0;
};

CardState stateOf(MonthCardKind card, CalendarDate today) {
    const CardKeys& k = keysOf(card);
    CardState s;
    s.running = k.running.get() == 1;
    s.count = k.count.get();
    if (!s.running) return s;
    // The count may be negative after an extension: -18 leaves 48 claims.
    const int claimsLeft = MonthCards::kMaxClaims - s.count;
    int daysLeft = claimsLeft;
    // The nearer limit wins: 28 claims made and five days to the end date leave 2. On the end date
    // itself the difference is 0, which makes the card over. Without a readable end date only the
    // claims limit it.
    if (const auto end = storedDate(k.end)) daysLeft = std::min(claimsLeft, daysBetween(today, *end));
    if (const auto last = storedDate(k.claimed); last && sys_days(*last) >= sys_days(today)) s.claimedToday = true;
    // An end date three days past gives -3, shown as 0.
    s.daysLeft = std::max(0, daysLeft);
    s.over = daysLeft < 1;
    return s;
}

}  // namespace

std::string DateText(CalendarDate date) {
    return std::to_string(static_cast<int>(date.year())) + "-" + std::to_string(static_cast<unsigned>(date.month())) +
           "-" + std::to_string(static_cast<unsigned>(date.day()));
}

std::optional<CalendarDate> ParseDate(std::string_view text) {
    const auto first = text.find('-');
    // When there is no first dash, second becomes npos as well, so the one test below covers both.
    const auto second = first == std::string_view::npos ? first : text.find('-', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const auto y = plainNumber(text.substr(0, first));
    const auto m = plainNumber(text.substr(first + 1, second - first - 1));
    const auto d = plainNumber(text.substr(second + 1));
    if (!y || !m || !d || *m > 12 || *d > 31) return std::nullopt;
    const CalendarDate date{year(*y), month(static_cast<unsigned>(*m)), day(static_cast<unsigned>(*d))};
    if (!date.ok()) return std::nullopt;
    return date;
}

CalendarDate Today() {
    const std::time_t t = system_clock::to_time_t(engine::WallClock::now());
    std::tm local{};
    localtime_r(&t, &local);
    // tm counts years from 1900 and months from 0: 127 and 0 stand for January 2027.
    return CalendarDate{year(local.tm_year + 1900), month(static_cast<unsigned>(local.tm_mon + 1)),
                        day(static_cast<unsigned>(local.tm_mday))};
}

CalendarDate OneMonthAfter(CalendarDate date) {
    // Adding months keeps the day number and carries the year, so 15 December 2027 gives 15
    // January 2028. The result may be a day that does not exist, which ok() tells. A day cut short
    // stays short: 31 January gives 28 February, and a further month from there 28 March.
    const CalendarDate next = date + months(1);
    if (next.ok()) return next;
    return CalendarDate{year_month_day_last(next.year(), month_day_last(next.month()))};
}

int MonthCards::DailyDiamonds(MonthCardKind card) { return card == MonthCardKind::Common ? kCommonDaily : kSuperDaily; }

const char* MonthCards::Name(MonthCardKind card) { return card == MonthCardKind::Common ? "common" : "super"; }

void MonthCards::Start(MonthCardKind card) {
    const CardKeys& k = keysOf(card);
    const CalendarDate today = Today();
    const CardState s = stateOf(card, today);
    // A card that is over but not yet cleared by Evaluate goes past this branch and starts afresh.
    if (s.running && !s.over) {
        // Bought again while it runs: one more month after the present one,
        // and thirty more claims.
        const auto end = storedDate(k.end);
        k.end.set(DateText(OneMonthAfter(end ? *end : today)));
        // Thirty are taken off the count instead of raising kMaxClaims: 12 claims made become -18,
        // and stateOf then finds 48 left. The claim date is not touched, so a claim made today
        // still closes today.
        k.count.set(s.count - kMaxClaims);
        engine::Log::info(std::string("Month card (") + Name(card) + "): one more month, to " + k.end.get());
        Evaluate();
        return;
    }
    k.running.set(1);
    k.ready.set(1);
    k.count.set(0);
    // Replaces the claim date left by an earlier card, which Evaluate does not clear. As this text
    // is no date, stateOf sees no claim today.
    k.claimed.set(kJustBought);
    k.end.set(DateText(OneMonthAfter(today)));
    engine::Log::info(std::string("Month card (") + Name(card) + "): runs until " + k.end.get());
    Evaluate();
}

// Decides from the claim date and the card's limits, not from the ready flag, which only mirrors
// them for readers of the settings.
std::optional<int> MonthCards::Claim(MonthCardKind card) {
    const CardKeys& k = keysOf(card);
    const CalendarDate today = Today();
    const CardState s = stateOf(card, today);
    const std::string said = std::string("Month card (") + Name(card) + ") claim on " + DateText(today);
    if (!s.running || s.over) {
        engine::Log::info(said + ": the card does not run; nothing is paid");
        return std::nullopt;
    }
    if (s.claimedToday) {
        engine::Log::info(said + ": already claimed (last claim " + k.claimed.get() + "); nothing is paid");
        return std::nullopt;
    }
    const int diamonds = DailyDiamonds(card);
    GameDataManager::instance().AddDiamond(diamonds);
    k.count.set(s.count + 1);
    k.ready.set(0);
    k.claimed.set(DateText(today));
    // After the thirtieth claim no claims are left, so the card is ended here, on the same day,
    // even if its end date is still to come.
    Evaluate();
    return diamonds;
}

std::vector<MonthCardKind> MonthCards::Evaluate() {
    std::vector<MonthCardKind> ended;
    const CalendarDate today = Today();
    for (MonthCardKind card : {MonthCardKind::Common, MonthCardKind::Super}) {
        const CardKeys& k = keysOf(card);
        const CardState s = stateOf(card, today);
        if (!s.running) {
            // isSet() keeps a card that was never bought from getting an end date written into the
            // settings.
            if (k.end.get() != SettingKeys::DateResetValue && k.end.isSet()) k.end.set(SettingKeys::DateResetValue);
            if (k.ready.get() != 0) k.ready.set(0);
            continue;
        }
        if (s.over) {
            k.running.set(0);
            k.ready.set(0);
            k.count.set(0);
            k.end.set(SettingKeys::DateResetValue);
            engine::Log::info(std::string("Month card (") + Name(card) + "): ended on " + DateText(today));
            ended.push_back(card);
            continue;
        }
        const int ready = s.claimedToday ? 0 : 1;
        // Written only on a difference, so repeated calls on the same day leave the setting alone.
        if (k.ready.get() != ready) k.ready.set(ready);
    }
    return ended;
}

MonthCardStatus MonthCards::Status(MonthCardKind card) {
    const CardState s = stateOf(card, Today());
    MonthCardStatus out;
    out.running = s.running && !s.over;
    out.claims = out.running ? s.count : 0;
    out.daysLeft = out.running ? s.daysLeft : kMaxClaims;
    out.claimable = out.running && !s.claimedToday;
    if (out.running) out.endDate = keysOf(card).end.get();
    return out;
}

}  // namespace PassengerOrvellan
