/*
 * Builds the whole WAV file in a string, least significant byte first whatever the machine's byte
 * order, then writes it in one go.
 */
#include "WavFile.h"

#include <fstream>

namespace soundgen {
namespace {

void put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace

bool writeWav(const std::string& path, const std::vector<int16_t>& pcm, int rate) {
    const auto dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    std::string out;
    out += "RIFF";
    // Counts what follows this field: 4 bytes of WAVE, 24 of the fmt chunk, 8 of the data header,
    // then the samples. 1323 samples give 36 + 2646 = 2682.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);                               // fmt chunk size
    put16(out, 1);                                // PCM
    put16(out, 1);                                // mono
    put32(out, static_cast<uint32_t>(rate));      // samples per second
    put32(out, static_cast<uint32_t>(rate) * 2);  // bytes per second
    put16(out, 2);                                // bytes per frame
    put16(out, 16);                               // bits per sample
    out += "data";
    put32(out, dataBytes);
    for (int16_t s : pcm) put16(out, static_cast<uint16_t>(s));

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    // Closing flushes the stream, so a write that fails late still shows in the state tested next.
    file.close();
    return static_cast<bool>(file);
}

}  // namespace soundgen
