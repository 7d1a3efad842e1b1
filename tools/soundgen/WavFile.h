#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

// Writes a canonical 44-byte-header WAV file: PCM, 16 bit, mono. False on any failure.
bool writeWav(const std::string& path, const std::vector<int16_t>& pcm, int rate);

}  // namespace soundgen
