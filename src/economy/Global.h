// Static helpers every part of the game shares: the display of money and
// durations, the Unix time stamp, money interpolation (GlobalFormat.cpp), and
// every economy formula (GlobalEconomy.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "economy/BigInteger.h"

namespace engine {
class ObjectRef;
}

namespace PassengerOrvellan {

class Global {
public:
    // --- Money and time display -------------------------------------------------
    static std::string serializeNumber(const BigInteger& currency);
    // Parses decimal text; anything else throws std::invalid_argument.
    static std::string serializeNumber(std::string_view currency);
    // A duration beyond the 32-bit range throws std::out_of_range.
    static std::string TimeFormat(std::int64_t second);
    static std::string TimeFormatNoWord(std::int64_t second);
    static std::string TimeFormatColor(std::int64_t second, std::string_view colorHex);
    static std::int64_t GetTimeStamp(bool bflag);
    static BigInteger Lerp(const BigInteger& a, const BigInteger& b, float t);
    // Destroys the object when it still exists; a missing object is ignored.
    static void SafeDestroyGo(const engine::ObjectRef& go);

    // --- Park (facility 0) ------------------------------------------------------
    static int ParkCout();
    static float CarPerMinute();
    static float PersonPerMinute();
    static BigInteger ParkCountUpCost();
    static BigInteger ParkCarUpCost();
    static BigInteger ParkPersonUpCost();

    // --- Facilities ---------------------------------------------------------------
    static BigInteger FacilityLvUpCost(int id);
    static BigInteger FacilitySeatUpCost(int id);
    static BigInteger FacilityQueueUpCost(int id);
    static BigInteger FacilityPrice(int id);
    static int FacilitySeat(int id);
    static float FacilityInterval(int id);
    static int FacilityQueueNum(int id);
    static float FacilitySeatPerS(int id);
    static BigInteger FacilityEarnPerS(int id);
    static bool isStation(int id);
    // The price of a hall's next machine when `built` stand already (1 to 5; 0 for any other count).
    static BigInteger NewMachineCost(int built);

    // --- Buildings ----------------------------------------------------------------
    static BigInteger BuildingPrice(int id);
    // A hall's income a second: its price times the passengers its machines serve a second.
    static BigInteger BuildingEarnPerS(int id);
    static BigInteger BuildingLvUpCost(int id, int idx);
    static int BuildingQueueNum(int lv);
    static float BuildingServiceSpeed(int lv);

    // --- Legendary bonuses, offline money, time-limited tasks, tutorial -------------
    static BigInteger GetLegendaryEarn(const BigInteger& earn, int id);
    static BigInteger GetLegendaryEarnTotal(const BigInteger& earn, int id);
    static BigInteger GetOfflineMoney(std::int64_t second);
    static int GetTimeLimitedTargetValue(int id, int valueBase);
    static BigInteger GetTimeLimitedAward(int id, int awardBase);
    static bool isGuideRuning(bool isForcer);
};

}  // namespace PassengerOrvellan
