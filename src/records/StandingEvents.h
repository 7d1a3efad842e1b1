#pragma once

#include <cstdint>

namespace zelmora {

// What the live standing found, with its data; the window's side turns it into the place
// captions, the records list's selection and the statistics lines. Places are 0-based list
// indexes: 0 is first place.
class StandingEvents {
  public:
    virtual ~StandingEvents() = default;

    // A game started below every entry of the table, at `place`: its number of entries.
    virtual void placeAtStart(int16_t place) = 0;
    // After a landing with a place still ahead: the points the score lacks to overtake it.
    virtual void nextPlaceAhead(double points) = 0;
    // The landing's score overtook one entry or more; it now stands at `place`.
    virtual void placeTaken(int16_t place) = 0;
};

}  // namespace zelmora
