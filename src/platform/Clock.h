#pragma once

#include <string>

namespace zelmora {

// Local time as the game reads it: the seconds for stirring the generator, the date for names.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual int seconds() const = 0;            // 0..59
    virtual std::string shortDate() const = 0;  // the system's short date format, UTF-8
};

class SystemClock final : public Clock {
  public:
    int seconds() const override;
    std::string shortDate() const override;
};

}  // namespace zelmora
