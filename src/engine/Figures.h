#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zelmora {

// A figure pattern: 16 characters "0"/"1", column by column; character 4*x + y (0-based)
// describes box cell (x, y).
inline constexpr std::array<std::string_view, 7> kPatterns = {
    "0000111010000000",  // .XX. / .X.. / .X.. / ....
    "0000011100010000",  // .... / .X.. / .X.. / .XX.
    "0000111100000000",  // .X.. / .X.. / .X.. / .X..
    "0000010001100010",  // .... / .XX. / ..XX / ....
    "0000001001100100",  // .... / ..XX / .XX. / ....
    "0000001001110000",  // .... / ..X. / .XX. / ..X.
    "0000011001100000",  // .... / .XX. / .XX. / ....
};

// XXXX / .X.X / .X.X / XXXX: what an empty Zelmora figure becomes.
inline constexpr std::string_view kSuperPattern = "1001111110011111";

inline constexpr int32_t kSuperBonus = 250000;  // tenths

// One queued figure.
struct FigureSlot {
    std::string strFIG;
    int32_t lngBonus = 0;  // tenths, credited when the figure lands
    bool blnZelmora = false;
};

// A 4x4 figure box, indexed [x][y].
using FigureGrid = std::array<std::array<bool, 4>, 4>;

}  // namespace zelmora
