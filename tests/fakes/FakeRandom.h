#pragma once

#include <deque>
#include <optional>

#include "platform/Random.h"

namespace zelmora {

// Plays back the scripted values, then answers the fixed value if one is given and the
// program's own generator otherwise; counts every draw.
class FakeRandom final : public RandomSource {
  public:
    FakeRandom() = default;
    explicit FakeRandom(float always) : value(always) {}

    std::deque<float> script;
    std::optional<float> value;  // once the script is spent
    int draws = 0;

    float next() override {
        ++draws;
        if (!script.empty()) {
            const float r = script.front();
            script.pop_front();
            return r;
        }
        return value ? *value : generator_.next();
    }

  private:
    Random generator_;
};

}  // namespace zelmora
