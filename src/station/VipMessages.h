// What the VIP visitors and the main screen's bonus offers say to each other,
// through the interface's typed messages (ui::Messages):
//
// - VipReward: the reward popup's answer, heard by the visitors and the main
//   screen. `Num` is what to grant (money, passengers of the bus, seconds of
//   the cashier speed-up), or -1 when the popup was closed without a claim.
// - VipVisitorNotice: a visitor stands at its stop (its prompt shows on the
//   main screen), has left it, or was tapped in the station.
#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "economy/BigInteger.h"

namespace PassengerOrvellan {

enum class VipType { Car = 0, Bus = 1, CashSpeed = 2, TuHao = 3 };

// The analytics scene of each type: "VIP_Car", "Bus", "Double_Cashier_Speed", "Vulgar_Tycoon".
std::string_view VipSceneName(VipType type);

struct VipReward {
    VipType Type = VipType::Car;
    BigInteger Num;
};

struct VipVisitorNotice {
    enum class What { Arrived, Left, Tapped };
    VipType type = VipType::Car;
    What what = What::Arrived;
    glm::vec3 position{0.0f};  // where the visitor stands, for the camera to go to
};

}  // namespace PassengerOrvellan
