/*
 * Exercises how a SoundSet loads seven sound files from the "sound" folder inside a program
 * folder, and how numbers and Sound values pick the image that plays. The fixture tests write
 * short texts instead of audio, so they compare bytes and check that stale images go away. The
 * other tests load ZELMORA_SOUND_DIR and look at SDL_mixer channel 0 to see which chunk was
 * started. One table ties each number to its file name and image, and most tests loop over it.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "audio/SoundSet.h"
#include "support/SoundStarts.h"

namespace zelmora {
namespace {

// Holds a pointer to member, so one loop can reach a different image each time through
// sounds.*f.image.
struct Field {
    int number;
    const char* file;
    SoundImage SoundSet::*image;
};

constexpr Field kFields[] = {
    {1, "zelmora1.wav", &SoundSet::sndZelmora}, {2, "down1.WAV", &SoundSet::sndDown},
    {3, "left1.wav", &SoundSet::sndLeft},       {4, "right1.wav", &SoundSet::sndRight},
    {5, "rotate1.wav", &SoundSet::sndRotate},   {6, "drop1.wav", &SoundSet::sndDrop},
    {7, "dellin1.wav", &SoundSet::sndDelLine},
};

// A program folder whose sound files each hold their own name.
class SoundFolder : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(QDir(dir.path()).mkdir("sound")); }
    // WriteOnly truncates, so writing a name again replaces the whole file; the reload test
    // depends on that.
    void write(const char* name, const std::string& bytes) {
        QFile file(dir.filePath(QString("sound/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    std::string folder() const { return dir.path().toStdString(); }

    QTemporaryDir dir;
    // Members are built in declaration order, so musik exists before sounds is constructed from it
    // and is destroyed after it.
    MusikModule musik;
    const SoundStarts starts;
    SoundSet sounds{musik};
};

TEST_F(SoundFolder, LoadsEachFileIntoItsImageByItsExactName) {
    for (const auto& f : kFields) write(f.file, std::string("bytes of ") + f.file);
    // Needs a case-sensitive file system: there the twin is a second file, elsewhere it would
    // overwrite down1.WAV and the comparison below would fail.
    write("down1.wav", "the lower-case twin of down1.WAV");
    sounds.load(folder());
    for (const auto& f : kFields) {
        SCOPED_TRACE(f.file);
        EXPECT_EQ((sounds.*f.image).bytes(), std::string("bytes of ") + f.file);
    }
}

TEST_F(SoundFolder, ReloadingPicksUpReplacedAndRemovedFiles) {
    for (const auto& f : kFields) write(f.file, "first");
    sounds.load(folder());
    write("left1.wav", "second");
    ASSERT_TRUE(QFile::remove(dir.filePath("sound/drop1.wav")));
    sounds.load(folder());
    EXPECT_EQ(sounds.sndLeft.bytes(), "second");
    // The first load filled this image, so a missing file has to clear it rather than leave the
    // old bytes.
    EXPECT_TRUE(sounds.sndDrop.empty());
    EXPECT_EQ(sounds.sndRight.bytes(), "first");
}

TEST_F(SoundFolder, WithoutASoundFolderEveryImageIsEmptyAndNothingSounds) {
    for (const auto& f : kFields) write(f.file, "stale");
    sounds.load(folder());
    sounds.load(dir.filePath("nowhere").toStdString());
    for (const auto& f : kFields) {
        SCOPED_TRACE(f.file);
        EXPECT_TRUE((sounds.*f.image).empty());
        EXPECT_FALSE(sounds.Play_Sound_Number(static_cast<uint8_t>(f.number)));
    }
    EXPECT_EQ(starts.count(), 0);
}

TEST(SoundSet, NumbersPickTheirImagesAndPlayThem) {
    MusikModule musik;
    const SoundStarts starts;
    SoundSet sounds{musik};
    // load() expects the folder above the sound files, hence the step up from the sound directory.
    sounds.load(std::string(ZELMORA_SOUND_DIR) + "/..");
    for (const auto& f : kFields) {
        SCOPED_TRACE(f.file);
        EXPECT_EQ(sounds.image(f.number), &(sounds.*f.image));
        ASSERT_TRUE(sounds.Play_Sound_Number(static_cast<uint8_t>(f.number)));
        EXPECT_EQ(Mix_GetChunk(0), (sounds.*f.image).chunk());
    }
    EXPECT_EQ(starts.count(), 7);
}

TEST(SoundSet, ReloadingDoesNotCutShortTheSoundPlaying) {
    MusikModule musik;
    SoundSet sounds{musik};
    sounds.load(std::string(ZELMORA_SOUND_DIR) + "/..");
    ASSERT_TRUE(sounds.play(Sound::DelLine));
    // Taken before the reload: channel 0 must still hold this same chunk afterwards, while the
    // next play uses the newly loaded images.
    Mix_Chunk* playing = sounds.sndDelLine.chunk();
    sounds.load(std::string(ZELMORA_SOUND_DIR) + "/..");
    EXPECT_EQ(Mix_Playing(0), 1);
    EXPECT_EQ(Mix_GetChunk(0), playing);
    ASSERT_TRUE(sounds.play(Sound::Left));
    EXPECT_EQ(Mix_GetChunk(0), sounds.sndLeft.chunk());
}

TEST(SoundSet, NumbersOutsideOneToSevenDoNothing) {
    MusikModule musik;
    const SoundStarts starts;
    SoundSet sounds{musik};
    sounds.load(std::string(ZELMORA_SOUND_DIR) + "/..");
    // 0 and 8 lie just outside the range, and 255 is the largest value the uint8_t cast keeps
    // unchanged.
    for (int n : {0, 8, 9, 100, 255}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(sounds.image(n), nullptr);
        EXPECT_FALSE(sounds.Play_Sound_Number(static_cast<uint8_t>(n)));
    }
    EXPECT_EQ(starts.count(), 0);
}

TEST(SoundSet, TheEnginesSoundsUseTheSameNumbers) {
    MusikModule musik;
    SoundSet sounds{musik};
    sounds.load(std::string(ZELMORA_SOUND_DIR) + "/..");
    const std::pair<Sound, SoundImage SoundSet::*> cases[] = {
        {Sound::Zelmora, &SoundSet::sndZelmora}, {Sound::Down, &SoundSet::sndDown},
        {Sound::Left, &SoundSet::sndLeft},       {Sound::Right, &SoundSet::sndRight},
        {Sound::Rotate, &SoundSet::sndRotate},   {Sound::Drop, &SoundSet::sndDrop},
        {Sound::DelLine, &SoundSet::sndDelLine},
    };
    for (const auto& [sound, image] : cases) {
        ASSERT_TRUE(sounds.play(sound));
        EXPECT_EQ(Mix_GetChunk(0), (sounds.*image).chunk());
    }
}

}  // namespace
}  // namespace zelmora
