/*
 * Turns the zero-based places of the live standing into captions counted from one, and sweeps
 * green across the menu buttons. The sweep keeps its position in intMigStep_ between ticks and
 * restores buttons to lngMenuColor_.
 */
#include "ui/flow/StandingPresenter.h"

#include <string>

#include "platform/Numeric.h"
#include "ui/windows/MainWindow.h"

namespace zelmora {

void StandingPresenter::placeAtStart(int16_t place) {
    // Place 98 shows as "Place # 99"; from 99 on the caption is blank.
    window_.setCaption(Label::Position,
                       place < 99 ? "Place # " + numberText(int64_t{place} + 1) : "");
}

void StandingPresenter::nextPlaceAhead(double points) {
    window_.setCaption(Label::NextPlace, "Next Place : +" + numberText(points));
}

void StandingPresenter::placeTaken(int16_t place) {
    window_.selectTableLine(place);
    window_.setCaption(Label::Position, "Place # " + numberText(int64_t{place} + 1));
    if (place != 0) {
        window_.appendStatistic("...Place : " + numberText(int64_t{place} + 1), false);
    } else {
        // Nobody stands above first place, so the next-place caption is hidden until
        // GamePresenter::gameCleared() shows it again.
        window_.setForeColor(Label::Position, kPalette[11]);
        window_.setLabelVisible(Label::NextPlace, false);
        window_.appendStatistic("...VICTORY !!!", false);
    }
}

bool StandingPresenter::tmrMigMenuControls_Timer() {
    // The sweep lights the four menu buttons green one after another, each step giving the one
    // before its colour back; the fifth step ends it.
    static constexpr MenuButton kSwept[] = {MenuButton::Pause, MenuButton::Help, MenuButton::Demo,
                                            MenuButton::Exit};
    constexpr int16_t kSteps = 4;
    // Comes before the end test so that the fifth call, at step 4, still restores Exit.
    if (intMigStep_ > 0) window_.setMenuButtonColor(kSwept[intMigStep_ - 1], lngMenuColor_);
    if (intMigStep_ == kSteps) {
        intMigStep_ = 0;
        return false;
    }
    window_.setMenuButtonColor(kSwept[intMigStep_], kGreen);
    ++intMigStep_;
    return true;
}

}  // namespace zelmora
