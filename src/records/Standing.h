#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "records/StandingEvents.h"

namespace zelmora {

// Where the running score would stand in the records table, worked out against the lines of
// the records list as they were filled at the game's start. What it finds it reports to its
// StandingEvents; the captions, the list's selection and the menu sweep after an overtaking are
// the window side's (ui/flow/StandingPresenter).
class Standing {
  public:
    explicit Standing(StandingEvents& events) : events_(events) {}

    // 0-based index of the list line the running score stands in front of; 0 is first place.
    int16_t intPlace() const { return intPlace_; }

    // At the start of a game, after the records list is filled: below every entry.
    void startGame(int lineCount);

    // After every landing, with the running score in whole points. True when the score
    // overtook an entry (reported as placeTaken too): the sweep over the menu buttons starts,
    // unless it runs already.
    [[nodiscard]] bool Update_Place(int32_t lngResult, const std::vector<QString>& tableLines);

    // The score a list line ends with: its last six characters as a number.
    static double scoreOfLine(const QString& line);

  private:
    StandingEvents& events_;
    int16_t intPlace_ = 0;
    int16_t intPassed_ = 0;
};

}  // namespace zelmora
