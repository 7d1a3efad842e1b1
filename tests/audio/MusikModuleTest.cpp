#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstdlib>
#include <string>

#include "audio/AlsaMessages.h"
#include "audio/MusikModule.h"
#include "support/SoundStarts.h"

namespace zelmora {
namespace {

// The file object closes on return, so the bytes are on disk before the caller loads the path. The
// open is checked with EXPECT because ASSERT cannot be used in a function that returns a value.
std::string writeFile(const QTemporaryDir& dir, const char* name, const std::string& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path.toStdString();
}

// A real effect from the build, so playing is tested on what the game ships.
SoundImage shippedSound(const char* name) {
    return MusikModule::Load_Sound(std::string(ZELMORA_SOUND_DIR) + "/" + name);
}

TEST(LoadSound, ReturnsExactlyTheFileBytesWhateverTheirSize) {
    std::string large;
    // 7919 is odd, so each run of 256 steps goes through every byte value once (0, 239, 222, ...),
    // zero, line ends and 0x1a included. A read that stops at or translates one of them would
    // change the result.
    for (int i = 0; i < 100000; ++i) large += static_cast<char>((i * 7919) % 256);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"small.wav", "RIFF\r\n\0\x1a tail"},
        {"just-over-one-piece.wav", std::string(30001, '\0')},
        {"large.wav", large},
        {"empty.wav", ""},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SoundImage image = MusikModule::Load_Sound(writeFile(dir, c.name, c.bytes));
        EXPECT_EQ(image.bytes(), c.bytes);
        // An empty file gives the same empty image as an unreadable one; callers cannot tell the
        // two apart by empty().
        EXPECT_EQ(image.empty(), c.bytes.empty());
    }
}

// The last case is a directory. On Linux it can be opened for reading and fails only at the read,
// so checking the open alone would not cover it.
TEST(LoadSound, GivesAnEmptyImageForWhatCannotBeRead) {
    QTemporaryDir dir;
    const std::string cases[] = {
        dir.filePath("missing.wav").toStdString(),
        dir.filePath("no-folder/sound/left1.wav").toStdString(),
        dir.path().toStdString(),
    };
    for (const auto& path : cases) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(MusikModule::Load_Sound(path).empty());
    }
}

TEST(PlaySound, StaysSilentForImagesThatAreNoSound) {
    const std::string wav = shippedSound("left1.wav").bytes();
    ASSERT_GT(wav.size(), 44u);
    const struct {
        const char* what;
        SoundImage image;
    } cases[] = {
        {"no image", SoundImage()},
        {"a 0-byte image", SoundImage(std::string())},
        {"garbage", SoundImage("this is not a sound file at all, just some text")},
        {"random bytes", SoundImage(std::string("\x01\xff\x00\x7f\x80RIFX", 10))},
        {"a truncated header", SoundImage(wav.substr(0, 30))},
        {"a header without samples", SoundImage(wav.substr(0, 36))},
    };
    MusikModule musik;
    const SoundStarts starts;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(musik.Play_Sound(c.image, MusikModule::SND_ASYNC));
        EXPECT_FALSE(musik.Play_Sound(c.image, MusikModule::SND_ASYNC));  // the failure is kept
    }
    EXPECT_EQ(starts.count(), 0);
}

TEST(PlaySound, StartsAWavImageAndReturnsAtOnce) {
    ASSERT_TRUE(MusikModule::deviceOpen());
    MusikModule musik;
    const SoundStarts starts;
    const SoundImage image = shippedSound("zelmora1.wav");
    EXPECT_TRUE(musik.Play_Sound(image, MusikModule::SND_ASYNC));
    EXPECT_EQ(Mix_Playing(-1), 1);  // still sounding when the call has returned
    EXPECT_EQ(starts.count(), 1);
}

TEST(PlaySound, FollowsTheMusicSwitchAtEveryPlay) {
    bool musicOn = false;
    MusikModule musik;
    const SoundStarts starts;
    musik.setMusicSwitch([&musicOn] { return musicOn; });
    const SoundImage image = shippedSound("rotate1.wav");

    EXPECT_FALSE(musik.Play_Sound(image, MusikModule::SND_ASYNC));
    EXPECT_EQ(starts.count(), 0);
    musicOn = true;
    EXPECT_TRUE(musik.Play_Sound(image, MusikModule::SND_ASYNC));
    musicOn = false;
    EXPECT_FALSE(musik.Play_Sound(image, MusikModule::SND_ASYNC));
    EXPECT_EQ(starts.count(), 1);
}

TEST(PlaySound, TheNewestSoundReplacesTheOnePlaying) {
    MusikModule musik;
    const SoundImage down = shippedSound("down1.WAV");
    const SoundImage delLine = shippedSound("dellin1.wav");
    ASSERT_TRUE(musik.Play_Sound(down, MusikModule::SND_ASYNC));
    ASSERT_TRUE(musik.Play_Sound(delLine, MusikModule::SND_ASYNC));
    // Both checks are needed: one busy channel shows that the sounds do not overlap, and the chunk
    // shows which one is left. Mix_GetChunk alone still names the last chunk after it has ended.
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_EQ(Mix_GetChunk(0), delLine.chunk());
}

TEST(PlaySound, DecodesAnImageOnceForAllItsCopiesAndPlays) {
    MusikModule musik;
    const SoundImage image = shippedSound("drop1.wav");
    const SoundImage copy = image;
    ASSERT_TRUE(musik.Play_Sound(image, MusikModule::SND_ASYNC));
    // Kept as a bare pointer to compare identity: had the copy been decoded again, its samples
    // would be equal but at another address.
    Mix_Chunk* decoded = image.chunk();
    ASSERT_NE(decoded, nullptr);
    ASSERT_TRUE(musik.Play_Sound(copy, MusikModule::SND_ASYNC));
    EXPECT_EQ(copy.chunk(), decoded);
    EXPECT_EQ(Mix_GetChunk(0), decoded);
}

TEST(PlaySound, ASoundPlaysOnWhenItsImageIsReleasedUntilTheModuleGoes) {
    {
        MusikModule musik;
        {
            // This image is the test's sole handle on the sound. Once the scope ends, the module
            // has to keep the samples alive, or the mixer would go on reading freed memory.
            const SoundImage image = shippedSound("zelmora1.wav");
            ASSERT_TRUE(musik.Play_Sound(image, MusikModule::SND_ASYNC));
        }
        EXPECT_EQ(Mix_Playing(0), 1);
    }
    // Destroying the module stops the channel, since nothing else then holds the samples it was
    // playing.
    EXPECT_EQ(Mix_Playing(0), 0);
    // The mixer goes on working after the free.
    MusikModule musik;
    EXPECT_TRUE(musik.Play_Sound(shippedSound("left1.wav"), MusikModule::SND_ASYNC));
}

// Runs in a fresh process of its own, where the device has not been opened yet.
TEST(PlaySoundDeathTest, WithoutAnAudioDeviceEveryPlayIsSilent) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
            MusikModule musik;
            const SoundStarts starts;
            const SoundImage image = shippedSound("left1.wav");
            bool started = false;
            for (int i = 0; i < 3; ++i) started |= musik.Play_Sound(image, MusikModule::SND_ASYNC);
            const bool silent = !started && starts.count() == 0 && !MusikModule::deviceOpen();
            std::exit(silent && !image.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// ALSA on a machine without a sound card, whatever the machine has: the tests' own set-up, read
// before ALSA reads any other, in the child process that is about to load ALSA.
void useAlsaWithoutCards() {
    setenv("ALSA_CONFIG_PATH", ZELMORA_ALSA_WITHOUT_CARDS, 1);
}

// ALSA looking for a card that is not there prints its search on stderr unless it is held back;
// the child's stderr must stay empty through the open and the plays after it.
TEST(PlaySoundDeathTest, WithoutASoundCardAlsaPrintsNothingAndThePlaysAreSilent) {
    bool sdlHasAlsa = false;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
        sdlHasAlsa |= std::string(SDL_GetAudioDriver(i)) == "alsa";
    if (!sdlHasAlsa) GTEST_SKIP() << "this SDL has no ALSA driver, so ALSA cannot print";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "alsa", SDL_HINT_OVERRIDE);
            useAlsaWithoutCards();
            MusikModule musik;
            const SoundStarts starts;
            const SoundImage image = shippedSound("left1.wav");
            bool started = false;
            for (int i = 0; i < 3; ++i) started |= musik.Play_Sound(image, MusikModule::SND_ASYNC);
            const bool silent = !started && starts.count() == 0 && !MusikModule::deviceOpen();
            // The reason is kept for a developer, in SDL's words.
            const bool reasonKept = MusikModule::deviceError().find("ALSA") != std::string::npos;
            std::exit(silent && reasonKept && !image.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), ::testing::IsEmpty());
}

// Once the device is open, ALSA's later complaints reach the terminal as ALSA writes them.
TEST(PlaySoundDeathTest, AlsaMessagesAfterTheOpenAreLetThrough) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "alsa", SDL_HINT_OVERRIDE);
            useAlsaWithoutCards();
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) std::exit(2);
            AlsaMessages::holdBack();
            AlsaMessages::letThrough();
            using PcmOpen = int (*)(void**, const char*, int, int);
            void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
            const auto pcmOpen =
                alsa ? reinterpret_cast<PcmOpen>(dlsym(alsa, "snd_pcm_open")) : nullptr;
            if (!pcmOpen) std::exit(3);
            void* pcm = nullptr;
            std::exit(pcmOpen(&pcm, "default", 0, 0) < 0 ? 0 : 4);
        },
        ::testing::ExitedWithCode(0),
        "ALSA lib [^ ]*:[0-9]+:\\([a-z_]+\\) [Cc]annot find card 'ZelmoraNoSuchCard'");
}

// With the device open, the system and a terminal can still end the program. The signals start
// out as a foreground program from a terminal has them: a test run started in the background by
// a shell without job control inherits SIGINT ignored, which is the launcher's choice, not the
// game's.
TEST(PlaySoundDeathTest, AnOpenDeviceLeavesTermAndInterruptToThePlayer) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int signal : {SIGTERM, SIGINT}) {
        // Each signal needs its own child, since a passing run kills it. The default action is
        // restored before the device opens, because SDL installs its handlers only over default
        // ones. The signal is unblocked because a blocked one would stay pending and raise would
        // return. Reaching the exit at all fails the test; its code then tells whether the device
        // was open.
        EXPECT_EXIT(
            {
                std::signal(signal, SIG_DFL);
                sigset_t only;
                sigemptyset(&only);
                sigaddset(&only, signal);
                pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
                MusikModule musik;
                musik.Play_Sound(shippedSound("left1.wav"), MusikModule::SND_ASYNC);
                std::raise(signal);
                std::exit(MusikModule::deviceOpen() ? 0 : 1);
            },
            ::testing::KilledBySignal(signal), "");
    }
}

}  // namespace
}  // namespace zelmora
