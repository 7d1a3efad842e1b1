#include "records/Standing.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/Numeric.h"

namespace zelmora {

void Standing::startGame(int lineCount) {
    // A table too long for a 16-bit place only comes from a file edited by hand.
    intPlace_ =
        static_cast<int16_t>(std::clamp(lineCount, 0, int{std::numeric_limits<int16_t>::max()}));
    intPassed_ = 0;
    view_.setCaption(Label::Position,
                     intPlace_ < 99 ? "Place # " + numberText(int64_t{intPlace_} + 1) : "");
}

double Standing::scoreOfLine(const QString& line) {
    // Blanks and anything after the number are skipped, as in the file.
    return lenientNumber(line.right(6).toStdString());
}

bool Standing::Update_Place(int32_t lngResult, const std::vector<QString>& tableLines) {
    if (intPlace_ == 0) return false;
    const auto lineScore = [&](int index) {
        return scoreOfLine(tableLines[static_cast<size_t>(index)]);
    };
    // A place beyond the given lines cannot be compared; it stays where it is.
    if (static_cast<size_t>(intPlace_) > tableLines.size()) return false;

    while (intPlace_ > 0 && lngResult > lineScore(intPlace_ - 1)) {
        --intPlace_;
        ++intPassed_;
    }
    if (intPlace_ > 0)
        view_.setCaption(Label::NextPlace,
                         "Next Place : +" + numberText(lineScore(intPlace_ - 1) - lngResult));
    if (intPassed_ == 0) return false;
    intPassed_ = 0;

    view_.selectTableLine(intPlace_);
    view_.setCaption(Label::Position, "Place # " + numberText(int64_t{intPlace_} + 1));
    if (intPlace_ != 0) {
        view_.appendStatistic("...Place : " + numberText(int64_t{intPlace_} + 1), false);
    } else {
        view_.setForeColor(Label::Position, kPalette[11]);
        view_.setLabelVisible(Label::NextPlace, false);
        view_.appendStatistic("...VICTORY !!!", false);
    }
    return true;
}

bool Standing::tmrMigMenuControls_Timer() {
    switch (intMigStep_) {
        case 0:
            view_.setMenuButtonColor(MenuButton::Pause, kGreen);
            intMigStep_ = 1;
            break;
        case 1:
            view_.setMenuButtonColor(MenuButton::Pause, lngMenuColor_);
            view_.setMenuButtonColor(MenuButton::Help, kGreen);
            intMigStep_ = 2;
            break;
        case 2:
            view_.setMenuButtonColor(MenuButton::Help, lngMenuColor_);
            view_.setMenuButtonColor(MenuButton::Demo, kGreen);
            intMigStep_ = 3;
            break;
        case 3:
            view_.setMenuButtonColor(MenuButton::Demo, lngMenuColor_);
            view_.setMenuButtonColor(MenuButton::Exit, kGreen);
            intMigStep_ = 4;
            break;
        default:
            view_.setMenuButtonColor(MenuButton::Exit, lngMenuColor_);
            intMigStep_ = 0;
            return false;
    }
    return true;
}

}  // namespace zelmora
