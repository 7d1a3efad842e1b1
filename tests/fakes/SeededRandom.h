#pragma once

#include <cstdint>

#include "platform/Random.h"

namespace zelmora {

// A small linear congruential generator: the same long run of draws from the same seed in every
// run, for a scripted game that needs more figures than a test would list.
class SeededRandom final : public RandomSource {
  public:
    explicit SeededRandom(uint64_t seed) : state_(seed) {}

    float next() override {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<float>(state_ >> 40) / 16777216.0f;  // 24 bits, exact in a float
    }

  private:
    uint64_t state_;
};

}  // namespace zelmora
