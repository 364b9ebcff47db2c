// The two month cards: bought, a card runs for one calendar month from the
// local date of the purchase and pays its daily diamonds once a local calendar
// day, claimed by the player, at most 30 times (the common card 50 a day, the
// super card 200; what the purchase itself pays is the product's, Products.h).
//
// Each card keeps its state in the stored settings (SettingKeys.h):
//   running  PURCHASE_PUKA / PURCHASE_CHAOKA          1 while the card runs
//   ready    PURCHASE_PUKAREADY / ..CHAOKAREADY       1 while today's diamonds wait
//   claimed  PURCHASE_PUKADATE / ..CHAOKADATE         the local date of the last
//            claim ("2027-1-2"), or kJustBought right after the purchase
//   end      PURCHASE_PUKAEND / ..CHAOKAEND           the first local date it no longer runs
//   count    PURCHASE_PUKACOUNT / ..CHAOKACOUNT       claims made on the running card
//
// Today is the local calendar date of the wall clock (engine::WallClock). A
// clock set back never pays a day twice: a claim needs a date later than the
// last claim's. A clock set forward pays no missed days: one claim per day on
// which the player claims, at most the days the card has left, and a card
// whose end date has come is over.
//
// A date stored in another form than "year-month-day" is said in an error
// line: an unreadable claim date counts as no claim yet, an unreadable end
// date leaves the card running until its 30 claims are made.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "progress/Products.h"
#include "progress/SettingKeys.h"

namespace PassengerOrvellan {

using CalendarDate = std::chrono::year_month_day;

// "2027-1-2": year, month and day in plain decimal, no leading zeros.
std::string DateText(CalendarDate date);
// The date of such a text; nullopt for anything else (leading zeros, signs,
// spaces, a day the month does not have).
std::optional<CalendarDate> ParseDate(std::string_view text);
// The local calendar date of the wall clock.
CalendarDate Today();
// The same day of the next month, or that month's last day when it has fewer
// (31 January gives 28 or 29 February).
CalendarDate OneMonthAfter(CalendarDate date);

struct MonthCardStatus {
    bool running = false;
    bool claimable = false;  // today's diamonds wait
    int daysLeft = 0;        // claims still possible, today's included (30 for a card not running)
    int claims = 0;          // made on the running card
    std::string endDate;     // empty when not running
};

class MonthCards {
public:
    static constexpr int kMaxClaims = 30;
    static constexpr int kCommonDaily = 50;
    static constexpr int kSuperDaily = 200;
    // The claim date of a card just bought: its first claim is open at once.
    static constexpr std::string_view kJustBought = "已购买，应立即领取";

    static int DailyDiamonds(MonthCardKind card);
    static const char* Name(MonthCardKind card);

    // A purchase starts the card: running, today's claim open, ending one
    // month from today. A card bought while it still runs gets one more month
    // from its end date (its claims keep counting up to 30 a month).
    static void Start(MonthCardKind card);
    // Pays today's diamonds into the progress record (the caller saves it at
    // once) and answers them; nullopt, with a log line, when the card does not run,
    // today's were claimed, or the card is over.
    static std::optional<int> Claim(MonthCardKind card);
    // Ends the cards that are over (end date come, or every claim made) and
    // keeps the ready flags in step with today; answers the cards ended now.
    static std::vector<MonthCardKind> Evaluate();
    static MonthCardStatus Status(MonthCardKind card);
};

}  // namespace PassengerOrvellan
