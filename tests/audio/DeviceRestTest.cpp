#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "audio/MusikModule.h"

namespace zelmora {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

SoundImage shippedSound(const char* name) {
    return MusikModule::Load_Sound(std::string(ZELMORA_SOUND_DIR) + "/" + name);
}

// The looks the module hands back, run on the test's thread when the test comes round to them,
// as the game's event loop runs them on its own.
class HandBack {
  public:
    void post(std::function<void()> task) {
        const std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    void run() {
        std::deque<std::function<void()>> now;
        {
            const std::lock_guard lock(mutex_);
            now.swap(tasks_);
        }
        for (auto& task : now) task();
    }

  private:
    std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
};

// Every buffer the device mixes, as the mixer hands it on, and when.
class Output {
  public:
    struct Buffer {
        Clock::time_point at;
        std::vector<uint8_t> bytes;
    };
    Output() { Mix_SetPostMix(&Output::take, this); }
    ~Output() { Mix_SetPostMix(nullptr, nullptr); }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    std::vector<Buffer> buffers() const {
        const std::lock_guard lock(mutex_);
        return buffers_;
    }

  private:
    static void take(void* self, Uint8* stream, int len) {
        auto* out = static_cast<Output*>(self);
        const std::lock_guard lock(out->mutex_);
        out->buffers_.push_back({Clock::now(), std::vector<uint8_t>(stream, stream + len)});
    }

    mutable std::mutex mutex_;
    std::vector<Buffer> buffers_;
};

// How often SDL's audio thread has been switched in or out, from the kernel's counts; none
// without that thread.
std::optional<long> audioThreadSwitches() {
    std::optional<long> total;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("SDLAudio", 0) != 0) continue;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.find("ctxt_switches:") == std::string::npos) continue;
            total = total.value_or(0) + std::stol(line.substr(line.find(':') + 1));
        }
    }
    return total;
}

std::vector<uint8_t> samplesOf(const SoundImage& image) {
    const Mix_Chunk* chunk = image.chunk();
    return std::vector<uint8_t>(chunk->abuf, chunk->abuf + chunk->alen);
}

std::vector<uint8_t> joined(const std::vector<Output::Buffer>& buffers) {
    std::vector<uint8_t> all;
    for (const auto& b : buffers) all.insert(all.end(), b.bytes.begin(), b.bytes.end());
    return all;
}

// Whether the stream from `at` on is the whole sound and then only silence (the device's format
// is signed, so silence is zero).
bool wholeThenSilent(const std::vector<uint8_t>& stream, size_t at,
                     const std::vector<uint8_t>& sound) {
    if (stream.size() < at + sound.size()) return false;
    if (!std::equal(sound.begin(), sound.end(), stream.begin() + static_cast<ptrdiff_t>(at)))
        return false;
    return std::all_of(stream.begin() + static_cast<ptrdiff_t>(at + sound.size()), stream.end(),
                       [](uint8_t b) { return b == 0; });
}

// The device on SDL's dummy driver, which plays in real time, resting between sounds.
class DeviceRest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(MusikModule::deviceOpen());
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
        ASSERT_TRUE(SDL_AUDIO_ISSIGNED(format));
        MusikModule::letDeviceRest([this](std::function<void()> look) {
            ++looks;
            handBack.post(look);
        });
    }
    void TearDown() override { MusikModule::letDeviceRest({}); }

    // Runs what the module hands back until the device rests; false after a few seconds.
    bool untilResting() {
        const auto giveUp = Clock::now() + 5s;
        while (!MusikModule::deviceResting()) {
            if (Clock::now() > giveUp) return false;
            handBack.run();
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    HandBack handBack;
    std::atomic<int> looks{0};  // handed to the playing thread, from either thread
    MusikModule musik;
};

TEST_F(DeviceRest, BetweenTwoSoundsTheDeviceMixesNothing) {
    ASSERT_TRUE(musik.Play_Sound(shippedSound("left1.wav")));
    EXPECT_FALSE(MusikModule::deviceResting()) << "not while the sound plays";
    ASSERT_TRUE(untilResting());
    const Output out;
    std::this_thread::sleep_for(50ms);  // the thread ends the buffer it was writing
    const std::optional<long> switchesBefore = audioThreadSwitches();
    ASSERT_TRUE(switchesBefore.has_value()) << "SDL names its audio thread SDLAudio...";
    std::this_thread::sleep_for(200ms);  // some seventeen buffers of the device
    handBack.run();
    EXPECT_TRUE(out.buffers().empty());
    // Not even silence is fed to the device: its thread sleeps (a paused device would not).
    EXPECT_EQ(audioThreadSwitches(), switchesBefore);
    EXPECT_TRUE(MusikModule::deviceResting());
}

TEST_F(DeviceRest, ASoundAskedForAtRestPlaysWholeAndOnTime) {
    ASSERT_TRUE(musik.Play_Sound(shippedSound("left1.wav")));
    ASSERT_TRUE(untilResting());
    const Output out;
    const SoundImage sound = shippedSound("rotate1.wav");
    const Clock::time_point asked = Clock::now();
    ASSERT_TRUE(musik.Play_Sound(sound));
    EXPECT_FALSE(MusikModule::deviceResting());
    ASSERT_TRUE(untilResting()) << "the device rests again after the sound";

    const std::vector<Output::Buffer> buffers = out.buffers();
    ASSERT_FALSE(buffers.empty());
    // The sound starts the first buffer mixed after it was asked for, well within the time a
    // player would hear as late.
    EXPECT_LT(buffers.front().at - asked, 100ms);
    EXPECT_TRUE(wholeThenSilent(joined(buffers), 0, samplesOf(sound)));
}

// A sound replaced and then the newest ending hand two looks at the device over, which the
// playing thread may run only once all is quiet: the second finds the device resting already,
// and the next sound still wakes it.
TEST_F(DeviceRest, TwoLooksAtAQuietDeviceLeaveItToWakeAtTheNextSound) {
    ASSERT_TRUE(musik.Play_Sound(shippedSound("zelmora1.wav")));
    looks = 0;
    ASSERT_TRUE(musik.Play_Sound(shippedSound("down1.WAV")));
    const auto giveUp = Clock::now() + 5s;
    while (looks < 2 && Clock::now() < giveUp) std::this_thread::sleep_for(5ms);
    ASSERT_EQ(looks, 2) << "one look at the replacement, one at the newest's end";
    ASSERT_EQ(Mix_Playing(-1), 0);
    handBack.run();
    ASSERT_TRUE(MusikModule::deviceResting());

    const Output out;
    const SoundImage sound = shippedSound("rotate1.wav");
    ASSERT_TRUE(musik.Play_Sound(sound));
    ASSERT_TRUE(untilResting());
    EXPECT_TRUE(wholeThenSilent(joined(out.buffers()), 0, samplesOf(sound)));
}

TEST_F(DeviceRest, AtRestTheNewestSoundStillReplacesTheOnePlaying) {
    ASSERT_TRUE(musik.Play_Sound(shippedSound("left1.wav")));
    ASSERT_TRUE(untilResting());
    const Output out;
    const SoundImage first = shippedSound("zelmora1.wav");  // 0.6 s
    const SoundImage newest = shippedSound("down1.WAV");
    ASSERT_TRUE(musik.Play_Sound(first));
    std::this_thread::sleep_for(50ms);
    handBack.run();
    ASSERT_TRUE(musik.Play_Sound(newest));
    EXPECT_EQ(Mix_GetChunk(0), newest.chunk());
    ASSERT_TRUE(untilResting());

    // The first sound from its start up to a buffer's end, then the newest whole.
    const std::vector<Output::Buffer> buffers = out.buffers();
    ASSERT_FALSE(buffers.empty());
    const std::vector<uint8_t> stream = joined(buffers);
    const std::vector<uint8_t> firstSamples = samplesOf(first);
    const size_t buffer = buffers.front().bytes.size();
    bool found = false;
    for (size_t cut = 0; cut < firstSamples.size() && cut <= stream.size() && !found;
         cut += buffer) {
        found = std::equal(firstSamples.begin(), firstSamples.begin() + ptrdiff_t(cut),
                           stream.begin()) &&
                wholeThenSilent(stream, cut, samplesOf(newest));
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace zelmora
