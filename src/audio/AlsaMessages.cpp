#include "audio/AlsaMessages.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace zelmora {
namespace {

// The declarations of <alsa/error.h>, so that no ALSA header or library is needed to build.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                              const char* fmt, ...);
using SetErrorHandler = int (*)(ErrorHandler handler);
using StrError = const char* (*)(int errnum);

// Read by whichever thread ALSA reports from: SDL's audio thread plays on its own.
std::atomic<bool> heldBack{false};
std::atomic<StrError> alsaStrError{nullptr};

void onAlsaError(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    if (heldBack.load()) return;
    // The form of ALSA's default handler.
    std::fprintf(stderr, "ALSA lib %s:%i:(%s) ", file, line, function);
    va_list args;
    va_start(args, fmt);
    std::vfprintf(stderr, fmt, args);
    va_end(args);
    const StrError strError = alsaStrError.load();
    if (err && strError) std::fprintf(stderr, ": %s", strError(err));
    std::fputc('\n', stderr);
}

void takeOverHandler() {
    static bool done = false;
    if (done) return;
    // Only a library SDL has already loaded: a system without ALSA prints nothing of it.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!alsa) return;
    const auto setHandler =
        reinterpret_cast<SetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    alsaStrError = reinterpret_cast<StrError>(dlsym(alsa, "snd_strerror"));
    // The handle is kept: the library must stay while its handler points here.
    if (setHandler && setHandler(&onAlsaError) == 0) done = true;
}

}  // namespace

void AlsaMessages::holdBack() {
    heldBack = true;
    takeOverHandler();
}

void AlsaMessages::letThrough() {
    heldBack = false;
}

}  // namespace zelmora
