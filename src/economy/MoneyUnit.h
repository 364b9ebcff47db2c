// Magnitude suffixes of money: value u stands for a factor of 1000^u.
#pragma once

#include <array>
#include <string_view>

namespace PassengerOrvellan {

enum class MoneyUnit {
    N,
    K,
    M,
    B,
    T,
    Quad,
    Quint,
    Sext,
    Sept,
    Oct,
    Non,
    Dec,
    Und,
    Duod,
    Tred,
    Quat,
    Quind,
    Sexd,
    Septe,
    Octo,
    Nov,
    V,
    RR,
    SS,
    TT,
    UU,
    VV,
    WW,
    XX,
    YY,
    ZZ
};

inline constexpr int MoneyUnitCount = 31;

// The suffix as shown: the member's name.
constexpr std::string_view toString(MoneyUnit unit) {
    constexpr std::array<std::string_view, MoneyUnitCount> names = {
        "N",   "K",   "M",    "B",    "T",    "Quad",  "Quint", "Sext",  "Sept", "Oct", "Non",
        "Dec", "Und", "Duod", "Tred", "Quat", "Quind", "Sexd",  "Septe", "Octo", "Nov", "V",
        "RR",  "SS",  "TT",   "UU",   "VV",   "WW",    "XX",    "YY",    "ZZ"};
    return names[static_cast<int>(unit)];
}

}  // namespace PassengerOrvellan
