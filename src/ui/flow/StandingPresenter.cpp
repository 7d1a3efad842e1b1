#include "ui/flow/StandingPresenter.h"

#include <string>

#include "platform/Numeric.h"
#include "ui/windows/MainWindow.h"

namespace zelmora {

void StandingPresenter::placeAtStart(int16_t place) {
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
        window_.setForeColor(Label::Position, kPalette[11]);
        window_.setLabelVisible(Label::NextPlace, false);
        window_.appendStatistic("...VICTORY !!!", false);
    }
}

bool StandingPresenter::tmrMigMenuControls_Timer() {
    switch (intMigStep_) {
        case 0:
            window_.setMenuButtonColor(MenuButton::Pause, kGreen);
            intMigStep_ = 1;
            break;
        case 1:
            window_.setMenuButtonColor(MenuButton::Pause, lngMenuColor_);
            window_.setMenuButtonColor(MenuButton::Help, kGreen);
            intMigStep_ = 2;
            break;
        case 2:
            window_.setMenuButtonColor(MenuButton::Help, lngMenuColor_);
            window_.setMenuButtonColor(MenuButton::Demo, kGreen);
            intMigStep_ = 3;
            break;
        case 3:
            window_.setMenuButtonColor(MenuButton::Demo, lngMenuColor_);
            window_.setMenuButtonColor(MenuButton::Exit, kGreen);
            intMigStep_ = 4;
            break;
        default:
            window_.setMenuButtonColor(MenuButton::Exit, lngMenuColor_);
            intMigStep_ = 0;
            return false;
    }
    return true;
}

}  // namespace zelmora
