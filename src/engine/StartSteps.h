#pragma once

namespace zelmora {

// The program's own steps of a game's start, which Game::Start takes between the rules' ones:
// the window's back, the circle, the layout, the records table. Each does nothing by default,
// as in the tests, which play the rules alone.
class StartSteps {
  public:
    virtual ~StartSteps() = default;
    // After the well was emptied: the window's back turns black.
    virtual void wellEmptied() {}
    // After the colours were drawn: the next figure's circle takes its colour.
    virtual void colorsDrawn() {}
    // The pause as the player left it.
    virtual bool paused() const { return false; }
    // After the counters were reset: the layout, the pause label in the pad's corner.
    virtual void countersReset() {}
    // After the first figures were dealt: the records table read, the statistics cleared.
    virtual void figuresDealt() {}
};

}  // namespace zelmora
