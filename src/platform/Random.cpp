#include "platform/Random.h"

namespace zelmora {

float Random::next() {
    // The top 24 bits fill a float's mantissa exactly, so the value is below 1.0 by construction.
    return static_cast<float>(generator_() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace zelmora
