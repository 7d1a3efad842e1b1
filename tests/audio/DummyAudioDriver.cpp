#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// The tests play in real time on SDL's dummy driver, with or without a sound card; set before
// the module first opens the device.
class DummyAudioDriver : public ::testing::Environment {
  public:
    void SetUp() override { SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy"); }
};

const auto* const kDummyAudioDriver = ::testing::AddGlobalTestEnvironment(new DummyAudioDriver);

}  // namespace
