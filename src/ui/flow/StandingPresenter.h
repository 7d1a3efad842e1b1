#pragma once

#include <cstdint>

#include "engine/Colors.h"
#include "records/StandingEvents.h"

namespace zelmora {

class MainWindow;

// Shows what the live standing finds: lblPosition and lblNextPlace, the records list's
// selection and the statistics lines of an overtaking; and runs the sweep over the menu buttons
// after one, a step a tick of tmrMigMenuControls, whose timer the game's controller switches.
class StandingPresenter final : public StandingEvents {
  public:
    explicit StandingPresenter(MainWindow& window) : window_(window) {}

    int16_t intMigStep() const { return intMigStep_; }
    Color lngMenuColor() const { return lngMenuColor_; }
    // The menu buttons' normal back colour, taken from chkPause at each start.
    void setMenuColor(Color color) { lngMenuColor_ = color; }

    // StandingEvents. The place caption shows while the table has fewer than 99 lines.
    void placeAtStart(int16_t place) override;
    void nextPlaceAhead(double points) override;
    void placeTaken(int16_t place) override;

    // One tick of tmrMigMenuControls: the sweep over the four menu buttons. False once the
    // sweep is done and its timer is to stop.
    [[nodiscard]] bool tmrMigMenuControls_Timer();

  private:
    MainWindow& window_;
    int16_t intMigStep_ = 0;
    Color lngMenuColor_ = 0x000000C0;
};

}  // namespace zelmora
