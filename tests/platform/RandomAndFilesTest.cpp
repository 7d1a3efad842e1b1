/*
 * Checks the platform helpers: the random generator's repeatability and range, the reading and
 * writing of text lines, and the Windows-1251 conversion. Tests that touch the disk work in a
 * QTemporaryDir of their own, so none depends on files another left.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/CodePage.h"
#include "platform/Random.h"
#include "platform/TextFile.h"

namespace zelmora {
namespace {

TEST(Random, EveryGeneratorStartsTheSameSequence) {
    // Two live generators drawn in turn: if they shared one state, a and b would get alternate
    // draws and differ.
    Random a, b;
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.next(), b.next());
}

TEST(Random, DrawsStayInTheHalfOpenUnitInterval) {
    Random random;
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 1000000; ++i) {
        const float r = random.next();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    // A uniform generator puts about 1000 of the million draws below 0.001 and as many above
    // 0.999, so a miss here means the ends are not reached.
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
}

TEST(TextFile, SplitsOnCrLfBareLfAndBareCrAndKeepsBytes) {
    EXPECT_EQ(splitLines("Tavik\r\n0\r\n"), (std::vector<std::string>{"Tavik", "0"}));
    EXPECT_EQ(splitLines("a\nb"), (std::vector<std::string>{"a", "b"}));
    // A table written with bare CRs must not read as one line and be lost at the next save.
    EXPECT_EQ(splitLines("Alice\r 500 \rBob\r 300 \r"),
              (std::vector<std::string>{"Alice", " 500 ", "Bob", " 300 "}));
    // CR LF counts as one break: the first CR ends "a", the second with its LF ends an empty line.
    EXPECT_EQ(splitLines("a\r\r\nb"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(splitLines("\r\n\r\n"), (std::vector<std::string>{"", ""}));
    // No bytes give no lines, not one empty line.
    EXPECT_EQ(splitLines(""), std::vector<std::string>{});
    EXPECT_EQ(splitLines("\xc2\xe0\xf1\xff\r\n"), std::vector<std::string>{"\xc2\xe0\xf1\xff"});
}

TEST(TextFile, WritesCrLfLinesAndReadsThemBack) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("f.txt").toStdString();
    EXPECT_EQ(readTextLines(path).status, FileStatus::Missing);
    ASSERT_TRUE(writeTextLines(path, {"Tavik", " 0 "}));
    // The raw bytes are compared because reading the lines back would accept a bare LF too.
    EXPECT_EQ(readWholeFile(path), std::string("Tavik\r\n 0 \r\n"));
    const auto read = readTextLines(path);
    EXPECT_EQ(read.status, FileStatus::Ok);
    EXPECT_EQ(read.lines, (std::vector<std::string>{"Tavik", " 0 "}));
}

TEST(TextFile, WritingIntoAMissingFolderFailsWithoutCreatingIt) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("no/such/f.txt").toStdString();
    EXPECT_FALSE(writeTextLines(path, {"x"}));
    EXPECT_EQ(readWholeFile(path), std::nullopt);
}

TEST(CodePage, RoundTripsCyrillicAndRefusesWhatItCannotHold) {
    const QString name = QString::fromUtf8("Вася Ёж");
    const auto bytes = toCp1251(name);
    ASSERT_TRUE(bytes);
    // Seven characters give seven bytes; Ё is A8, outside the run from C0 that holds the other
    // letters.
    EXPECT_EQ(*bytes, "\xc2\xe0\xf1\xff \xa8\xe6");
    EXPECT_EQ(fromCp1251(*bytes), name);
    EXPECT_FALSE(fitsCp1251(QString::fromUtf8("日本")));
    EXPECT_TRUE(fitsCp1251(QString::fromUtf8("UnNamed")));
}

}  // namespace
}  // namespace zelmora
