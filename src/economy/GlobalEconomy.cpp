// The economy formulas: every price, cost, capacity, speed and rate, computed
// on demand from the content tables, the player's levels and the legendary
// upgrades. The widths are the game's: "double" steps are 64-bit, "float"
// steps 32-bit; converting to money or to an integer truncates toward zero.
//
// Sections: rounding; park; facility costs; facility capacity and speed;
// facility income; legendary bonuses; buildings; offline money, time-limited
// tasks, tutorial.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "economy/EconomyRound.h"
#include "economy/EconomyState.h"
#include "economy/Global.h"
#include "engine/Log.h"

namespace PassengerOrvellan {

// --- Rounding ---------------------------------------------------------------------------

namespace {

// Money from a formula's double, truncated. The formulas give finite amounts
// for every level the rules allow; should a level outside them ever reach a
// formula, the amount saturates rather than failing the frame: NaN counts as
// 0, an infinity as the largest double of its sign (logged once a run).
BigInteger moneyOf(double v) {
    if (!std::isfinite(v)) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            engine::Log::error("Global: a formula gave " + std::to_string(v) +
                               "; levels outside the rules' ranges reached it, the amount is saturated");
        }
        v = std::isnan(v) ? 0.0 : std::copysign(std::numeric_limits<double>::max(), v);
    }
    return BigInteger::fromDouble(v);
}

// The slow, exact path: round the shortest decimal text of x.
double roundDecimalText(double x, Halves halves) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::fixed);
    if (res.ec != std::errc()) return x;
    std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    auto dot = text.find('.');
    if (dot == std::string_view::npos || text.size() - dot - 1 <= 2) return x;
    // Hundredths as an integer, then the digits dropped decide.
    std::int64_t hundredths = 0;
    for (char c : text.substr(0, dot)) hundredths = hundredths * 10 + (c - '0');
    hundredths = hundredths * 10 + (text[dot + 1] - '0');
    hundredths = hundredths * 10 + (text[dot + 2] - '0');
    std::string_view rest = text.substr(dot + 3);
    int first = rest[0] - '0';
    bool beyond = rest.substr(1).find_first_not_of('0') != std::string_view::npos;
    bool up = first > 5 || (first == 5 && (beyond || halves == Halves::AwayFromZero || (hundredths % 2) != 0));
    if (up) ++hundredths;
    double r = static_cast<double>(hundredths) / 100.0;
    return x < 0 ? -r : r;
}

}  // namespace

double RoundTo2(double x, Halves halves) {
    if (!std::isfinite(x) || std::fabs(x) >= 1e15) return x;
    double y = x * 100.0;
    double fl = std::floor(y);
    double frac = y - fl;
    // Away from a half the scaled value decides alone; near one, the decimal text does.
    if (std::fabs(frac - 0.5) > 1e-6) return (frac < 0.5 ? fl : fl + 1.0) / 100.0;
    return roundDecimalText(x, halves);
}

namespace {

FacilityLevels facilityOf(const EconomyState& m, int id) { return m.FacilityLevelsById(id); }

// The numbers of an id the tables lack: all zero.
const FacilityNumbers kNoFacility{};

const FacilityNumbers& numbersOf(const EconomyState& m, int id) {
    const FacilityNumbers* n = m.Tables().facility(id);
    return n ? *n : kNoFacility;
}

float round2f(float x) { return static_cast<float>(RoundTo2(static_cast<double>(x))); }

// Rounds an amount up to a multiple of m.
BigInteger roundUpTo(const BigInteger& amount, int m) {
    BigInteger q = amount / m;
    if (amount % m > 0) q += 1;
    return q * m;
}

// amount - amount x valueBase(id) x lv(id) div 100: a legendary discount.
BigInteger legendaryDiscount(const EconomyState& m, const BigInteger& amount, int id) {
    long long e = static_cast<long long>(m.Tables().legendaryValueBase(id)) * m.LegendaryLv(id);
    if (e == 0) return amount;
    return amount - amount * BigInteger(e) / 100;
}

}  // namespace

// --- Park (facility 0) --------------------------------------------------------------------

int Global::ParkCout() { return facilityOf(EconomyState::current(), 0).level_1 * 5; }

float Global::CarPerMinute() {
    float v = static_cast<float>(facilityOf(EconomyState::current(), 0).level_2) * 2.0f + 3.0f;
    return round2f(v);
}

float Global::PersonPerMinute() {
    float v = static_cast<float>(facilityOf(EconomyState::current(), 0).level_3) * 3.0f + 3.0f;
    return round2f(v);
}

BigInteger Global::ParkCountUpCost() {
    double b = facilityOf(EconomyState::current(), 0).level_1 - 1;
    double c = std::pow(1.0275, b) * std::pow(b, 0.935) - 1.0;
    return roundUpTo(moneyOf(std::pow(1.96, c) * 500 * 100), 500);
}

BigInteger Global::ParkCarUpCost() {
    double a = facilityOf(EconomyState::current(), 0).level_2 - 1;
    return roundUpTo(moneyOf(std::pow(1.65, a) * 250 * 100), 50);
}

BigInteger Global::ParkPersonUpCost() {
    double a = facilityOf(EconomyState::current(), 0).level_3 - 1;
    double b = std::pow(1.0125, a) * std::pow(a, 0.9425) - 1.0;
    return roundUpTo(moneyOf(std::pow(2.08, b) * 1050 * 100), 500);
}

// --- Facility costs ---------------------------------------------------------------------

BigInteger Global::FacilityLvUpCost(int id) {
    const auto& m = EconomyState::current();
    // A facility the record does not hold has no stage.
    const FacilityLevels levels = facilityOf(m, id);
    const auto* numbers = m.Tables().facility(id);
    const FacilityChild* stage = numbers && levels.inRecord ? numbers->currentStage(levels.level_1) : nullptr;
    if (stage && stage->maxLv == -1) return BigInteger(-1);
    const auto& n = numbersOf(m, id);
    double L1 = facilityOf(m, id).level_1;
    return moneyOf(n.costBase1 * std::pow(1.0215, L1 - 1));
}

BigInteger Global::FacilitySeatUpCost(int id) {
    const auto& m = EconomyState::current();
    const auto& n = numbersOf(m, id);
    double L2 = facilityOf(m, id).level_2;
    double x = n.costBase2 * std::pow(n.index + 0.25, L2 - 1);
    BigInteger cost = moneyOf(std::ceil(x / 10000) * 10000);
    if (!isStation(id)) cost = legendaryDiscount(m, cost, 7);
    return cost;
}

BigInteger Global::FacilityQueueUpCost(int id) {
    const auto& m = EconomyState::current();
    const auto& n = numbersOf(m, id);
    int e = (facilityOf(m, id).level_3 - 1) / 3;
    double x = n.costBase3 * std::pow(n.index + 2.0, static_cast<double>(e));
    return moneyOf(std::ceil(x / 5000) * 5000);
}

// --- Facility capacity and speed -----------------------------------------------------------

namespace {

int seatsOf(const FacilityNumbers& n, const FacilityLevels& levels) {
    return n.seatBase + n.seatPerLevel * (levels.level_2 - 1);
}

float intervalOf(const EconomyState& m, int id, const FacilityNumbers& n, const FacilityLevels& levels) {
    float t = n.intervalBase - n.intervalStep * static_cast<float>(levels.level_3 - 1);
    if (!(t > 0.0f)) t = 1.0f;
    if (!Global::isStation(id)) {
        // Left to right in floats: t x valueBase x lv / -100, not t x (valueBase x lv).
        const auto valueBase = static_cast<float>(m.Tables().legendaryValueBase(6));
        const auto lv = static_cast<float>(m.LegendaryLv(6));
        t = t + t * valueBase * lv / -100.0f;
    }
    return round2f(t);
}

}  // namespace

int Global::FacilitySeat(int id) {
    const auto& m = EconomyState::current();
    return seatsOf(numbersOf(m, id), facilityOf(m, id));
}

int Global::FacilityQueueNum(int id) {
    const auto& m = EconomyState::current();
    int L2 = facilityOf(m, id).level_2;
    if (isStation(id)) {
        const auto& n = numbersOf(m, id);
        return n.seatBase + (n.seatPerLevel + 1) * (L2 - 1);
    }
    return L2 + 5;
}

float Global::FacilityInterval(int id) {
    const auto& m = EconomyState::current();
    return intervalOf(m, id, numbersOf(m, id), facilityOf(m, id));
}

float Global::FacilitySeatPerS(int id) {
    if (id == 0) return 0.0f;
    const auto& m = EconomyState::current();
    const FacilityNumbers& n = numbersOf(m, id);
    const FacilityLevels levels = facilityOf(m, id);
    float t = intervalOf(m, id, n, levels);
    // An interval cut to nothing by legendary upgrades serves once a second
    // rather than infinitely often.
    if (!(t > 0.0f)) t = 1.0f;
    return round2f(static_cast<float>(seatsOf(n, levels)) / t);
}

BigInteger Global::NewMachineCost(int built) {
    switch (built) {
        case 1:
            return 10000;
        case 2:
            return 150000;
        case 3:
            return 3000000;
        case 4:
            return 60000000;
        case 5:
            return 150000000;
        default:
            return 0;
    }
}

bool Global::isStation(int id) {
    switch (id) {
        case 1:
        case 4:
        case 6:
        case 8:
        case 11:
        case 13:
        case 17:
        case 18:
        case 19:
        case 20:
            return true;
        default:
            return false;
    }
}

// --- Facility income -----------------------------------------------------------------------

namespace {

// An amount of the formulas: 64-bit while it fits, else a BigInteger. Every
// step gives what the BigInteger arithmetic gives; the 64-bit form only saves
// the allocations on the paths that run every frame.
class Amount {
public:
    explicit Amount(long long v) : small_(v), isSmall_(true) {}
    explicit Amount(const BigInteger& v) {
        if (auto s = v.toInt64()) {
            small_ = *s;
            isSmall_ = true;
        } else {
            big_ = v;
        }
    }
    // Truncates toward zero.
    static Amount fromDouble(double v) {
        if (std::isfinite(v) && std::fabs(v) < 9.0e18) return Amount(static_cast<long long>(v));
        return Amount(moneyOf(v));
    }

    // amount + amount x e div 100
    void addPercent(long long e) {
        if (e == 0) return;
        if (isSmall_) {
            long long prod = 0, sum = 0;
            if (!__builtin_mul_overflow(small_, e, &prod) && !__builtin_add_overflow(small_, prod / 100, &sum)) {
                small_ = sum;
                return;
            }
            toBig();
        }
        big_ = big_ + big_ * BigInteger(e) / 100;
    }
    void multiply(long long k) {
        if (isSmall_) {
            long long prod = 0;
            if (!__builtin_mul_overflow(small_, k, &prod)) {
                small_ = prod;
                return;
            }
            toBig();
        }
        big_ *= BigInteger(k);
    }
    bool isSmall() const { return isSmall_; }
    long long small() const { return small_; }
    BigInteger big() const { return isSmall_ ? BigInteger(small_) : big_; }

private:
    Amount() = default;
    void toBig() {
        big_ = BigInteger(small_);
        isSmall_ = false;
    }
    long long small_ = 0;
    bool isSmall_ = false;
    BigInteger big_;
};

long long legendaryPercent(const EconomyState& m, int id) {
    return static_cast<long long>(m.Tables().legendaryValueBase(id)) * m.LegendaryLv(id);
}

// Every upgrade whose mark names the id, in table order, then the general one;
// f is the id's configured facility when the caller has it (null: looked up).
void applyLegendaryTotal(const EconomyState& m, Amount& earn, int id, const FacilityNumbers* f = nullptr) {
    if (!f) f = m.Tables().facility(id);
    if (f) {
        for (const auto& mark : f->markedBy)
            earn.addPercent(static_cast<long long>(mark.valueBase) * m.LegendaryLv(mark.legendaryId));
    } else {
        for (const auto& l : m.Tables().legendaries)
            if (l.hasMark && l.markId == id) earn.addPercent(legendaryPercent(m, l.id));
    }
    earn.addPercent(legendaryPercent(m, 1));
}

Amount facilityPrice(const EconomyState& m, int id, const FacilityNumbers& n, const FacilityLevels& levels) {
    const int L1 = levels.level_1;
    float mult = 1.0f;
    for (const auto& c : n.children) {
        if (c.minLv > L1) break;
        mult = mult * (c.add + 1.0f);
    }
    double price = (n.priceBase + n.pricePerLevel * (L1 - 1)) * static_cast<double>(mult);
    Amount a = Amount::fromDouble(price);
    applyLegendaryTotal(m, a, id, &n != &kNoFacility ? &n : nullptr);
    return a;
}

}  // namespace

BigInteger Global::FacilityPrice(int id) {
    const auto& m = EconomyState::current();
    return facilityPrice(m, id, numbersOf(m, id), facilityOf(m, id)).big();
}

BigInteger Global::FacilityEarnPerS(int id) {
    if (id == 0) return BigInteger(0);
    // The facility's numbers and levels are looked up once for price, seats and interval.
    const auto& m = EconomyState::current();
    const FacilityNumbers& n = numbersOf(m, id);
    const FacilityLevels levels = facilityOf(m, id);
    Amount amount = facilityPrice(m, id, n, levels);
    if (isStation(id)) amount.multiply(seatsOf(n, levels));
    float t = intervalOf(m, id, n, levels);
    constexpr long long kIntMax = 2147483647;
    BigInteger whole;  // only built when the amount is beyond 64 bits
    bool within = amount.isSmall() ? amount.small() <= kIntMax : (whole = amount.big()).sign() < 0;
    if (within) {
        double a = amount.isSmall() ? static_cast<double>(amount.small()) : whole.toDouble();
        double per = a / (t > 0.0f ? static_cast<double>(t) : 1.0);
        return Amount::fromDouble(per).big();
    }
    int d = t > 0.0f ? static_cast<int>(t * 1000.0f) : 1000;
    if (d <= 0) d = 1000;  // an interval below a millisecond cannot divide
    if (amount.isSmall()) {
        Amount q(amount.small() / d);
        q.multiply(1000);
        return q.big();
    }
    return whole / d * 1000;
}

// --- Legendary bonuses ---------------------------------------------------------------------

BigInteger Global::GetLegendaryEarn(const BigInteger& earn, int id) {
    Amount a(earn);
    a.addPercent(legendaryPercent(EconomyState::current(), id));
    return a.big();
}

BigInteger Global::GetLegendaryEarnTotal(const BigInteger& earn, int id) {
    Amount a(earn);
    applyLegendaryTotal(EconomyState::current(), a, id);
    return a.big();
}

// --- Buildings -----------------------------------------------------------------------------

BigInteger Global::BuildingPrice(int id) {
    const auto levels = EconomyState::current().BuildingMachineLevels(id);
    int n = static_cast<int>(levels.size());
    long long s = 0;
    for (int lv : levels) s += lv;
    float half = static_cast<float>(n) * 0.5f;
    double p = std::ceil(std::pow(5.0, static_cast<double>(half) + 0.55) * std::pow(static_cast<double>(s), 0.25)) * 85;
    Amount a = Amount::fromDouble(p);
    applyLegendaryTotal(EconomyState::current(), a, -1);
    return a.big();
}

BigInteger Global::BuildingLvUpCost(int id, int idx) {
    const auto& m = EconomyState::current();
    const auto levels = m.BuildingMachineLevels(id);
    int lv = idx >= 0 && static_cast<std::size_t>(idx) < levels.size() ? levels[static_cast<std::size_t>(idx)] : 0;
    double a = std::nearbyint(std::pow(1.3, lv - 1) * 17.65);  // halves to even
    BigInteger cost = moneyOf(a * std::pow(1.465, idx) * 100);
    return legendaryDiscount(m, cost, 5);
}

// A machine earns the hall's price for each passenger it serves, and serves
// its service speed's passengers a minute.
BigInteger Global::BuildingEarnPerS(int id) {
    double perMinute = 0;
    for (int lv : EconomyState::current().BuildingMachineLevels(id)) perMinute += BuildingServiceSpeed(lv);
    // In hundredths of a passenger, so the price is multiplied by a whole number.
    const auto hundredths = std::llround(perMinute * 100);
    return BuildingPrice(id) * BigInteger(static_cast<long long>(hundredths)) / BigInteger(6000LL);
}

int Global::BuildingQueueNum(int lv) { return (lv - 1) / 5 + 5; }

float Global::BuildingServiceSpeed(int lv) {
    const auto& m = EconomyState::current();
    float r = static_cast<float>(RoundTo2((lv - 1) * 0.6 + 10, Halves::AwayFromZero));
    const auto valueBase = static_cast<float>(m.Tables().legendaryValueBase(4));
    const auto lv4 = static_cast<float>(m.LegendaryLv(4));
    return r * valueBase * lv4 / 100.0f + r;  // left to right, as for the interval
}

// --- Offline money, time-limited tasks, tutorial --------------------------------------------------

BigInteger Global::GetOfflineMoney(std::int64_t second) {
    return EconomyState::current().GetTotalEarnTotalPerS() * BigInteger(static_cast<long long>(second));
}

int Global::GetTimeLimitedTargetValue(int id, int valueBase) {
    (void)id;
    return valueBase;
}

BigInteger Global::GetTimeLimitedAward(int id, int awardBase) {
    (void)id;
    return BigInteger(awardBase);
}

bool Global::isGuideRuning(bool isForcer) {
    int step = EconomyState::current().GuideStepId();
    if (isForcer) return step != -1 && step != -2 && step < 100;
    return step != -2;
}

}  // namespace PassengerOrvellan
