#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "engine/Colors.h"
#include "records/StandingView.h"

namespace zelmora {

// Where the running score would stand in the records table, worked out against the lines of
// the records list as they were filled at the game's start; and the flashing of the menu
// buttons after an overtaking.
class Standing {
  public:
    explicit Standing(StandingView& view) : view_(view) {}

    // 0-based index of the list line the running score stands in front of; 0 is first place.
    int16_t intPlace() const { return intPlace_; }
    int16_t intMigStep() const { return intMigStep_; }
    Color lngMenuColor() const { return lngMenuColor_; }
    // The menu buttons' normal back colour, taken from chkPause at each start.
    void setMenuColor(Color color) { lngMenuColor_ = color; }

    // At the start of a game, after the records list is filled: below every entry, and the
    // place caption while the table has fewer than 99 lines.
    void startGame(int lineCount);

    // After every landing, with the running score in whole points. True when the score
    // overtook an entry: the sweep over the menu buttons starts, unless it runs already.
    [[nodiscard]] bool Update_Place(int32_t lngResult, const std::vector<QString>& tableLines);

    // One tick of tmrMigMenuControls: the sweep over the four menu buttons. False once the
    // sweep is done and its timer is to stop.
    [[nodiscard]] bool tmrMigMenuControls_Timer();

    // The score a list line ends with: its last six characters as a number.
    static double scoreOfLine(const QString& line);

  private:
    StandingView& view_;
    int16_t intPlace_ = 0;
    int16_t intPassed_ = 0;
    int16_t intMigStep_ = 0;
    Color lngMenuColor_ = 0x000000C0;
};

}  // namespace zelmora
