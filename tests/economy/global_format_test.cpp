// Money and duration display, the time stamp and money interpolation.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "economy/Global.h"
#include "economy/MoneyUnit.h"
#include "engine/SceneObject.h"
#include "support/GameTestEnv.h"

using PassengerOrvellan::BigInteger;
using PassengerOrvellan::Global;

namespace {

// Pins the exact text players see for money and durations, and the results of the time stamp, the
// money interpolation and the deferred destroy. Money is checked twice over: by chosen amounts
// with their text written out, and for lengths of 1 to 100 digits against expectedFor, which works
// the answer out from the digits alone. The duration and destroy cases run on GameTestEnv, while
// the others need no fixture.
struct MoneyCase {
    const char* amount;
    const char* shown;
};

class MoneyDisplay : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(MoneyDisplay, ShowsTheAmountWithItsSuffix) {
    const auto& c = GetParam();
    EXPECT_EQ(Global::serializeNumber(BigInteger::Parse(c.amount)), c.shown) << c.amount;
    // The text overload must agree with the BigInteger one.
    EXPECT_EQ(Global::serializeNumber(std::string_view(c.amount)), c.shown) << c.amount;
}

// Ties go to the even hundredth: 1.235 becomes 1.24 but 12.345 stays 12.34. Six digits lose their
// fraction before rounding, so 999999 is 999K and not 1M, while 99999 rounds up to 100 and keeps
// its K.
INSTANTIATE_TEST_SUITE_P(Magnitudes, MoneyDisplay,
                         ::testing::Values(MoneyCase{"0", "0"}, MoneyCase{"7", "7"}, MoneyCase{"999", "999"},
                                           MoneyCase{"1000", "1K"}, MoneyCase{"1234", "1.23K"},
                                           MoneyCase{"1235", "1.24K"}, MoneyCase{"12345", "12.34K"},
                                           MoneyCase{"99999", "100K"}, MoneyCase{"123456", "123K"},
                                           MoneyCase{"999999", "999K"}, MoneyCase{"1000000", "1M"},
                                           MoneyCase{"1234567", "1.23M"}, MoneyCase{"12345678", "12.34M"},
                                           MoneyCase{"123456789", "123M"}, MoneyCase{"1000000000", "1B"},
                                           MoneyCase{"1000000000000000", "1Quad"}, MoneyCase{"1500", "1.5K"},
                                           MoneyCase{"100500", "100K"}, MoneyCase{"1000999", "1M"}));

// Cases where the 7-digit decimal step of a single-precision value decides the
// rounding: the float nearest 1.275 lies just below it, but its 7-digit
// decimal is the tie 1.275000, which goes to the even 1.28.
INSTANTIATE_TEST_SUITE_P(SinglePrecisionSteps, MoneyDisplay,
                         ::testing::Values(MoneyCase{"1245", "1.24K"}, MoneyCase{"1265", "1.26K"},
                                           MoneyCase{"1275", "1.28K"}, MoneyCase{"12345000", "12.34M"},
                                           MoneyCase{"1005", "1K"}, MoneyCase{"1015", "1.02K"}));

// expectedFor takes digits without a sign, so the full text of negative amounts is pinned only
// here.
INSTANTIATE_TEST_SUITE_P(Negative, MoneyDisplay,
                         ::testing::Values(MoneyCase{"-5", "-5"}, MoneyCase{"-1234", "-1.23K"},
                                           MoneyCase{"-1234567", "-1.23M"},
                                           // The sign counts in the length, so -99 and -999 reach the K
                                           // step, and six characters keep only "-12" before the fraction.
                                           MoneyCase{"-99", "-0.1K"}, MoneyCase{"-999", "-1K"},
                                           MoneyCase{"-12345", "-0.01M"}));

// Reference for an amount of L decimal digits, by exact decimal arithmetic:
// the unit steps every three digits; three decimals survive the truncation of
// the lower digits (none when L is a multiple of 3 from 6 on); halves to even.
std::string expectedFor(const std::string& digits) {
    const std::size_t L = digits.size();
    if (L <= 3) return digits;
    // Four to six digits give unit 1, seven to nine give unit 2. The one to three digits left over
    // stand before the point.
    const std::size_t unit = (L - 1) / 3;
    const std::size_t whole = L - 3 * unit;
    const std::size_t decimals = (L >= 6 && L % 3 == 0) ? 0 : 3;
    // The zeros keep three places readable below even when no decimals are kept.
    std::string frac = digits.substr(whole, decimals) + "000";
    // The amount in hundredths of its unit: 12345 gives 12 * 100 + 34 = 1234, with 5 as the third
    // decimal.
    long long h = std::stoll(digits.substr(0, whole)) * 100 + std::stoll(frac.substr(0, 2));
    const int third = frac[2] - '0';
    // Lower digits are already cut off, so a third decimal of 5 is an exact tie: 12345678 counts
    // as 12.345 and stays 12.34. Rounding up may carry into the whole part, as 9999 to 10000 for
    // 99999.
    if (third > 5 || (third == 5 && h % 2 != 0)) ++h;
    std::string out = std::to_string(h / 100);
    // Trailing zeros are dropped: 150 prints as 1.5, 102 as 1.02 and 100 as 1.
    if (h % 100) {
        out += '.';
        out += static_cast<char>('0' + (h % 100) / 10);
        if (h % 10) out += static_cast<char>('0' + h % 10);
    }
    if (unit <= 30)
        out += PassengerOrvellan::toString(static_cast<PassengerOrvellan::MoneyUnit>(unit));
    else
        out += std::to_string(unit);  // past the last suffix, the unit number itself
    return out;
}

TEST(MoneyDisplayEveryLength, OneToOneHundredDigits) {
    const std::string pattern = "1234567890";
    for (std::size_t L = 1; L <= 100; ++L) {
        // Three shapes per length: a bare power of ten, nines that carry when rounded, and
        // changing digits that show up a cut in the wrong place.
        std::string ones = "1" + std::string(L - 1, '0');
        std::string nines(L, '9');
        std::string counting;
        for (std::size_t i = 0; i < L; ++i) counting += pattern[i % pattern.size()];
        for (const auto& digits : {ones, nines, counting}) {
            EXPECT_EQ(Global::serializeNumber(std::string_view(digits)), expectedFor(digits))
                << L << " digits: " << digits;
            // Only the sign is compared, because it counts in the length and can shift the unit
            // away from expectedFor's.
            EXPECT_EQ(Global::serializeNumber(std::string_view("-" + digits)).substr(0, 1), "-") << digits;
        }
    }
    // expectedFor takes its suffixes from toString, so this one is pinned as literal text.
    EXPECT_EQ(Global::serializeNumber(std::string_view("1" + std::string(90, '0'))), "1ZZ");
}

TEST(MoneyDisplayEveryLength, BeyondTheLastSuffixShowsTheUnitNumber) {
    // 94 digits: u = 31 and x = 1.234 (four leading digits kept, over 1000).
    EXPECT_EQ(Global::serializeNumber(std::string_view("1234" + std::string(90, '0'))), "1.23" + std::to_string(31));
    // 93 digits steps back to ZZ.
    EXPECT_EQ(Global::serializeNumber(std::string_view("123" + std::string(90, '0'))), "123ZZ");
}

TEST(MoneyDisplayParse, RejectsTextThatIsNotADecimalInteger) {
    for (const char* bad : {"", "-", "12a", "1.5", " 12", "1e9"})
        EXPECT_THROW(Global::serializeNumber(std::string_view(bad)), std::invalid_argument) << bad;
}

// One duration and its three texts. Worded forms skip units that are zero, so zero seconds give
// empty text, and minutes and seconds bring a leading space even with no hours before them. The
// clock form pads to two digits and shows hours only when there are some.
struct DurationCase {
    std::int64_t seconds;
    const char* words;
    const char* noWord;
    const char* colored;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the one from GameTestEnv.
class DurationDisplay : public GameTestEnv, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(DurationDisplay, ThreeFormats) {
    const auto& c = GetParam();
    EXPECT_EQ(Global::TimeFormat(c.seconds), c.words) << c.seconds;
    EXPECT_EQ(Global::TimeFormatNoWord(c.seconds), c.noWord) << c.seconds;
    // The colour tag wraps the numbers and leaves the unit letters outside.
    EXPECT_EQ(Global::TimeFormatColor(c.seconds, "#FFFFFF"), c.colored) << c.seconds;
}

// 90000 seconds are a day of 86400 plus 3600, which leaves 1h. A negative duration reads like
// zero.
INSTANTIATE_TEST_SUITE_P(
    English, DurationDisplay,
    ::testing::Values(DurationCase{0, "", "00:00", ""}, DurationCase{5, " 5s", "00:05", " <color=#FFFFFF>5</color>s"},
                      DurationCase{65, " 1m 5s", "01:05", " <color=#FFFFFF>1</color>m <color=#FFFFFF>5</color>s"},
                      DurationCase{90, " 1m 30s", "01:30", " <color=#FFFFFF>1</color>m <color=#FFFFFF>30</color>s"},
                      DurationCase{3600, "1h", "01:00:00", "<color=#FFFFFF>1</color>h"},
                      DurationCase{3725, "1h 2m 5s", "01:02:05",
                                   "<color=#FFFFFF>1</color>h <color=#FFFFFF>2</color>m <color=#FFFFFF>5</color>s"},
                      // Whole days are dropped.
                      DurationCase{90000, "1h", "01:00:00", "<color=#FFFFFF>1</color>h"},
                      DurationCase{-30, "", "00:00", ""}));

TEST(DurationRange, BeyondThirtyTwoBitsFails) {
    EXPECT_THROW(Global::TimeFormatNoWord(std::int64_t{1} << 31), std::out_of_range);
    // Cut to 32 bits this value would be 0 and pass for an empty duration, so the range has to be
    // checked before narrowing.
    EXPECT_THROW(Global::TimeFormat(-(std::int64_t{1} << 32)), std::out_of_range);
    // The largest accepted value is 24855 days and 11647 seconds, and only the latter show, as 3 h
    // 14 min 7 s.
    EXPECT_EQ(Global::TimeFormatNoWord((std::int64_t{1} << 31) - 1), "03:14:07");
}

TEST(TimeStamp, SecondsAndMillisecondsAgreeWithTheClock) {
    using namespace std::chrono;
    // Clock readings on both sides bracket the stamp, so the test needs no fixed time.
    auto before = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    auto ms = Global::GetTimeStamp(false);
    auto s = Global::GetTimeStamp(true);
    auto after = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    EXPECT_GE(ms, before);
    EXPECT_LE(ms, after + 1);
    // A second of tolerance leaves room for a dropped fraction.
    EXPECT_NEAR(static_cast<double>(s), static_cast<double>(ms) / 1000.0, 1.0);
}

struct LerpCase {
    const char* a;
    const char* b;
    float t;
    const char* result;
};

// The fraction is clamped to 0 to 1 and cut to whole ten-thousandths, then the step is worked out
// in integers: half of 1001 is 500.5 and gives 500. At 1 the end value comes out exactly, even for
// 30-digit amounts one apart, which floating point could not tell apart.
TEST(MoneyLerp, ClampsAndTruncates) {
    const LerpCase cases[] = {
        {"0", "1001", 0.5f, "500"},
        {"0", "1001", 1.0f, "1001"},
        {"0", "1001", 7.0f, "1001"},
        {"0", "1001", 0.0f, "0"},
        {"0", "1001", -3.0f, "0"},
        {"1000", "0", 0.25f, "750"},
        {"5", "6", 0.99999f, "5"},  // k = 9999: (50000 + 9999) div 10000
        {"123456789012345678901234567890", "123456789012345678901234567891", 1.0f, "123456789012345678901234567891"},
        {"-100", "100", 0.5f, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Global::Lerp(BigInteger::Parse(c.a), BigInteger::Parse(c.b), c.t).ToString(), c.result)
            << c.a << " -> " << c.b << " at " << c.t;
}

}  // namespace

namespace {

class SafeDestroy : public GameTestEnv {};

TEST_F(SafeDestroy, DestroysWhatExistsAndIgnoresWhatDoesNot) {
    auto& kept = engine::createObject("kept");
    auto& doomed = engine::createObject("doomed");
    // The reference turns false once its object is gone, which lets the test look at it after the
    // destroy.
    engine::ObjectRef ref = &doomed;
    Global::SafeDestroyGo(ref);
    // Destruction waits for the end of a frame, so one has to run before the reference can be
    // checked.
    engine().frame(0.02f);
    EXPECT_FALSE(ref) << "destroyed at the end of the frame";
    EXPECT_NO_THROW(Global::SafeDestroyGo(ref));  // already gone
    EXPECT_NO_THROW(Global::SafeDestroyGo(engine::ObjectRef()));
    // A further frame would carry out anything the two calls without a live object had queued, and
    // the other object must outlast it.
    engine().frame(0.02f);
    EXPECT_TRUE(engine::ObjectRef(&kept));
}

}  // namespace
