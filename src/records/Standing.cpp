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
    events_.placeAtStart(intPlace_);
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
    if (intPlace_ > 0) events_.nextPlaceAhead(lineScore(intPlace_ - 1) - lngResult);
    if (intPassed_ == 0) return false;
    intPassed_ = 0;
    events_.placeTaken(intPlace_);
    return true;
}

}  // namespace zelmora
