#pragma once

namespace zelmora {

// The main window's labels that show the game, in the order in which the window looks them up.
enum class Label {
    Score,        // lblScore
    TimeBonus,    // lblTimeBonus
    TotalScore,   // lblTotalScore
    Remain,       // lblRemain
    Level,        // lblLevel
    SumBonus,     // lblSumBonus
    Firma,        // lblFirma
    Position,     // lblPosition
    NextPlace,    // lblNextPlace
    CountLines1,  // lblCountLines(1) .. (4)
    CountLines2,
    CountLines3,
    CountLines4,
};

inline constexpr Label countLinesLabel(int n) {
    return static_cast<Label>(static_cast<int>(Label::CountLines1) + n - 1);
}

// The control pad.
enum class Button { Rotate, Left, Right, Down };  // cmdRotate(0), cmdLeftRight(0), (2), cmdDown

}  // namespace zelmora
