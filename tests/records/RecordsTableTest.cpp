/*
 * Puts exact bytes or entries on disk, drives a high-score table through a load and a game's end,
 * and compares the outcome, the table in memory and the file byte for byte. Control runs from
 * Load_Best_Table at a game's start to Add_Record at its end, which reads the file again, asks the
 * scripted dialog for a name if the result would enter, and rewrites the file. The fixture
 * supplies the folder, table, clock and dialog. Because Add_Record starts from the disk, several
 * tests change the file between the two calls to stand for another running copy.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLockFile>
#include <thread>

#include "RecordsFixture.h"
#include "platform/CodePage.h"
#include "support/CaseName.h"
#include "support/RecordsColumns.h"

namespace zelmora {
namespace {

// Neighbours differ by 10, so a case can aim between two entries or exactly at one. With a top of
// 2000, entry 99 is 2000 - 980 = 1020 and entry 98 is 1030.
std::vector<double> descending(int count, double top) {
    std::vector<double> scores(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) scores[static_cast<size_t>(i)] = top - 10.0 * i;
    return scores;
}

// The end of a game whose name dialog is closed unanswered: nothing enters, yet the file is
// rewritten from what is on disk.
::testing::AssertionResult rewrittenUnanswered(RecordsTable& table, ScriptedDialog& dialog) {
    dialog.answer.reset();
    const auto outcome = table.Add_Record(-1, dialog.asker());
    if (outcome.asked && outcome.cancelled && !outcome.entered && outcome.saved)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "asked " << outcome.asked << " cancelled " << outcome.cancelled << " entered "
           << outcome.entered << " saved " << outcome.saved;
}

using RecordsFile = RecordsFixture;

// A fresh file holds the score as a bare 0, while a rewrite puts a blank on both sides, so the two
// byte checks tell creation from rewriting. The 19 characters are 3 for the number, 15 for the
// padded name and 1 for the score.
TEST_F(RecordsFile, AMissingFileBecomesTheFreshTavikTableAndItsFirstRewriteSpacesTheScore) {
    EXPECT_EQ(table.Load_Best_Table(), RecordsTable::LoadStatus::Created);
    EXPECT_EQ(fileBytes(), "Tavik\r\n0\r\n");
    const auto lines = table.Fill_Best_Table();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], QStringLiteral("1. Tavik          0"));
    EXPECT_EQ(lines[0].size(), 19);

    dialog.answer.reset();
    const auto outcome = table.Add_Record(0, dialog.asker());
    EXPECT_TRUE(outcome.asked);
    EXPECT_FALSE(outcome.entered);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(fileBytes(), "Tavik\r\n 0 \r\n");
}

// An empty file is a valid table with no entries and is not replaced by the Tavik entry as a
// missing one is. The score line also shows that a negative number gets no blank in front, only
// the one behind.
TEST_F(RecordsFile, AnEmptyFileIsAnEmptyTableThatAnyResultEnters) {
    writeFile("");
    EXPECT_EQ(table.Load_Best_Table(), RecordsTable::LoadStatus::Loaded);
    EXPECT_EQ(table.size(), 0);
    dialog.answer = QStringLiteral("Ann");
    EXPECT_EQ(table.Add_Record(-40, dialog.asker()).place, 1);
    EXPECT_EQ(fileBytes(), "Ann\r\n-40 \r\n");
}

// One starting table and one result. Places count from 1, so 0 is free to mean that the result did
// not enter.
struct InsertionCase {
    const char* what;
    std::vector<double> scores;
    int32_t result;
    bool asked;
    int place;  // 0: stays out
};

class Insertion : public RecordsFixture, public ::testing::WithParamInterface<InsertionCase> {};

TEST_P(Insertion, PutsTheResultWhereTheRulesSayAndAsksOnlyWhenItEnters) {
    const InsertionCase& c = GetParam();
    writeTable(c.scores);
    table.Load_Best_Table();
    dialog.answer = QStringLiteral("New");

    const auto outcome = table.Add_Record(c.result, dialog.asker());

    EXPECT_EQ(dialog.shown, c.asked ? 1 : 0);
    EXPECT_EQ(outcome.asked, c.asked);
    EXPECT_FALSE(outcome.cancelled);  // answered, or never asked
    EXPECT_EQ(outcome.place, c.place);
    EXPECT_TRUE(outcome.saved);
    // The expected table is built apart from the code under test: insert at the given place, then
    // cut to 99. For 1505 in a full table the insertion gives 100 scores, and the cut removes the
    // last one, 1020. A result that stays out leaves the list untouched.
    std::vector<double> expected = c.scores;
    if (c.place > 0) {
        expected.insert(expected.begin() + c.place - 1, c.result);
        if (expected.size() > 99) expected.resize(99);
    }
    EXPECT_EQ(scoresOf(table), expected);
    if (c.place > 0) {
        EXPECT_EQ(namesOf(table)[static_cast<size_t>(c.place - 1)], "New");
    }

    // A second table on the same folder shares no memory with the first, so its contents prove
    // what was really saved, names as well as scores.
    RecordsTable reread(dir.path(), clock);
    reread.Load_Best_Table();
    EXPECT_EQ(scoresOf(reread), expected);
    EXPECT_EQ(namesOf(reread), namesOf(table));
}

// The full tables run from 2000 down to 1020. Fifty entries, 2000 to 1510, beat 1505, which
// therefore takes place 51. 1025 falls between 1030 and 1020 and takes place 99. 1020 would go
// below its equal, to place 100, so it stays out and no name is asked.
INSTANTIATE_TEST_SUITE_P(
    RecordsTable, Insertion,
    ::testing::Values(
        InsertionCase{"equal to entry 3 goes below it", {500, 400, 300, 200}, 300, true, 4},
        InsertionCase{"a best result goes first", {500, 400}, 501, true, 1},
        InsertionCase{"zero still enters a short table", {50, 40, 30, 20, 10}, 0, true, 6},
        InsertionCase{"a negative result enters last", {0}, -7, true, 2},
        InsertionCase{"the 99th place is still free", descending(98, 2000), -5, true, 99},
        InsertionCase{"a full table drops its last entry", descending(99, 2000), 1505, true, 51},
        InsertionCase{"a full table's last place", descending(99, 2000), 1025, true, 99},
        InsertionCase{"a full table takes nothing below it", descending(99, 2000), 5, false, 0},
        InsertionCase{"equal to the last of a full table", descending(99, 2000), 1020, false, 0}),
    [](const auto& info) { return caseName(info); });

// The stored 0100 comes back as 100 between blanks, which shows that the file was really written
// again and that the score was parsed, not copied as text.
TEST_F(RecordsFile, ACancelledDialogAddsNothingButTheFileIsStillRewritten) {
    writeFile("Tavik\r\n0100\r\n");
    table.Load_Best_Table();
    dialog.answer.reset();
    const auto outcome = table.Add_Record(500, dialog.asker());
    EXPECT_TRUE(outcome.asked);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_FALSE(outcome.entered);
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(fileBytes(), "Tavik\r\n 100 \r\n");
}

TEST_F(RecordsFile, NamesAreEncodedOnEntryAndAnEmptyNameBecomesTheDate) {
    struct Case {
        QString typed;
        std::string stored;
    };
    // The first case is an empty name, which is still an answer and enters under the clock's date;
    // only a missing answer counts as cancelled. Each lost character gives one question mark, even
    // the one that QString holds as two units. Replacing line breaks keeps an entry at two lines,
    // without which every later name and score would shift.
    const Case cases[] = {
        {QString(), "21.12.2026"},
        {QStringLiteral("UnNamed"), "UnNamed"},
        {QString::fromUtf8("Вася"), "\xc2\xe0\xf1\xff"},
        {QString::fromUtf8("Ж\u4e2dx"), "\xc6?x"},  // a character the code page lacks
        {QString::fromUtf8("a\r\nb"), "a??b"},      // no line break inside a name
        {QString::fromUtf8("\U0001F600!"), "?!"},   // beyond the basic plane
    };
    for (const Case& c : cases) {
        QFile::remove(QString::fromStdString(path()));
        table.Clear_Best_Table();
        // The empty file is what isolates the cases: Add_Record reads the disk again, so clearing
        // memory alone would let the previous name back in.
        writeFile("");
        dialog.answer = c.typed;
        const auto outcome = table.Add_Record(10, dialog.asker());
        ASSERT_TRUE(outcome.entered);
        EXPECT_EQ(namesOf(table).front(), c.stored) << c.typed.toStdString();
        EXPECT_FALSE(outcome.cancelled);
        EXPECT_EQ(fileBytes(), c.stored + "\r\n 10 \r\n");
    }
}

// Blanks inside a number are dropped, so 12 3 4 reads as 1234. Reading stops at the first
// character that cannot belong to the number, so 12.5e1xyz gives 125, and a line without a number
// counts as 0 instead of spoiling the table.
TEST_F(RecordsFile, ScoreLinesAreReadLeniently) {
    writeFile("a\r\n 12 3 4 \r\nb\r\n 12.5e1xyz\r\nc\r\nnone\r\nd\r\n-0.5\r\n");
    table.Load_Best_Table();
    EXPECT_EQ(scoresOf(table), (std::vector<double>{1234, 125, 0, -0.5}));
}

// Entries are pairs of lines, so a last name without a score line is no entry. The rewrite then
// drops it from the file for good, while the two whole entries before it survive.
TEST_F(RecordsFile, AFileEndingAfterANameLineLosesOnlyThatIncompleteEntry) {
    writeFile("Ann\r\n 300 \r\nBob\r\n 200 \r\nCut");
    EXPECT_EQ(table.Load_Best_Table(), RecordsTable::LoadStatus::Loaded);
    EXPECT_EQ(namesOf(table), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(table.Add_Record(250, dialog.asker()).place, 2);
    EXPECT_EQ(fileBytes(), "Ann\r\n 300 \r\nUnNamed\r\n 250 \r\nBob\r\n 200 \r\n");
}

TEST_F(RecordsFile, NamesKeepTheirExactBytesFromFileToRewrite) {
    // Cyrillic in Windows-1251, a byte the code page leaves undefined, a tab and trailing blank.
    const std::string original =
        "\xc2\xe0\xf1\xff \xcf\xf3\xef\xea\xe8\xed\r\n 5000 \r\n"
        "\xa8\xeb\xea\xe0\r\n 4000 \r\n"
        "x\x98y\tz \r\n 3000 \r\n"
        "Tavik\r\n 0 \r\n";
    // Names have to stay raw bytes between reading and writing. Decoding them for storage and
    // encoding them again could lose the undefined byte, and trimming would lose the trailing
    // blank.
    writeFile(original);
    table.Load_Best_Table();
    ASSERT_TRUE(rewrittenUnanswered(table, dialog));
    EXPECT_EQ(fileBytes(), original);

    // Only the form of a score line changes.
    writeFile("\xc6\xe5\xed\xff\r\n4000\r\n");
    table.Load_Best_Table();
    ASSERT_TRUE(rewrittenUnanswered(table, dialog));
    EXPECT_EQ(fileBytes(), "\xc6\xe5\xed\xff\r\n 4000 \r\n");
    EXPECT_EQ(table.Fill_Best_Table().front(),
              QString::fromUtf8("1. Женя") + QString(11, u' ') + "4000");
}

// The number takes three characters, so 10. leaves no blank before the name. The name is padded to
// 15 characters, which puts 13 blanks after e1. A longer name is neither cut nor padded: the one
// with 17 letters runs straight into its score.
TEST_F(RecordsFile, TableLinesPutTheNameAtTheFourthCharacterAndTheScoreLast) {
    std::vector<double> scores = descending(12, 120);
    writeTable(scores);
    table.Load_Best_Table();
    const auto lines = table.Fill_Best_Table();
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "1. e1" + QString(13, u' ') + "120");
    EXPECT_EQ(lines[8], "9. e9" + QString(13, u' ') + "40");
    EXPECT_EQ(lines[9], "10.e10" + QString(12, u' ') + "30");
    EXPECT_EQ(RecordsTable::tableLine(3, "\xc2\xe0\xf1\xff", 12.5),
              QString::fromUtf8("3. Вася") + QString(11, u' ') + "12.5");
    EXPECT_EQ(RecordsTable::tableLine(4, "SeventeenLetters!", 1),
              QStringLiteral("4. SeventeenLetters!1"));
}

// The table on disk replaces the one in memory; the two are not merged. The 100 read at the start
// is gone from the outcome, and 250 takes its place between the stored 300 and 200.
TEST_F(RecordsFile, TheGamesEndEntersTheResultIntoWhatAnotherCopyStoredDuringTheGame) {
    writeTable({100});
    table.Load_Best_Table();
    writeTable({300, 200});  // another copy stored results meanwhile
    const auto outcome = table.Add_Record(250, dialog.asker());
    EXPECT_EQ(outcome.place, 2);
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(scoresOf(table), (std::vector<double>{300, 250, 200}));
    EXPECT_EQ(fileBytes(), "e1\r\n 300 \r\nUnNamed\r\n 250 \r\ne2\r\n 200 \r\n");
}

// Ranking 5 against the empty table in memory would give place 1 and overwrite the stored 300.
TEST_F(RecordsFile, AnEmptyTableInMemoryStillReReadsTheFileBeforeTheResultEnters) {
    writeFile("");
    table.Load_Best_Table();
    writeTable({300});  // another copy stored a result meanwhile
    const auto outcome = table.Add_Record(5, dialog.asker());
    EXPECT_EQ(outcome.place, 2);
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(scoresOf(table), (std::vector<double>{300, 5}));
    EXPECT_EQ(fileBytes(), "e1\r\n 300 \r\nUnNamed\r\n 5 \r\n");
}

TEST_F(RecordsFile, TheGameEndMergesIntoWhatIsOnDiskAfterTheDialog) {
    writeTable({300, 100});
    table.Load_Best_Table();
    RecordsTable other(dir.path(), clock);
    ScriptedDialog otherDialog;
    otherDialog.answer = QStringLiteral("Other");
    // While this copy's name dialog is open, another copy stores its result.
    dialog.answer = QStringLiteral("Mine");
    // The other copy saves from inside the callback, so the file must be free to others while the
    // dialog is open, and it must be read again once a name is given. Writing the table as it
    // stood before the question would lose the 200. The other table was never loaded: Add_Record
    // does its own reading.
    auto asker = [&]() -> std::optional<QString> {
        EXPECT_TRUE(other.Add_Record(200, otherDialog.asker()).saved);
        return dialog.asker()();
    };
    const auto outcome = table.Add_Record(250, asker);
    EXPECT_EQ(outcome.place, 2);
    EXPECT_EQ(fileBytes(), "e1\r\n 300 \r\nMine\r\n 250 \r\nOther\r\n 200 \r\ne2\r\n 100 \r\n");
}

// A missing file counts as a table started anew. The 300 and 200 still in memory are not brought
// back, so 50 only has to beat the fresh entry's 0.
TEST_F(RecordsFile, AFileDeletedDuringTheGameRestartsFromTheFreshTableWithTheResult) {
    writeTable({300, 200});
    table.Load_Best_Table();
    QFile::remove(QString::fromStdString(path()));
    EXPECT_EQ(table.Add_Record(50, dialog.asker()).place, 1);
    EXPECT_EQ(fileBytes(), "UnNamed\r\n 50 \r\nTavik\r\n 0 \r\n");
}

// A score needs its digits kept beside its value, since a double cannot hold them all:
// -9007199254740993 is compared as -9007199254740992 but must be shown and written with its final
// 3. Exponents are spelled out, and trailing zeros of a fraction are dropped.
TEST_F(RecordsFile, ScoresAreShownAndWrittenAsTheFileHeldThemInPlainDigits) {
    const std::string zeros(330, '0');
    const struct {
        std::string line;
        std::string digits;
        double value;
    } cases[] = {
        {" 12345678901234567890 ", "12345678901234567890", 12345678901234567890.0},
        {" 4294967296 ", "4294967296", 4294967296.0},
        {"-9007199254740993", "-9007199254740993", -9007199254740992.0},
        {"1e15", "1000000000000000", 1e15},
        {" 1e300 ", "1" + std::string(300, '0'), 1e300},
        {" 12.50 ", "12.5", 12.5},
        {"0." + zeros + "1", "0", 0.0},  // too small to hold: no top score
    };
    for (const auto& c : cases) {
        // In the negative case the first entry is lower than the second. It must stay first when
        // shown and when rewritten, so neither step sorts a table that was stored out of order.
        writeFile("Big\r\n" + c.line + "\r\nTavik\r\n 0 \r\n");
        table.Load_Best_Table();
        ASSERT_EQ(table.size(), 2) << c.line;
        // This comparison tolerates tiny differences between doubles; the exact digits are checked
        // by the shown line and the file bytes below.
        EXPECT_DOUBLE_EQ(scoresOf(table).front(), c.value) << c.line;
        const QString shown = table.Fill_Best_Table().front();
        EXPECT_EQ(shown, "1. Big" + QString(12, u' ') + QString::fromStdString(c.digits)) << c.line;

        // The game's end re-reads and rewrites the table; the name dialog is closed unanswered.
        ASSERT_TRUE(rewrittenUnanswered(table, dialog)) << c.line;
        // A minus sign takes the place of the space in front.
        const std::string scoreLine = (c.digits.front() == '-' ? "" : " ") + c.digits + " ";
        EXPECT_EQ(fileBytes(), "Big\r\n" + scoreLine + "\r\nTavik\r\n 0 \r\n") << c.line;
    }
}

TEST_F(RecordsFile, ATinyScoreThatReadsAsZeroIsBeatenByAnyPositiveResult) {
    writeFile("Dust\r\n0." + std::string(400, '0') + "1\r\n");
    table.Load_Best_Table();
    EXPECT_EQ(table.Add_Record(5, dialog.asker()).place, 1);
    EXPECT_EQ(fileBytes(), "UnNamed\r\n 5 \r\nDust\r\n 0 \r\n");
}

// The encoding is chosen for the name as a whole. The cut-off case starts with a valid pair of
// bytes, yet one stray byte after it makes the entire name Windows-1251. The overlong, surrogate
// and out-of-range cases have the shape of UTF-8 but are not well formed.
TEST_F(RecordsFile, NamesThatAreWellFormedUtf8ShowAsUtf8AndAllOthersAsWindows1251) {
    const struct {
        const char* what;
        std::string bytes;
        QString shown;
    } cases[] = {
        {"UTF-8 Cyrillic", "\xD0\x92\xD0\xB0\xD1\x81\xD1\x8F", QString::fromUtf8("Вася")},
        {"UTF-8 Latin", "Zo\xC3\xAB", QString::fromUtf8("Zoë")},
        {"Windows-1251 Cyrillic", "\xC2\xE0\xF1\xFF", QString::fromUtf8("Вася")},
        {"Windows-1251 with yo", "\xD1\xE5\xEC\xB8\xED", QString::fromUtf8("Семён")},
        {"plain ASCII", "Tavik", QStringLiteral("Tavik")},
        {"an overlong form", "\xC0\xAF", fromCp1251("\xC0\xAF")},
        {"a surrogate", "\xED\xA0\x80", fromCp1251("\xED\xA0\x80")},
        {"a sequence cut off", "\xD0\x92\xD0", fromCp1251("\xD0\x92\xD0")},
        {"beyond the last code point", "\xF4\x90\x80\x80", fromCp1251("\xF4\x90\x80\x80")},
    };
    for (const auto& c : cases) {
        writeFile(c.bytes + "\r\n 7 \r\n");
        table.Load_Best_Table();
        ASSERT_EQ(table.size(), 1) << c.what;
        EXPECT_EQ(namesOf(table).front(), c.bytes) << c.what;
        // Padding counts characters, not bytes: the UTF-8 name of four Cyrillic letters takes 8
        // bytes and still gets 15 - 4 = 11 blanks.
        EXPECT_EQ(table.Fill_Best_Table().front(),
                  QStringLiteral("1. ") + c.shown + QString(15 - c.shown.size(), u' ') + "7")
            << c.what;
        ASSERT_TRUE(rewrittenUnanswered(table, dialog)) << c.what;
        EXPECT_EQ(fileBytes(), c.bytes + "\r\n 7 \r\n") << c.what;
    }
}

TEST_F(RecordsFile, AByteOrderMarkIsNoPartOfTheFirstNameAndStaysAtTheStartOfTheFile) {
    const std::string mark = "\xEF\xBB\xBF";
    writeFile(mark + "Ann\r\n 300 \r\n");
    table.Load_Best_Table();
    EXPECT_EQ(namesOf(table), std::vector<std::string>{"Ann"});
    EXPECT_EQ(table.Fill_Best_Table().front(), "1. Ann" + QString(12, u' ') + "300");

    // A result that goes first takes the first line; the mark stays before it.
    dialog.answer = QStringLiteral("Bob");
    EXPECT_EQ(table.Add_Record(500, dialog.asker()).place, 1);
    EXPECT_EQ(fileBytes(), mark + "Bob\r\n 500 \r\nAnn\r\n 300 \r\n");

    // A table without a mark gets none.
    writeFile("Ann\r\n 300 \r\n");
    // The same table object has just written a file with a mark. Whether to write one must come
    // from the latest reading, or the earlier mark would leak into this file.
    EXPECT_EQ(table.Add_Record(100, dialog.asker()).place, 2);
    EXPECT_EQ(fileBytes(), "Ann\r\n 300 \r\nBob\r\n 100 \r\n");
}

struct FreshReadCase {
    const char* what;
    std::vector<double> atStart;  // the table this copy read at its game's start
    std::vector<double> atEnd;    // what other copies left in the file by its end
    bool asked;
};

class NameQuestion : public RecordsFixture, public ::testing::WithParamInterface<FreshReadCase> {};

// The result of 500 lies below the full table's last score, 1020, and above the lone 100, so the
// answer flips with the table consulted. Going by the one read at the start would fail both cases.
TEST_P(NameQuestion, IsDecidedFromTheFileAsItIsAtTheGamesEnd) {
    const FreshReadCase& c = GetParam();
    writeTable(c.atStart);
    table.Load_Best_Table();
    writeTable(c.atEnd);
    const auto outcome = table.Add_Record(500, dialog.asker());
    EXPECT_EQ(dialog.shown, c.asked ? 1 : 0);
    EXPECT_EQ(outcome.entered, c.asked);
    EXPECT_EQ(table.size(), std::min<int>(99, static_cast<int>(c.atEnd.size()) + c.asked));
}

INSTANTIATE_TEST_SUITE_P(
    RecordsTable, NameQuestion,
    ::testing::Values(
        FreshReadCase{"the table filled up meanwhile", {100}, descending(99, 2000), false},
        FreshReadCase{"the table was cleared meanwhile", descending(99, 2000), {100}, true}),
    [](const auto& info) { return caseName(info); });

TEST_F(RecordsFile, AStartBesideAHeldLockTakesTheFreshTableAtOnceAndNeverWritesOverTheOther) {
    // Another copy holds the lock while it writes its table; this copy starts meanwhile and
    // does not wait for it: the window comes up with the fresh table in memory.
    QLockFile other(table.lockPath());
    ASSERT_TRUE(other.tryLock(0));
    // The delay leaves time for the load to return while the lock is still held and no file
    // exists.
    std::thread otherCopy([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ASSERT_TRUE(writeTextLines(path(), {"Other", " 900 "}));
        other.unlock();
    });
    const auto status = table.Load_Best_Table();
    // Has to be looked up before the join, after which the file exists in any case. A load that
    // waited for the lock, or wrote a table of its own, would make this false.
    const bool otherStillWriting = !QFile::exists(QString::fromStdString(path()));
    // Joining comes before the checks because destroying a thread that is still joinable ends the
    // whole program.
    otherCopy.join();
    EXPECT_TRUE(otherStillWriting);
    EXPECT_EQ(status, RecordsTable::LoadStatus::Fresh);
    EXPECT_EQ(namesOf(table), std::vector<std::string>{"Tavik"});
    EXPECT_EQ(fileBytes(), "Other\r\n 900 \r\n");
    // The game end merges into what the other copy wrote.
    const auto outcome = table.Add_Record(500, dialog.asker());
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(fileBytes(), "Other\r\n 900 \r\nUnNamed\r\n 500 \r\n");
}

// Unreadable differs from missing: here the table from the start is the best knowledge left, so
// 200 is ranked within it, between the large score and 100. The result lives in memory, and the
// large score keeps all its digits there.
TEST_F(RecordsFile, AFileThatBecomesUnreadableByTheGamesEndKeepsTheTableReadAtTheStart) {
    writeFile("e1\r\n 12345678901234567890 \r\ne2\r\n 100 \r\n");
    table.Load_Best_Table();
    // A folder in the file's place cannot be read, even by an administrator.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(path())));
    ASSERT_TRUE(QDir(dir.path()).mkdir("ZelmoraFathers.txt"));
    const auto outcome = table.Add_Record(200, dialog.asker());
    EXPECT_TRUE(outcome.entered);
    EXPECT_EQ(outcome.place, 2);
    EXPECT_FALSE(outcome.saved);
    EXPECT_TRUE(QFileInfo(QString::fromStdString(path())).isDir());
    EXPECT_EQ(namesOf(table), (std::vector<std::string>{"e1", "UnNamed", "e2"}));
    EXPECT_EQ(scoresOf(table), (std::vector<double>{12345678901234567890.0, 200, 100}));
    EXPECT_EQ(table.Fill_Best_Table().front(),
              "1. e1" + QString(13, u' ') + "12345678901234567890");
}

TEST_F(RecordsFile, AnUnreadableTableIsNeverReplaced) {
    // A folder where the file should be cannot be read, even by an administrator.
    ASSERT_TRUE(QDir(dir.path()).mkdir("ZelmoraFathers.txt"));
    // The table stays empty instead of showing the Tavik entry, which is kept for a file that does
    // not exist or cannot be reached because of a lock.
    EXPECT_EQ(table.Load_Best_Table(), RecordsTable::LoadStatus::Unreadable);
    EXPECT_EQ(table.size(), 0);
    const auto outcome = table.Add_Record(100, dialog.asker());
    EXPECT_TRUE(outcome.entered);  // shown for this session
    EXPECT_FALSE(outcome.saved);
    // Nor does a later game's end replace it, though nothing enters then.
    dialog.answer.reset();
    const auto later = table.Add_Record(50, dialog.asker());
    EXPECT_TRUE(later.cancelled);
    EXPECT_FALSE(later.saved);
    // The 100 from the first game outlives the second failed reading, so results of one session
    // stay together in memory even though none reaches the disk.
    EXPECT_EQ(scoresOf(table), std::vector<double>{100});
    EXPECT_TRUE(QFileInfo(QString::fromStdString(path())).isDir());
}

// With no folder there is no file to protect, so the fresh table is used as for a missing file.
// The status is Fresh and not Created because it could not be written.
TEST_F(RecordsFile, AFolderThatCannotBeWrittenLeavesTheGameGoingOn) {
    RecordsTable nowhere(dir.filePath("no/such/folder"), clock);
    EXPECT_EQ(nowhere.Load_Best_Table(), RecordsTable::LoadStatus::Fresh);
    EXPECT_EQ(nowhere.Fill_Best_Table(),
              std::vector<QString>{QStringLiteral("1. Tavik          0")});
    const auto outcome = nowhere.Add_Record(100, dialog.asker());
    EXPECT_EQ(outcome.place, 1);
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(nowhere.size(), 2);
}

// The limit of 99 decides which results may enter, not how many stored entries survive. The scores
// run from 2000 to 810, so -1000 stays out without a question. 1995 goes below 2000, and the 121
// entries return to 120 instead of being cut to 99.
TEST_F(RecordsFile, ATableEditedBeyondNinetyNineEntriesIsKeptWhole) {
    writeTable(descending(120, 2000));
    table.Load_Best_Table();
    EXPECT_EQ(table.size(), 120);
    EXPECT_FALSE(table.Add_Record(-1000, dialog.asker()).asked);
    const auto outcome = table.Add_Record(1995, dialog.asker());
    EXPECT_EQ(outcome.place, 2);
    EXPECT_EQ(table.size(), 120);  // entry 100 dropped for it
}

}  // namespace
}  // namespace zelmora
