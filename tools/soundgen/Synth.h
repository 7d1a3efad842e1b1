#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace soundgen {

inline constexpr int kRate = 22050;

// Mono samples in [-1, 1] at kRate, mixed additively.
using Samples = std::vector<float>;

struct Tone {
    double start = 0;     // seconds
    double length = 0.1;  // seconds
    double from = 440;    // Hz at the start, swept exponentially to `to`
    double to = 440;
    double amplitude = 0.5;
    double decay = 0.1;  // time constant of the exponential fall, seconds
    double attack = 0.003;
    std::vector<std::pair<double, double>> overtones;  // (multiple of the pitch, amplitude)
};

struct Noise {
    double start = 0;
    double length = 0.1;
    double cutoffFrom = 4000;  // Hz of the one-pole low-pass, swept exponentially
    double cutoffTo = 4000;
    double amplitude = 0.3;
    double decay = 0.05;
    double attack = 0.002;
    uint32_t seed = 1;
};

// A buffer of the given length in seconds, silent.
Samples silence(double seconds);

void add(Samples& out, const Tone& tone);
void add(Samples& out, const Noise& noise);

// Scales to the given peak and converts to 16-bit PCM.
std::vector<int16_t> toPcm(const Samples& samples, double peak);

}  // namespace soundgen
