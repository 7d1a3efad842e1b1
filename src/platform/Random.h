#pragma once

#include <random>

namespace zelmora {

// The program's source of uniform single-precision values in [0, 1).
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual float next() = 0;
};

// One generator for the whole process. It always starts from the same state and is never
// seeded from the clock: the game stirs it by discarding draws instead.
class Random final : public RandomSource {
  public:
    float next() override;

  private:
    std::mt19937 generator_;  // default state, identical in every run
};

}  // namespace zelmora
