/*
 * Checks how SettingsFile turns window places, visibilities and the music state into text lines
 * and back. A test puts a file into a temporary folder, lets SettingsFile apply it to an in-memory
 * view, then compares the status, the view and the bytes left on disk. The lines run main left,
 * main top, one Boolean for each side window with its two edges behind it when True, and last the
 * music. Loaded means the file was usable as it stood, Recovered that it was rewritten from the
 * view's state, Failed that it could not be read or written.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <array>
#include <string>
#include <vector>

#include "platform/TextFile.h"
#include "settings/SettingsFile.h"

namespace zelmora {
namespace {

struct Side {
    bool visible = false;
    WindowPlace place;
};

// The windows and the music box as plain values; a setter can be told to refuse.
class FakeWindows final : public SettingsView {
  public:
    WindowPlace mainWindowPlace() const override { return main; }
    bool setMainWindowLeft(float twips) override { return set("main left", main.left, twips); }
    bool setMainWindowTop(float twips) override { return set("main top", main.top, twips); }
    bool sideWindowVisible(SideWindow w) const override { return side(w).visible; }
    bool setSideWindowVisible(SideWindow w, bool visible) override {
        side(w).visible = visible;
        return true;
    }
    WindowPlace sideWindowPlace(SideWindow w) const override { return side(w).place; }
    bool setSideWindowLeft(SideWindow w, float twips) override {
        return set(sideName(w) + " left", side(w).place.left, twips);
    }
    bool setSideWindowTop(SideWindow w, float twips) override {
        return set(sideName(w) + " top", side(w).place.top, twips);
    }
    int musicState() const override { return music; }
    // Returns true for every state, 3 included, so a Recovered status for a music line of 3 has to
    // come from SettingsFile's own check.
    bool setMusicState(int state) override {
        music = state;
        return true;
    }

    // The enumerator is the index and operator[] checks no bounds, so the SideWindow values must
    // stay 0 to 2.
    Side& side(SideWindow w) { return sides[static_cast<size_t>(w)]; }
    const Side& side(SideWindow w) const { return sides[static_cast<size_t>(w)]; }

    WindowPlace main{2535, 1200};
    std::array<Side, 3> sides;
    int music = 0;
    // Compared with == in set(). That works because 1e9 is 512 times 1953125 and fits a float
    // without rounding, so the text -1e9 in a file meets it exactly.
    float refusedPlace = -1e9f;      // a place the window will not take
    std::vector<std::string> moves;  // every edge set, as "window edge twips"

  private:
    static std::string sideName(SideWindow w) {
        switch (w) {
            case SideWindow::Records:
                return "records";
            case SideWindow::Statistics:
                return "statistics";
            case SideWindow::Future:
                return "future";
        }
        return "?";
    }
    bool set(const std::string& edge, float& field, float twips) {
        // Logged before the refusal is decided, so a refused move is listed too. The cast cuts off
        // fractions: 0.5 is logged as 0.
        moves.push_back(edge + " " + std::to_string(static_cast<int>(twips)));
        if (twips == refusedPlace) return false;
        field = twips;
        return true;
    }
};

class SettingsFileTest : public ::testing::Test {
  protected:
    std::string path() const { return QDir(dir.path()).filePath("ZelmoraVelk.ini").toStdString(); }
    std::string fileBytes() const { return readWholeFile(path()).value_or("<missing>"); }
    // Replaces the whole file and writes without Text mode, so line ends reach the disk as given.
    // A failed ASSERT leaves only this helper, not the calling test.
    void writeFile(const std::string& bytes) const {
        QFile file(QString::fromStdString(path()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    // Declaration order matters: settings is built from dir and windows, so both must stand before
    // it.
    QTemporaryDir dir;
    FakeWindows windows;
    SettingsFile settings{dir.path(), windows};
};

TEST_F(SettingsFileTest, AMissingFileIsWrittenFromTheCurrentStateAndReadBack) {
    windows.music = 1;
    EXPECT_EQ(settings.Load_Settings(), SettingsFile::LoadStatus::Recovered);
    EXPECT_EQ(fileBytes(), " 2535 \r\n 1200 \r\nFalse\r\nFalse\r\nFalse\r\n 1 \r\n");
    EXPECT_EQ(windows.main.left, 2535);
    EXPECT_EQ(windows.music, 1);
}

TEST_F(SettingsFileTest, AnEightLineFileShowsOnlyTheRecordsWindowAtItsPlace) {
    writeFile(" 100 \r\n 200 \r\nTrue\r\n 7000 \r\n 300 \r\nFalse\r\nFalse\r\n 1 \r\n");
    EXPECT_EQ(settings.Load_Settings(), SettingsFile::LoadStatus::Loaded);
    EXPECT_EQ(windows.main.left, 100);
    EXPECT_EQ(windows.main.top, 200);
    EXPECT_TRUE(windows.side(SideWindow::Records).visible);
    EXPECT_EQ(windows.side(SideWindow::Records).place.left, 7000);
    EXPECT_EQ(windows.side(SideWindow::Records).place.top, 300);
    EXPECT_FALSE(windows.side(SideWindow::Statistics).visible);
    EXPECT_FALSE(windows.side(SideWindow::Future).visible);
    EXPECT_EQ(windows.music, 1);
}

TEST_F(SettingsFileTest, SavingWritesSixToTwelveLinesWithTheNumberForms) {
    EXPECT_TRUE(settings.Save_Settings());
    EXPECT_EQ(splitLines(fileBytes()).size(), 6u);

    windows.main = {-150, 0.5f};
    windows.sides = {Side{true, {6120, 0}}, Side{true, {1, 2}}, Side{true, {-3, 4}}};
    windows.music = 1;
    EXPECT_TRUE(settings.Save_Settings());
    EXPECT_EQ(fileBytes(),
              "-150 \r\n 0.5 \r\nTrue\r\n 6120 \r\n 0 \r\nTrue\r\n 1 \r\n 2 \r\nTrue\r\n-3 \r\n"
              " 4 \r\n 1 \r\n");

    FakeWindows next;
    SettingsFile reader(dir.path(), next);
    EXPECT_EQ(reader.Load_Settings(), SettingsFile::LoadStatus::Loaded);
    EXPECT_EQ(next.main.left, -150);
    EXPECT_EQ(next.main.top, 0.5f);
    EXPECT_EQ(next.side(SideWindow::Future).place.left, -3);
    EXPECT_EQ(next.music, 1);
}

// Edges of the main window and of Records are read leniently: a leading number counts, blanks
// inside it are skipped, and no number gives 0. So "x9" becomes 0, "30abc" becomes 30 and "1 2"
// becomes 12, and the status is still Loaded.
TEST_F(SettingsFileTest, LenientEdgesThatAreNoNumberPlaceTheWindowAtZero) {
    writeFile("left\r\n 1 2 \r\nTrue\r\nx9\r\n 30abc \r\nFalse\r\n0\r\n 0 \r\n");
    EXPECT_EQ(settings.Load_Settings(), SettingsFile::LoadStatus::Loaded);
    EXPECT_EQ(windows.main.left, 0);
    EXPECT_EQ(windows.main.top, 12);
    EXPECT_EQ(windows.side(SideWindow::Records).place.left, 0);
    EXPECT_EQ(windows.side(SideWindow::Records).place.top, 30);
    EXPECT_FALSE(windows.side(SideWindow::Future).visible);  // the number 0 is False
}

// Edges of Statistics and Future must be numbers throughout, a visibility must be a Boolean, the
// music must round to 0, 1 or 2, and no line may be absent. 1e40 fails because the largest float
// is about 3.4e38.
TEST_F(SettingsFileTest, AMalformedFileIsReplacedByTheCurrentSettingsAndReadBack) {
    struct Case {
        const char* what;
        std::string file;
    };
    // The last case states its length of 6 because it starts with a zero byte; without the length
    // it would only repeat the empty file.
    const Case cases[] = {
        {"strict statistics edge",
         " 1 \r\n 2 \r\nFalse\r\nTrue\r\n 12a \r\n 5 \r\nFalse\r\n 0 \r\n"},
        {"strict future edge", " 1 \r\n 2 \r\nFalse\r\nFalse\r\nTrue\r\n 3 \r\n\r\n 0 \r\n"},
        {"no Boolean", " 1 \r\n 2 \r\nMaybe\r\nFalse\r\nFalse\r\n 0 \r\n"},
        {"music the box refuses", " 1 \r\n 2 \r\nFalse\r\nFalse\r\nFalse\r\n 3 \r\n"},
        {"music not a number", " 1 \r\n 2 \r\nFalse\r\nFalse\r\nFalse\r\n on \r\n"},
        {"a missing last line", " 1 \r\n 2 \r\nFalse\r\nFalse\r\nFalse\r\n"},
        {"a missing edge", " 1 \r\n 2 \r\nTrue\r\n 5 \r\n"},
        {"an empty file", ""},
        {"a place too large", " 1e40 \r\n 2 \r\nFalse\r\nFalse\r\nFalse\r\n 0 \r\n"},
        {"a place the window refuses", " -1e9 \r\n 2 \r\nFalse\r\nFalse\r\nFalse\r\n 0 \r\n"},
        {"binary garbage", std::string("\0\xff\r\n\n\n", 6)},
    };
    for (const Case& c : cases) {
        FakeWindows fresh;
        SettingsFile reader(dir.path(), fresh);
        writeFile(c.file);
        EXPECT_EQ(reader.Load_Settings(), SettingsFile::LoadStatus::Recovered) << c.what;
        // What was applied before the bad line stays; the file now holds that state.
        const auto lines = splitLines(fileBytes());
        ASSERT_GE(lines.size(), 6u) << c.what;
        FakeWindows check;
        SettingsFile again(dir.path(), check);
        // The second load must find nothing left to repair, which shows that the recovery wrote a
        // complete file.
        EXPECT_EQ(again.Load_Settings(), SettingsFile::LoadStatus::Loaded) << c.what;
        EXPECT_EQ(check.main.left, fresh.main.left) << c.what;
        EXPECT_EQ(check.music, fresh.music) << c.what;
    }
}

// A real side window whose place was not read stands wherever it stood before it was shown, and
// a move there would pin it to that spot instead of letting the window manager place it.
TEST_F(SettingsFileTest, TheRecoveryMovesEachWindowOnlyToThePlacesReadFromTheFile) {
    windows.sides = {Side{false, {111, 222}}, Side{false, {333, 444}}, Side{false, {555, 666}}};
    writeFile(" 1 \r\n 2 \r\nFalse\r\nTrue\r\n 12a \r\n 5 \r\nTrue\r\n 7 \r\n 8 \r\n 1 \r\n");
    EXPECT_EQ(settings.Load_Settings(), SettingsFile::LoadStatus::Recovered);
    // The exact comparison also shows that reading the repaired file back logs no second move. 12a
    // is no number, and the readable 5 beside it is dropped too: Statistics is shown, but neither
    // of its edges is set.
    EXPECT_EQ(windows.moves, (std::vector<std::string>{"main left 1", "main top 2", "future left 7",
                                                       "future top 8"}));
    EXPECT_TRUE(windows.side(SideWindow::Statistics).visible);
}

// Halves go to the even neighbour, so 0.5 gives 0 while 1.5 and 2.5 both give 2. The music starts
// at 7, which no case expects, so a load that left it alone would show.
TEST_F(SettingsFileTest, MusicAcceptsZeroOneAndTwoRoundedHalvesToEven) {
    const std::pair<const char*, int> cases[] = {{" 0 ", 0},   {" 1 ", 1}, {"2", 2},
                                                 {" 1.5 ", 2}, {"2.5", 2}, {"0.5", 0}};
    for (const auto& [line, state] : cases) {
        writeFile(std::string(" 1 \r\n 2 \r\nFalse\r\nFalse\r\nFalse\r\n") + line + "\r\n");
        windows.music = 7;
        EXPECT_EQ(settings.Load_Settings(), SettingsFile::LoadStatus::Loaded) << line;
        EXPECT_EQ(windows.music, state) << line;
    }
}

// Without the folder there is no file to read and none can be written, so the recovery itself
// fails and the main window keeps its place.
TEST_F(SettingsFileTest, AFolderThatCannotBeWrittenNeitherStopsNorReportsSuccess) {
    SettingsFile nowhere(dir.filePath("no/such/folder"), windows);
    EXPECT_FALSE(nowhere.Save_Settings());
    EXPECT_EQ(nowhere.Load_Settings(), SettingsFile::LoadStatus::Failed);
    EXPECT_EQ(windows.main.left, 2535);

    // A file that cannot be read (here a folder in its place) is not replaced: nothing is
    // written, the load fails and the game goes on.
    ASSERT_TRUE(QDir(dir.path()).mkdir("ZelmoraVelk.ini"));
    EXPECT_EQ(settings.Load_Settings(), SettingsFile::LoadStatus::Failed);
    EXPECT_TRUE(QFileInfo(QString::fromStdString(path())).isDir());
}

// The file may be written but not read, so a recovery could overwrite it. The unchanged bytes at
// the end show that it did not.
TEST_F(SettingsFileTest, AFileWithoutReadPermissionIsNeitherAppliedNorReplaced) {
    const std::string original = " 100 \r\n 200 \r\nFalse\r\nFalse\r\nFalse\r\n 1 \r\n";
    writeFile(original);
    ASSERT_EQ(::chmod(path().c_str(), S_IWUSR), 0);
    // Permissions do not bind an administrator: the reading copy runs as an ordinary user.
    constexpr uid_t kNobody = 65534;
    const bool root = geteuid() == 0;
    if (root) {
        // QTemporaryDir creates a folder only its owner may enter, so the ordinary user must own
        // the folder as well as the file to get as far as the failing read.
        ASSERT_EQ(::chown(dir.path().toLocal8Bit().constData(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown(path().c_str(), kNobody, kNobody), 0);
    }
    // A process cannot take root back once it has given it up this way, so a child does it.
    // Assertions in the child would not reach the test runner; its exit code carries the result: 0
    // passed, 1 failed, 77 could not change the user.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The groups go first, because after setuid the process has lost the right to change them.
        if (root && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(77);
        FakeWindows fresh;
        SettingsFile reader(dir.path(), fresh);
        const bool failed = reader.Load_Settings() == SettingsFile::LoadStatus::Failed;
        // _exit skips destructors, so the child does not delete the temporary folder the parent
        // still needs. The view starts with 2535 and 0 and the file holds 100 and 1, so an applied
        // file would show.
        _exit(failed && fresh.main.left == 2535 && fresh.music == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot become an unprivileged user here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the file was applied or the load did not fail";
    ASSERT_EQ(::chmod(path().c_str(), S_IRUSR | S_IWUSR), 0);
    EXPECT_EQ(fileBytes(), original);
}

struct DamagedCase {
    // Also serves as the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* what;
    std::string file;
    std::string rewritten;  // the settings the recovery writes
    friend void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.what; }
};

class DamagedSettings : public SettingsFileTest,
                        public ::testing::WithParamInterface<DamagedCase> {};

// An edge that was not read is written from the window's own place. The starting places are all
// different, so 444 in the repaired file can only be the top of Statistics.
TEST_P(DamagedSettings, TheRecoveryKeepsEveryValueItCouldRead) {
    const DamagedCase& c = GetParam();
    // Where the windows stand and what the box shows before the file is read.
    windows.sides = {Side{false, {111, 222}}, Side{false, {333, 444}}, Side{false, {555, 666}}};
    windows.music = 2;
    writeFile(c.file);
    EXPECT_EQ(settings.Load_Settings(), SettingsFile::LoadStatus::Recovered);
    EXPECT_EQ(fileBytes(), c.rewritten);
    FakeWindows check;
    SettingsFile again(dir.path(), check);
    EXPECT_EQ(again.Load_Settings(), SettingsFile::LoadStatus::Loaded);
    for (const SideWindow w : {SideWindow::Records, SideWindow::Statistics, SideWindow::Future}) {
        EXPECT_EQ(windows.side(w).visible, check.side(w).visible);
        // A hidden window has no edge lines, so the second view cannot learn its place from the
        // file.
        if (check.side(w).visible) {
            EXPECT_EQ(windows.side(w).place.left, check.side(w).place.left);
            EXPECT_EQ(windows.side(w).place.top, check.side(w).place.top);
        }
    }
    EXPECT_EQ(windows.music, check.music);
}

// An edge that is no number costs its window both edges: 12a and 5 become 333 and 444. A refused
// edge costs only itself: 7 stays and -1e9 becomes 666. An unreadable visibility is written as
// False; two edge lines behind it are dropped, numbers or not, while a Boolean behind it counts as
// the next window's. So the later lines keep their meaning.
INSTANTIATE_TEST_SUITE_P(
    SettingsFile, DamagedSettings,
    ::testing::Values(
        DamagedCase{
            "AStatisticsEdgeThatIsNoNumberShowsThatWindowWhereItStands",
            " 1 \r\n 2 \r\nFalse\r\nTrue\r\n 12a \r\n 5 \r\nTrue\r\n 7 \r\n 8 \r\n 1 \r\n",
            " 1 \r\n 2 \r\nFalse\r\nTrue\r\n 333 \r\n 444 \r\nTrue\r\n 7 \r\n 8 \r\n 1 \r\n"},
        DamagedCase{"AFutureEdgeTheWindowRefusesKeepsOnlyThatEdge",
                    " 1 \r\n 2 \r\nTrue\r\n 3 \r\n 4 \r\nFalse\r\nTrue\r\n 7 \r\n -1e9 \r\n 1 \r\n",
                    " 1 \r\n 2 \r\nTrue\r\n 3 \r\n 4 \r\nFalse\r\nTrue\r\n 7 \r\n 666 \r\n 1 \r\n"},
        DamagedCase{"AnUnreadableVisibilityWithItsEdgesLeavesTheRestInPlace",
                    " 1 \r\n 2 \r\nMaybe\r\n 3 \r\n 4 \r\nTrue\r\n 5 \r\n 6 \r\nFalse\r\n 1 \r\n",
                    " 1 \r\n 2 \r\nFalse\r\nTrue\r\n 5 \r\n 6 \r\nFalse\r\n 1 \r\n"},
        DamagedCase{"AnUnreadableRecordsVisibilityWithEdgesThatAreNoNumbersLeavesTheRestInPlace",
                    " 1 \r\n 2 \r\nMaybe\r\n x \r\n y \r\nTrue\r\n 5 \r\n 6 \r\nTrue\r\n 7 \r\n 8 "
                    "\r\n 1 \r\n",
                    " 1 \r\n 2 \r\nFalse\r\nTrue\r\n 5 \r\n 6 \r\nTrue\r\n 7 \r\n 8 \r\n 1 \r\n"},
        DamagedCase{"AnUnreadableVisibilityWithoutEdgesLeavesTheRestInPlace",
                    " 1 \r\n 2 \r\nMaybe\r\nFalse\r\nTrue\r\n 5 \r\n 6 \r\n 1 \r\n",
                    " 1 \r\n 2 \r\nFalse\r\nFalse\r\nTrue\r\n 5 \r\n 6 \r\n 1 \r\n"},
        DamagedCase{"AnUnreadableMusicLineKeepsTheBoxAsItWas",
                    " 1 \r\n 2 \r\nTrue\r\n 3 \r\n 4 \r\nFalse\r\nFalse\r\n on \r\n",
                    " 1 \r\n 2 \r\nTrue\r\n 3 \r\n 4 \r\nFalse\r\nFalse\r\n 2 \r\n"},
        DamagedCase{"AMainEdgeTooLargeKeepsThatEdgeOnly",
                    " 1e40 \r\n 2 \r\nFalse\r\nFalse\r\nFalse\r\n 1 \r\n",
                    " 2535 \r\n 2 \r\nFalse\r\nFalse\r\nFalse\r\n 1 \r\n"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(SettingsFileTest, LinesBeyondTheTwelfthAreIgnoredAndTheMusicComesFromItsOwnLine) {
    writeFile(
        " 1 \r\n 2 \r\nTrue\r\n 3 \r\n 4 \r\nTrue\r\n 5 \r\n 6 \r\nTrue\r\n 7 \r\n 8 \r\n 1 "
        "\r\n 0 \r\nextra\r\n");
    const std::string before = fileBytes();
    EXPECT_EQ(settings.Load_Settings(), SettingsFile::LoadStatus::Loaded);
    EXPECT_EQ(windows.music, 1);
    EXPECT_EQ(windows.side(SideWindow::Future).place.top, 8);
    EXPECT_EQ(fileBytes(), before);
}

// The status alone would not reveal a mark taken as text, since a lenient edge that does not start
// with a number reads as 0; the 100 does.
TEST_F(SettingsFileTest, AByteOrderMarkIsNoPartOfTheFirstLine) {
    writeFile("\xEF\xBB\xBF 100 \r\n 200 \r\nFalse\r\nFalse\r\nFalse\r\n 1 \r\n");
    EXPECT_EQ(settings.Load_Settings(), SettingsFile::LoadStatus::Loaded);
    EXPECT_EQ(windows.main.left, 100);
}

// The digits are those of the stored float, not of the literal: the float nearest to 1e20 is
// 100000002004087734272. No exponent is used at this size.
TEST_F(SettingsFileTest, PlacesAreWrittenInPlainDigits) {
    windows.main = {1e20f, -3e16f};
    EXPECT_TRUE(settings.Save_Settings());
    const auto lines = splitLines(fileBytes());
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], " 100000002004087734272 ");
    EXPECT_EQ(lines[1], "-30000000817692672 ");
}

}  // namespace
}  // namespace zelmora
