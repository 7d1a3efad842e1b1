#pragma once

#include <array>
#include <cstdint>

namespace zelmora {

// A colour as 0x00BBGGRR: blue in bits 16-23, green in 8-15, red in 0-7.
using Color = uint32_t;

// The standard 16-colour palette.
inline constexpr std::array<Color, 16> kPalette = {
    0x00000000, 0x00800000, 0x00008000, 0x00808000, 0x00000080, 0x00800080, 0x00008080, 0x00C0C0C0,
    0x00808080, 0x00FF0000, 0x0000FF00, 0x00FFFF00, 0x000000FF, 0x00FF00FF, 0x0000FFFF, 0x00FFFFFF,
};

inline constexpr Color kBlack = 0x00000000;
inline constexpr Color kYellow = 0x0000FFFF;
inline constexpr Color kGreen = 0x0000FF00;
inline constexpr Color kCyan = 0x00FFFF00;
inline constexpr Color kRed = 0x000000FF;
inline constexpr Color kBlue = 0x00FF0000;

}  // namespace zelmora
