#include "support/SoundStarts.h"

#include <atomic>

struct Mix_Chunk;

namespace {

std::atomic<int> starts{0};

}  // namespace

// The linker sends every call of Mix_PlayChannel here and the real one under its __real_ name.
extern "C" int __real_Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops);

extern "C" int __wrap_Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    const int played = __real_Mix_PlayChannel(channel, chunk, loops);
    if (played >= 0) ++starts;
    return played;
}

namespace zelmora {

int SoundStarts::total() {
    return starts.load();
}

}  // namespace zelmora
