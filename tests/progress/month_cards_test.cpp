// The month cards on the local calendar: a card pays once a local day for its
// month, at most 30 times, and a clock moved back or forward never pays a day
// twice nor more days than the card has left.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "progress/MonthCards.h"
#include "progress/SettingKeys.h"
#include "support/EconTestEnv.h"

using namespace PassengerOrvellan;
using namespace std::chrono;

namespace {

// Unix seconds of a UTC date and hour.
std::int64_t at(int y, unsigned m, unsigned d, int hour = 10) {
    // sys_days counts whole days since 1 January 1970, so midnight on 2 January 1970 gives 86400.
    // The cast comes before the multiplication so that the product is computed in 64 bits.
    return static_cast<std::int64_t>(sys_days(year(y) / month(m) / day(d)).time_since_epoch().count()) * 86400 +
           hour * 3600;
}

// Fixture with an empty settings store and a fixed time zone, so that the local day follows from
// the fixture's clock alone and not from the machine running the tests.
class MonthCardTest : public EconTestEnv {
protected:
    // Hundreds of claims: the stored settings are kept in memory.
    MonthCardTest() { settings.storePath = ":memory:"; }
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        // Changing the variable alone is not enough: tzset makes the C library read it again.
        tzset();
        EconTestEnv::SetUp();
        engine::KeyValueStore::current().deleteAll();
    }
    void TearDown() override {
        EconTestEnv::TearDown();
        // The time zone belongs to the whole process. Setting it back here also covers a test that
        // an ASSERT ends early.
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void on(int y, unsigned m, unsigned d, int hour = 10) { now = at(y, m, d, hour); }
    int diamonds() { return gdm().GetDiamond(); }
    // Claims once a day from today until a claim is refused; the claims paid.
    int claimEveryDay(MonthCardKind card, int limit = 40) {
        int paid = 0;
        // The clock moves only after a paid claim, so on a refusal it stays on the refused day.
        // The limit ends the loop if the card never refuses; it must be larger than the count a
        // test expects.
        for (int i = 0; i < limit; ++i, now += 86400) {
            if (!MonthCards::Claim(card)) break;
            ++paid;
        }
        return paid;
    }
};

TEST(MonthCardDates, TextsAndMonthsOfTheLocalCalendar) {
    // Only the form DateText writes is accepted: no leading zeros, signs or spaces, and the day
    // must exist. So "2027-01-02" is refused although it names a real day, and 29 February passes
    // in 2028 but not in 2027.
    struct Case {
        const char* text;
        bool valid;
    } texts[] = {
        {"2027-1-2", true},   {"1970-1-1", true},
        {"2028-2-29", true},  {"2027-01-02", false},
        {"2027-2-29", false}, {"2027-13-1", false},
        {"2027-1-32", false}, {"", false},
        {"-2027-1-1", false}, {"2027-1-2 ", false},
        {"2027-1", false},    {"2027-1-2-3", false},
        {"2027-+1-2", false}, {"已购买，应立即领取", false},
    };
    for (const auto& c : texts) {
        SCOPED_TRACE(c.text);
        const auto date = ParseDate(c.text);
        EXPECT_EQ(date.has_value(), c.valid);
        if (date) {
            EXPECT_EQ(DateText(*date), c.text) << "written back the same";
        }
    }
    // The day of the month is kept where the next month has it and otherwise becomes that month's
    // last day, so 31 January gives 28 February, or 29 in a leap year.
    struct Month {
        CalendarDate from, to;
    } months[] = {
        {year(2027) / 1 / 31, year(2027) / 2 / 28}, {year(2028) / 1 / 31, year(2028) / 2 / 29},
        {year(2027) / 3 / 31, year(2027) / 4 / 30}, {year(2027) / 12 / 15, year(2028) / 1 / 15},
        {year(2027) / 1 / 1, year(2027) / 2 / 1},
    };
    for (const auto& m : months) EXPECT_EQ(OneMonthAfter(m.from), m.to) << DateText(m.from);
}

// The end date itself no longer pays. Bought on 31 January, a card ends on 28 February and pays on
// 31 January and 1 to 27 February, 28 days. Bought on 1 January it would have 31 days, and there
// the limit of 30 claims decides.
TEST_F(MonthCardTest, ACardPaysOnceADayForItsMonthAtMostThirtyTimes) {
    struct Case {
        const char* bought;
        int y;
        unsigned m, d;
        MonthCardKind card;
        int claims;
    } cases[] = {
        {"1 January: 30 claims, the 31st refused", 2027, 1, 1, MonthCardKind::Common, 30},
        {"1 April: a 30-day month", 2027, 4, 1, MonthCardKind::Super, 30},
        {"1 February", 2027, 2, 1, MonthCardKind::Common, 28},
        {"1 February of a leap year", 2028, 2, 1, MonthCardKind::Super, 29},
        {"31 January: it ends on 28 February", 2027, 1, 31, MonthCardKind::Common, 28},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bought);
        engine::KeyValueStore::current().deleteAll();
        on(c.y, c.m, c.d);
        MonthCards::Start(c.card);
        const int before = diamonds();
        EXPECT_TRUE(MonthCards::Status(c.card).claimable) << "the first claim is open at once";
        EXPECT_EQ(MonthCards::Status(c.card).daysLeft, c.claims);

        int paid = 0;
        for (int i = 0; i < 40; ++i, now += 86400) {
            const auto first = MonthCards::Claim(c.card);
            if (!first) break;
            ++paid;
            // From 10:00 to 13:00 is still the same day. The clock is put back afterwards so that
            // the loop's step lands on 10:00 of the next day.
            now += 3 * 3600;
            EXPECT_FALSE(MonthCards::Claim(c.card)) << "twice on one day, day " << i + 1;
            now -= 3 * 3600;
        }
        EXPECT_EQ(paid, c.claims);
        EXPECT_EQ(diamonds(), before + paid * MonthCards::DailyDiamonds(c.card));
        // The clock still stands on the refused day. For the card of 1 January that is the 31st,
        // before its end date, so it is the used-up claims that end it.
        MonthCards::Evaluate();
        EXPECT_FALSE(MonthCards::Status(c.card).running);
        // Only one kind is started after the store is cleared, so a sum of zero serves for either
        // card.
        EXPECT_EQ(SettingKeys::PURCHASE_PUKA.get() + SettingKeys::PURCHASE_CHAOKA.get(), 0);
        EXPECT_EQ(SettingKeys::PURCHASE_PUKACOUNT.get() + SettingKeys::PURCHASE_CHAOKACOUNT.get(), 0)
            << "an ended card leaves no count behind";
    }
}

TEST_F(MonthCardTest, AClockSetBackNeverPaysADayTwice) {
    on(2027, 1, 1);
    MonthCards::Start(MonthCardKind::Common);
    on(2027, 1, 10);
    ASSERT_TRUE(MonthCards::Claim(MonthCardKind::Common));
    const int afterTenth = diamonds();
    // A claim needs a day later than the last one paid, not merely a different one. After the
    // claim of the 10th only the 11th pays, and it then becomes the new mark.
    struct Step {
        int y;
        unsigned m, d;
        bool pays;
    } steps[] = {
        {2027, 1, 9, false},    // a day back
        {2027, 1, 10, false},   // the day claimed
        {2026, 12, 20, false},  // before the card was bought
        {2027, 1, 11, true},    // the next day
        {2027, 1, 11, false},  {2027, 1, 10, false},
    };
    int paid = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(DateText(year(s.y) / s.m / s.d));
        on(s.y, s.m, s.d);
        MonthCards::Evaluate();
        EXPECT_EQ(MonthCards::Status(MonthCardKind::Common).claimable, s.pays);
        EXPECT_EQ(MonthCards::Claim(MonthCardKind::Common).has_value(), s.pays);
        // Counts the payments expected, not those made, so the diamond total below is an
        // independent check.
        paid += s.pays;
    }
    EXPECT_EQ(diamonds(), afterTenth + paid * MonthCards::kCommonDaily);
    // The step to December 2026, before the purchase, must not have ended the card either.
    EXPECT_TRUE(MonthCards::Status(MonthCardKind::Common).running);
}

TEST_F(MonthCardTest, AClockSetForwardPaysAtMostTheDaysLeft) {
    on(2027, 1, 1);
    MonthCards::Start(MonthCardKind::Super);
    ASSERT_TRUE(MonthCards::Claim(MonthCardKind::Super));
    // Three weeks on: one day is paid, not the days missed.
    on(2027, 1, 22);
    // 29 claims are unused, but only 22 to 31 January remain before the end on 1 February, so the
    // smaller number counts.
    EXPECT_EQ(MonthCards::Status(MonthCardKind::Super).daysLeft, 10);
    const int before = diamonds();
    EXPECT_EQ(claimEveryDay(MonthCardKind::Super), 10) << "22 to 31 January";
    EXPECT_EQ(diamonds(), before + 10 * MonthCards::kSuperDaily);

    // A card whose end has passed pays nothing and ends.
    engine::KeyValueStore::current().deleteAll();
    on(2027, 1, 1);
    MonthCards::Start(MonthCardKind::Common);
    on(2027, 3, 5);
    const int later = diamonds();
    EXPECT_FALSE(MonthCards::Claim(MonthCardKind::Common));
    // Evaluate returns the cards it ends in this call; the refused claim before it has not used up
    // that notice.
    EXPECT_EQ(MonthCards::Evaluate(), std::vector<MonthCardKind>{MonthCardKind::Common});
    EXPECT_EQ(diamonds(), later);
    // And set back again to its month, the ended card stays ended.
    on(2027, 1, 2);
    EXPECT_FALSE(MonthCards::Claim(MonthCardKind::Common));
}

TEST_F(MonthCardTest, TheDayTurnsAtLocalMidnight) {
    // In this notation the number is what is added to local time to reach UTC, so a minus sign
    // means ahead of it: 14:00 UTC is 22:00 local.
    setenv("TZ", "CST-8", 1);  // eight hours ahead of UTC
    tzset();
    on(2027, 1, 1, 14);  // 22:00 local
    MonthCards::Start(MonthCardKind::Common);
    ASSERT_TRUE(MonthCards::Claim(MonthCardKind::Common));
    on(2027, 1, 1, 15);  // 23:00 local: still the same day
    EXPECT_FALSE(MonthCards::Claim(MonthCardKind::Common));
    on(2027, 1, 1, 16);  // 00:00 on 2 January, local
    EXPECT_TRUE(MonthCards::Claim(MonthCardKind::Common));
    // By UTC it is still 1 January, so the stored date shows that the local day is used. The end
    // stays one month after the local day of purchase.
    EXPECT_EQ(SettingKeys::PURCHASE_PUKADATE.get(), "2027-1-2");
    EXPECT_EQ(SettingKeys::PURCHASE_PUKAEND.get(), "2027-2-1");
}

TEST_F(MonthCardTest, DamagedDatesAreSaidAndNeverCostTheCard) {
    on(2027, 1, 1);
    MonthCards::Start(MonthCardKind::Common);
    SettingKeys::PURCHASE_PUKAEND.set("someday");
    SettingKeys::PURCHASE_PUKADATE.set("2027/1/1");
    // Started before Status, the call that reads both dates and reports them.
    engine::Log::Capture log;
    EXPECT_TRUE(MonthCards::Status(MonthCardKind::Common).claimable) << "an unreadable claim date is no claim";
    EXPECT_TRUE(log.containsError("PURCHASE_PUKAEND"));
    EXPECT_TRUE(log.containsError("PURCHASE_PUKADATE"));
    // Without a readable end the card runs to its 30 claims.
    EXPECT_EQ(claimEveryDay(MonthCardKind::Common), 30);
}

TEST_F(MonthCardTest, ACardBoughtAgainWhileItRunsGetsOneMoreMonth) {
    on(2027, 1, 1);
    MonthCards::Start(MonthCardKind::Super);
    ASSERT_TRUE(MonthCards::Claim(MonthCardKind::Super));
    on(2027, 1, 15);
    MonthCards::Start(MonthCardKind::Super);
    // The new month is added to the old end, 1 February, and not to the day of the second
    // purchase, which would give 15 February.
    EXPECT_EQ(SettingKeys::PURCHASE_CHAOKAEND.get(), "2027-3-1");
    // 15 January to 28 February: every day pays.
    EXPECT_EQ(claimEveryDay(MonthCardKind::Super, 60), 45);
}

}  // namespace
