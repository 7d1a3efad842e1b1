/*
 * Checks the game's sound files three ways: as raw samples in the file, as decoded for the mixer's
 * device, and as bytes compared with a second run of the generator. Each test walks the same name
 * table and takes its bytes through Load_Sound, so a file that fails to load shows up as an empty
 * image first. The first and last tests need no open device; the middle one does, since the
 * decoded length depends on the device's format.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <set>
#include <string>

#include "audio/MusikModule.h"

namespace zelmora {
namespace {

const char* const kNames[] = {"down1.WAV", "left1.wav",   "right1.wav",  "rotate1.wav",
                              "drop1.wav", "dellin1.wav", "zelmora1.wav"};

std::string shipped(const char* name) {
    return std::string(ZELMORA_SOUND_DIR) + "/" + name;
}

// Length in milliseconds of a decoded buffer in the given format.
double milliseconds(uint32_t bytes, SDL_AudioFormat format, int channels, int rate) {
    // A frame is one sample for every channel: 16-bit stereo gives 16 / 8 * 2 = 4 bytes.
    const int frame = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    return 1000.0 * bytes / frame / rate;
}

TEST(GeneratedSounds, AreShortSmallMonoWavesThatStartAndEndInSilence) {
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        const SoundImage image = MusikModule::Load_Sound(shipped(name));
        ASSERT_FALSE(image.empty());
        EXPECT_LT(image.bytes().size(), 30000u);

        SDL_AudioSpec wav;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        // The memory reader does not copy, so the image must outlive this call; the argument 1
        // makes SDL close the reader itself.
        ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(image.bytes().data(),
                                                    static_cast<int>(image.bytes().size())),
                                 1, &wav, &buffer, &length),
                  nullptr)
            << SDL_GetError();
        EXPECT_EQ(wav.format, AUDIO_S16LSB);
        EXPECT_EQ(wav.channels, 1);
        const double ms = milliseconds(length, wav.format, wav.channels, wav.freq);
        EXPECT_GE(ms, 50.0);
        EXPECT_LE(ms, 600.0);
        const auto* samples = reinterpret_cast<const int16_t*>(buffer);
        const Uint32 count = length / 2;
        // Must stop the test here: with a count of zero, count - 1 would wrap around and index far
        // outside the buffer.
        ASSERT_GT(count, 0u);
        EXPECT_LT(std::abs(samples[0]), 1000);
        EXPECT_LT(std::abs(samples[count - 1]), 1000);
        int peak = 0;
        // Widened to int first, so a sample of -32768 counts as 32768 and fails the clipping
        // check.
        for (Uint32 i = 0; i < count; ++i) peak = std::max(peak, std::abs(int{samples[i]}));
        EXPECT_GT(peak, 8000);   // clearly audible
        EXPECT_LT(peak, 32767);  // and never clipped
        SDL_FreeWAV(buffer);
    }
}

TEST(GeneratedSounds, DecodeForTheDeviceToTheirFullLength) {
    ASSERT_TRUE(MusikModule::deviceOpen());
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        const SoundImage image = MusikModule::Load_Sound(shipped(name));
        ASSERT_FALSE(image.empty());
        // The file is a 44-byte header and 16-bit mono samples at 22050 Hz.
        const double expected = 1000.0 * static_cast<double>(image.bytes().size() - 44) / 2 / 22050;
        const Mix_Chunk* chunk = image.chunk();
        ASSERT_NE(chunk, nullptr);
        // The length in time survives conversion to another rate or channel count, though the byte
        // count does not; 1 ms leaves room for rounding while resampling.
        EXPECT_NEAR(milliseconds(chunk->alen, format, channels, rate), expected, 1.0);
    }
}

TEST(GeneratedSounds, AreSevenDifferentSoundsAndTheSameOnEveryRun) {
    QTemporaryDir again;
    ASSERT_EQ(QProcess::execute(ZELMORA_SOUNDGEN, {again.path()}), 0);
    std::set<std::string> distinct;
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        const SoundImage built = MusikModule::Load_Sound(shipped(name));
        const SoundImage rerun = MusikModule::Load_Sound(again.filePath(name).toStdString());
        EXPECT_EQ(rerun.bytes(), built.bytes());
        distinct.insert(built.bytes());
    }
    // The set holds whole file contents, so two names with equal sounds would leave six entries.
    EXPECT_EQ(distinct.size(), 7u);
}

}  // namespace
}  // namespace zelmora
