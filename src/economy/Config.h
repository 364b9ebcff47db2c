// The game's tuning constants and analytics labels. Channel, UID and RATE are
// replaced at run time by the server-report component; nothing else writes here.
#pragma once

#include <string>
#include <string_view>

namespace PassengerOrvellan {

// Gathers compile-time tuning numbers, fixed text labels and four replaceable settings as static
// members, so code reads them without an instance. DEBUG, Channel, UID and RATE are inline
// variables: the whole program shares one copy of each. The rest is constexpr, so a new value
// takes effect only in code that is rebuilt. Nothing here checks a range or converts a unit.
struct Config {
    // --- Tuning -------------------------------------------------------------------
    static inline bool DEBUG = false;
    // Replacing this string can free its old buffer, so a view or c_str() pointer taken earlier
    // must not be kept, and a write must not overlap a read on another thread. UID and RATE follow
    // the same rule.
    static inline std::string Channel = "unknow";
    static inline std::string UID = "";
    static constexpr float Double_Earn_Interval = 300.0f;
    // Agrees with Global::NewMachineCost, which has a price for the next machine up to 5 built;
    // with a higher limit and no new case there, the seventh would be priced at 0.
    static constexpr int Building_Machine_Max = 6;
    // At level 100 BuildingQueueNum gives 99 / 5 + 5 = 24; the integer division makes the queue
    // grow once in five levels.
    static constexpr int Building_Max_Level = 100;
    static constexpr int Building_Skin_Total = 10;
    static constexpr int Facility_Max_Level2 = 10;
    static constexpr int Facility_SM_Max_Level2 = 6;
    // FacilityQueueUpCost raises its factor once in three levels: its exponent (level - 1) / 3 is
    // 0 for levels 1 to 3 and 3 at level 10.
    static constexpr int Facility_Max_Level3 = 10;
    static constexpr int Park_Max_Level1 = 10;
    // At level 20 CarPerMinute gives 20 x 2 + 3 = 43 and PersonPerMinute gives 20 x 3 + 3 = 63.
    static constexpr int Park_Max_Level2_3 = 20;
    static constexpr int Train_Queue_Total = 3;
    static constexpr int Bus_Queue_Total = 4;
    static constexpr int MAX_PERSON = 500;
    static constexpr int Passenger_Skin_Total = 12;
    static constexpr int Car_Skin_Total = 10;
    static constexpr int Task_Max_Show_Count = 3;
    static constexpr float Vending_Interval = 60.0f;
    static constexpr int Offline_Award_Interval = 300;
    static constexpr int Offline_Award_MaxTime = 7200;
    static constexpr int Offline_Award_MaxTimeplus = 36000;
    static constexpr int Ad_UI_Pop_Interval = 60;
    static constexpr int Ad_ReLoad_Interval = 120;
    static constexpr int VIP_Car_High_Award_Prob = 35;
    static constexpr int Ad_Cost_Diamond = 30;
    static constexpr int Min_Camera_Size = 20;
    static constexpr int Max_Camera_Size = 80;
    static constexpr int TimeLimited_Interval = 180;
    static inline std::string RATE = "70,30,10";

    // --- Analytics: ad scenes ---------------------------------------------------------
    static constexpr std::string_view VIP_Car = "VIP_Car";
    // The labels are views of string literals, which last for the whole run, so a view can be
    // stored without copying its text.
    static constexpr std::string_view Vulgar_Tycoon = "Vulgar_Tycoon";
    static constexpr std::string_view Double_Revenue = "Double_Revenue";
    static constexpr std::string_view Bus = "Bus";
    static constexpr std::string_view Triple_Offline = "Triple_Offline";
    static constexpr std::string_view Double_Cashier_Speed = "Double_Cashier_Speed";
    static constexpr std::string_view Legendary_Upgrade = "Legendary_Upgrade";
    static constexpr std::string_view Time_Limited = "Time_Limited";
    static constexpr std::string_view Vending_Machine = "Vending_Machine";
    static constexpr std::string_view Express_car = "Express_car";

    // --- Analytics: events ------------------------------------------------------------
    static constexpr std::string_view Reward_Scene_Expose = "Reward_Scene_Expose";
    static constexpr std::string_view Reward_Page_Enter = "Reward_Page_Enter";
    static constexpr std::string_view Ad_Reward_Trigger = "Ad_Reward_Trigger";
    static constexpr std::string_view Ad_Reward_Play = "Ad_Reward_Play";
    static constexpr std::string_view Ad_Reward_Finish = "Ad_Reward_Finish";
    static constexpr std::string_view Ad_Reward_Click = "Ad_Reward_Click";
    static constexpr std::string_view IS_Scene_Expose = "IS_Scene_Expose";
    static constexpr std::string_view IS_Scene_Trigger = "IS_Scene_Trigger";
    static constexpr std::string_view Ad_IS_Play = "Ad_IS_Play";
    static constexpr std::string_view Ad_IS_Finish = "Ad_IS_Finish";
    static constexpr std::string_view Ad_IS_Click = "Ad_IS_Click";
    static constexpr std::string_view Iap_Expose = "Iap_Expose";
    static constexpr std::string_view Iap_Page_Enter = "Iap_Page_Enter";
    static constexpr std::string_view Iap_Buy = "Iap_Buy";
    static constexpr std::string_view Iap_Buy_Success = "Iap_Buy_Success";

    // --- Analytics: shop labels -------------------------------------------------------
    static constexpr std::string_view Sale_9_99 = "Sale_9.99";
    static constexpr std::string_view Gift_Package = "Gift_Package";
    static constexpr std::string_view Monthly_Pass = "Monthly_Pass";
    static constexpr std::string_view VIP_Monthly_Pass = "VIP_Monthly_Pass";
    // An identifier cannot hold a dot, so the name has 19_99 where the text has 19.99; code that
    // needs the label must use the value, not the name.
    static constexpr std::string_view Gems_Package_19_99 = "Gems_Package_19.99";
    static constexpr std::string_view Special_Gifts_1_99 = "Special_Gifts_1.99";
    static constexpr std::string_view Promotion_Gifts_2_99 = "Promotion_Gifts_2.99";
    static constexpr std::string_view Professional_Manager = "Professional_Manager";
    static constexpr std::string_view Magnificent_Gate = "Magnificent_Gate";
    static constexpr std::string_view No_Ads = "No_Ads";
    static constexpr std::string_view Diamond_Shop = "Diamond_Shop";
};

}  // namespace PassengerOrvellan
