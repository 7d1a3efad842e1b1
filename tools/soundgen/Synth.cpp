/*
 * Builds sounds by adding tones and filtered noise into one float buffer, then turns the result
 * into 16-bit samples. A caller gets the buffer from silence, which fixes its length, calls add
 * for each layer, and ends with toPcm. Both forms of add shape their layer with envelope, glide
 * with sweep and drop whatever runs past the buffer's end. The sum may pass 1 on the way, since
 * toPcm rescales it.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {
namespace {

// Attack ramp, exponential fall, and a short fade so a note never ends on a click.
double envelope(double t, double length, double attack, double decay) {
    constexpr double kRelease = 0.008;
    double gain = std::exp(-t / decay);
    if (t < attack) gain *= t / attack;
    if (t > length - kRelease) gain *= std::max(0.0, (length - t) / kRelease);
    return gain;
}

// Interpolates by ratio, so equal times give equal musical intervals: 520 to 1250 passes about 806
// at the halfway point, not 885. Both ends must be above zero.
double sweep(double from, double to, double fraction) {
    return from * std::pow(to / from, fraction);
}

std::size_t firstSample(double start) {
    return static_cast<std::size_t>(start * kRate);
}

}  // namespace

Samples silence(double seconds) {
    return Samples(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0f);
}

void add(Samples& out, const Tone& tone) {
    const std::size_t first = firstSample(tone.start);
    const auto count = static_cast<std::size_t>(tone.length * kRate);
    double phase = 0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double value = std::sin(phase);
        for (const auto& [multiple, amplitude] : tone.overtones) {
            value += amplitude * std::sin(phase * multiple);
        }
        out[first + i] += static_cast<float>(tone.amplitude * value *
                                             envelope(t, tone.length, tone.attack, tone.decay));
        // Summing the phase step by step keeps the wave continuous while the pitch glides;
        // overtones multiply this phase, so they glide along.
        phase += 2 * std::numbers::pi * sweep(tone.from, tone.to, t / tone.length) / kRate;
    }
}

void add(Samples& out, const Noise& noise) {
    const std::size_t first = firstSample(noise.start);
    const auto count = static_cast<std::size_t>(noise.length * kRate);
    uint32_t state = noise.seed;
    double low = 0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        state = state * 1664525u + 1013904223u;  // a fixed LCG: the same noise on every build
        // Takes the top 24 bits, as the low bits of such a generator repeat quickly; the result
        // lies in [-1, 1).
        const double white = static_cast<double>(state >> 8) / (1u << 24) * 2 - 1;
        const double cutoff = sweep(noise.cutoffFrom, noise.cutoffTo, t / noise.length);
        const double k = 1 - std::exp(-2 * std::numbers::pi * cutoff / kRate);
        low += k * (white - low);
        out[first + i] += static_cast<float>(noise.amplitude * low *
                                             envelope(t, noise.length, noise.attack, noise.decay));
    }
}

std::vector<int16_t> toPcm(const Samples& samples, double peak) {
    float highest = 0;
    for (float s : samples) highest = std::max(highest, std::abs(s));
    // A silent or empty buffer gets scale 0, which avoids dividing by zero.
    const double scale = highest > 0 ? peak / highest : 0;
    std::vector<int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [scale](float s) {
        return static_cast<int16_t>(std::lround(std::clamp(s * scale, -1.0, 1.0) * 32767));
    });
    return pcm;
}

}  // namespace soundgen
