#pragma once

#include <string>
#include <utility>

#include "platform/Clock.h"

namespace zelmora {

// A clock that stands at the second and the date it is given until a test sets or advances it,
// so the game stirs its generator and dates a name the same way in every run.
class FakeClock final : public Clock {
  public:
    static constexpr const char* kDate = "22.12.2026";

    FakeClock() = default;
    explicit FakeClock(int atSecond, std::string onDate = kDate)
        : second(atSecond), date(std::move(onDate)) {}

    int second = 0;  // 0..59
    std::string date = kDate;

    int seconds() const override { return second; }
    std::string shortDate() const override { return date; }
    // The seconds run on and wrap past 59 as a clock's do.
    void advance(int by = 1) { second = (second + by) % 60; }
};

}  // namespace zelmora
