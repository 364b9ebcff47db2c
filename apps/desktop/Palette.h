// The desktop game's colours (ImGui's packed ABGR), as the house style gives them.
#pragma once

namespace desktop::palette {

// Swaps red and blue and leaves green in place: 0xFFD34D becomes 0xFF4DD3FF. Alpha is shifted up
// unmasked, so it must stay within 0 to 255.
constexpr unsigned rgba(unsigned rgb, unsigned alpha = 255) {
    return (alpha << 24) | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

inline constexpr unsigned kWhite = rgba(0xFFFFFF);
inline constexpr unsigned kMoney = rgba(0xFFD34D);
inline constexpr unsigned kMoneyOutline = rgba(0x5A3E00);
inline constexpr unsigned kCoinRim = rgba(0xE0A21B);
inline constexpr unsigned kDiamond = rgba(0x6EC6FF);
inline constexpr unsigned kDiamondOutline = rgba(0x1B4F72);
// Alpha 170 of 255 makes it about two thirds opaque.
inline constexpr unsigned kPill = rgba(0x1F2937, 170);
inline constexpr unsigned kShadow = rgba(0x000000, 40);
inline constexpr unsigned kFloor = rgba(0xE4DFD3);
inline constexpr unsigned kFloorGrid = rgba(0xD8D2C4);
inline constexpr unsigned kDarkText = rgba(0x1F2937);

}  // namespace desktop::palette
