// Synthesizes the game's seven sound effects into the folder given on the command line.
#include <cstdio>
#include <string>
#include <vector>

#include "Synth.h"
#include "WavFile.h"

namespace soundgen {
namespace {

// A soft wooden tick; left and right differ only in pitch.
std::vector<int16_t> tick(double pitch) {
    // Amplitudes inside an effect only set the balance between its layers, because toPcm rescales
    // the sum to the peak given there.
    Samples s = silence(0.06);
    // The body sinks 8 percent, from 1400 to 1288 Hz for the left tick, and with a 12 ms decay it
    // falls below 1 percent by the end.
    add(s, Tone{.length = 0.06,
                .from = pitch,
                .to = pitch * 0.92,
                .amplitude = 0.6,
                .decay = 0.012,
                .overtones = {{2.0, 0.15}}});
    add(s, Tone{.length = 0.06,
                .from = pitch / 2,
                .to = pitch / 2,
                .amplitude = 0.3,
                .decay = 0.02,
                .overtones = {}});
    // Ten milliseconds hold just the strike: the default 2 ms attack ends where the 8 ms release
    // fade of envelope begins.
    add(s, Noise{.length = 0.01,
                 .cutoffFrom = 5000,
                 .cutoffTo = 2000,
                 .amplitude = 0.4,
                 .decay = 0.003,
                 .seed = 7});
    return toPcm(s, 0.4);
}

// A short blip gliding upward.
std::vector<int16_t> rotate() {
    Samples s = silence(0.11);
    // After 0.11 s the decay alone would still leave about 29 percent, so it is the release fade
    // that brings this blip to zero.
    add(s, Tone{.length = 0.11,
                .from = 520,
                .to = 1250,
                .amplitude = 0.6,
                .decay = 0.09,
                .attack = 0.004,
                .overtones = {{2.0, 0.25}, {3.0, 0.08}}});
    return toPcm(s, 0.5);
}

// Air rushing past, falling in pitch.
std::vector<int16_t> drop() {
    Samples s = silence(0.32);
    // The 40 ms attack makes the noise swell instead of strike, and the cutoff passes about 1118
    // Hz halfway through its fall.
    add(s, Noise{.length = 0.32,
                 .cutoffFrom = 5000,
                 .cutoffTo = 250,
                 .amplitude = 1.0,
                 .decay = 0.16,
                 .attack = 0.04,
                 .seed = 11});
    add(s, Tone{.length = 0.32,
                .from = 900,
                .to = 140,
                .amplitude = 0.25,
                .decay = 0.18,
                .attack = 0.02,
                .overtones = {}});
    return toPcm(s, 0.55);
}

// A low thud of a block settling.
std::vector<int16_t> down() {
    Samples s = silence(0.16);
    add(s, Tone{.length = 0.16,
                .from = 130,
                .to = 45,
                .amplitude = 1.0,
                .decay = 0.06,
                .attack = 0.002,
                .overtones = {{2.0, 0.2}}});
    // The noise marks the impact and stops after 50 ms; the tone goes on alone to 160 ms.
    add(s, Noise{.length = 0.05,
                 .cutoffFrom = 900,
                 .cutoffTo = 200,
                 .amplitude = 0.8,
                 .decay = 0.015,
                 .seed = 3});
    return toPcm(s, 0.8);
}

// C major rising over four notes, bell-like.
std::vector<int16_t> delLine() {
    Samples s = silence(0.42);
    const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
    for (int i = 0; i < 4; ++i) {
        const double start = 0.07 * i;
        // Notes start at 0, 0.07, 0.14 and 0.21 s and all run to the buffer's end, so they ring
        // together. Later ones also fade more slowly: the last decays over 0.15 s, the first over
        // 0.09.
        add(s, Tone{.start = start,
                    .length = 0.42 - start,
                    .from = notes[i],
                    .to = notes[i],
                    .amplitude = 0.5,
                    .decay = 0.09 + 0.02 * i,
                    .overtones = {{2.0, 0.3}, {3.0, 0.1}}});
    }
    return toPcm(s, 0.55);
}

// Three rising notes, a held major chord and a shower of high sparkles.
std::vector<int16_t> zelmora() {
    Samples s = silence(0.6);
    const double lead[] = {784.0, 1046.5, 1318.5};
    for (int i = 0; i < 3; ++i) {
        // Each note lasts 20 ms beyond the start of the next, and the third reaches 20 ms into the
        // chord at 0.3 s, so no gap opens between them.
        add(s, Tone{.start = 0.1 * i,
                    .length = 0.12,
                    .from = lead[i],
                    .to = lead[i],
                    .amplitude = 0.5,
                    .decay = 0.08,
                    .overtones = {{2.0, 0.35}, {3.0, 0.15}}});
    }
    for (double note : {1046.5, 1318.5, 1568.0, 2093.0}) {
        add(s, Tone{.start = 0.3,
                    .length = 0.3,
                    .from = note,
                    .to = note,
                    .amplitude = 0.3,
                    .decay = 0.18,
                    .overtones = {{2.0, 0.25}}});
    }
    const double sparkles[] = {2637.0, 3136.0, 3520.0, 4186.0, 3951.0, 2960.0, 4699.0};
    uint32_t state = 2024;
    for (int i = 0; i < 14; ++i) {
        state = state * 1664525u + 1013904223u;
        // The top four bits add a delay of 0 to 15 ms. That is less than the 18 ms step, so the
        // sparkles keep their order, and the latest possible start, 0.3 + 0.234 + 0.015 = 0.549 s,
        // lets a 50 ms sparkle end just inside the 0.6 s buffer.
        const double start = 0.3 + 0.018 * i + (state >> 28) * 0.001;
        // The divisor must match the number of entries in sparkles.
        const double note = sparkles[(state >> 16) % 7];
        add(s, Tone{.start = start,
                    .length = 0.05,
                    .from = note,
                    .to = note * 1.02,
                    .amplitude = 0.18,
                    .decay = 0.015,
                    .attack = 0.001,
                    .overtones = {}});
    }
    return toPcm(s, 0.55);
}

}  // namespace
}  // namespace soundgen

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen FOLDER\n");
        return 2;
    }
    using namespace soundgen;
    const std::string folder = std::string(argv[1]) + "/";
    const struct {
        const char* name;
        std::vector<int16_t> pcm;
    } effects[] = {
        {"down1.WAV", down()},       {"left1.wav", tick(1400)}, {"right1.wav", tick(1560)},
        {"rotate1.wav", rotate()},   {"drop1.wav", drop()},     {"dellin1.wav", delLine()},
        {"zelmora1.wav", zelmora()},
    };
    for (const auto& effect : effects) {
        // Stops at the first failure and leaves the files already written. The folder must exist
        // beforehand, as writeWav does not create it.
        if (!writeWav(folder + effect.name, effect.pcm, kRate)) {
            std::fprintf(stderr, "soundgen: cannot write %s%s\n", folder.c_str(), effect.name);
            return 1;
        }
    }
    return 0;
}
