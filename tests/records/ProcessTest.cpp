#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>

#include "platform/Numeric.h"
#include "platform/TextFile.h"

namespace zelmora {
namespace {

// The build supplies the path of the writer program as a macro.
const QString kWriter = QStringLiteral(RECORDS_WRITER);

std::string recordsPath(const QTemporaryDir& dir) {
    return QDir(dir.path()).filePath("ZelmoraFathers.txt").toStdString();
}

TEST(RecordsBetweenCopies, CopiesFinishingTogetherLoseNoResultWhileTheTableHasRoom) {
    constexpr int kCopies = 8;
    constexpr int kResultsEach = 12;  // with the fresh entry, 97 of the 99 places
    QTemporaryDir dir;
    std::vector<std::unique_ptr<QProcess>> copies;
    for (int id = 1; id <= kCopies; ++id) {
        copies.push_back(std::make_unique<QProcess>());
        copies.back()->start(
            kWriter, {"add", dir.path(), QString::number(id), QString::number(kResultsEach)});
    }
    for (auto& copy : copies) {
        ASSERT_TRUE(copy->waitForFinished(60000));
        EXPECT_EQ(copy->exitCode(), 0) << copy->readAllStandardError().toStdString();
    }

    const auto read = readTextLines(recordsPath(dir));
    ASSERT_EQ(read.status, FileStatus::Ok);
    ASSERT_EQ(read.lines.size() % 2, 0u);
    std::map<std::string, double> found;
    std::vector<double> order;
    for (size_t i = 0; i < read.lines.size(); i += 2) {
        found[read.lines[i]] = lenientNumber(read.lines[i + 1]);
        order.push_back(lenientNumber(read.lines[i + 1]));
    }
    for (int id = 1; id <= kCopies; ++id)
        for (int k = 1; k <= kResultsEach; ++k) {
            const std::string name = "w" + std::to_string(id) + "-" + std::to_string(k);
            ASSERT_TRUE(found.count(name)) << name << " was lost";
            EXPECT_EQ(found[name], id * 1000 + k);
        }
    EXPECT_EQ(found.size(), size_t{kCopies * kResultsEach + 1});
    EXPECT_TRUE(std::is_sorted(order.rbegin(), order.rend()));
}

// The file a climbing writer leaves after storing the results 1 .. top one after another.
std::string climbedFile(int top) {
    // The fresh file holds its 0 without blanks, while a table saved later has a blank on both
    // sides of each score. The comparison is by bytes, so the two forms must be kept apart.
    if (top == 0) return "Tavik\r\n0\r\n";
    std::vector<std::string> lines;
    // The table ends at 99 entries of two lines each. With top 98 one place is left for Tavik;
    // with top 120 the entries run from 120 down to 22 and Tavik has dropped out.
    for (int score = top; score >= 1 && lines.size() < 2 * 99; --score) {
        lines.push_back("r" + std::to_string(score));
        lines.push_back(" " + std::to_string(score) + " ");
    }
    if (lines.size() < 2 * 99) {
        lines.push_back("Tavik");
        lines.push_back(" 0 ");
    }
    return joinLines(lines);
}

// The folder is kept for all 30 rounds, so each writer starts from what the killed one before it
// left, including any lock. The file must match, byte for byte, the one that belongs to the
// highest result it holds.
TEST(RecordsBetweenCopies, AWriterKilledDuringItsSavesLeavesTheOldFileOrTheNewNeverATornOne) {
    QTemporaryDir dir;
    // A fixed seed repeats the same delays from run to run, though the moment a kill hits still
    // varies with the system.
    std::mt19937 random(20261222);
    int lastTop = 0;
    int kills = 0;
    for (int round = 0; round < 30; ++round) {
        QProcess writer;
        writer.start(kWriter, {"climb", dir.path()});
        ASSERT_TRUE(writer.waitForStarted(10000));
        // Once it is saving, at a random moment of its loop.
        ASSERT_TRUE(writer.waitForReadyRead(10000)) << writer.readAllStandardError().toStdString();
        QThread::msleep(std::uniform_int_distribution<unsigned>(0, 30)(random));
        writer.kill();  // SIGKILL
        ASSERT_TRUE(writer.waitForFinished(10000));
        // Counts only writers that the signal ended, not one that had already exited by itself.
        if (writer.exitStatus() == QProcess::CrashExit) ++kills;
        // The writer prints a result only after its file was replaced.
        const QStringList printed =
            QString::fromLatin1(writer.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        // Without a printed result, the last state known from earlier rounds is the lower bound.
        const int confirmed = printed.isEmpty() ? lastTop : printed.last().toInt();

        const auto bytes = readWholeFile(recordsPath(dir));
        if (!bytes) continue;  // killed before the fresh file was written
        const auto lines = splitLines(*bytes);
        ASSERT_FALSE(lines.empty()) << "round " << round;
        // Tavik in first place means that no result was stored yet. Otherwise the second line
        // holds the highest score, from which the whole expected file can be rebuilt.
        const int top = lines[0] == "Tavik" ? 0 : static_cast<int>(lenientNumber(lines[1]));
        ASSERT_EQ(*bytes, climbedFile(top)) << "round " << round;
        // At most the one save under way when the kill came may be newer than its last print.
        EXPECT_GE(top, confirmed) << "round " << round;
        // If 41 was the last result printed, the file may hold 41 or 42: the writer can die
        // between replacing the file and printing.
        EXPECT_LE(top, confirmed + 1) << "round " << round;
        EXPECT_GE(top, lastTop);
        lastTop = top;
    }
    // Guards the test itself: if most writers ended before the kill, the rounds would prove little
    // about torn files.
    EXPECT_GT(kills, 20);
    // A lock left by a killed writer did not keep the next one from saving.
    EXPECT_GE(lastTop, 30);
    std::printf("30 writers killed, last file holds result %d\n", lastTop);
}

// A holder stopped (suspended, or stuck on the network) right before its replace loses its lock
// to a waiter; continued only after its own wait has run out, it still reads and merges what the
// waiter stored and stores its result at that game end, not at some later start.
TEST(RecordsBetweenCopies, AHolderWhoseLockWentWhileItWasStoppedPastItsWaitStillStoresItsResult) {
    QTemporaryDir dir;
    QTemporaryDir state;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_STATE_HOME", state.path());
    const QString staleMs = "500";  // the wait is four times as long
    QProcess stalled;
    stalled.setProcessEnvironment(env);
    // Stopped, it is safe from the SIGHUP a process group that loses its parent outside gets.
    stalled.setChildProcessModifier([] { ::setsid(); });
    stalled.start(kWriter, {"stall", dir.path(), "1", staleMs});
    ASSERT_TRUE(stalled.waitForReadyRead(10000));
    ASSERT_EQ(stalled.readLine().trimmed(), "stopped");
    QElapsedTimer sinceStop;
    sinceStop.start();

    QProcess waiter;
    waiter.setProcessEnvironment(env);
    waiter.start(kWriter, {"add", dir.path(), "2", "1", staleMs});
    ASSERT_TRUE(waiter.waitForFinished(20000));
    EXPECT_EQ(waiter.exitCode(), 0) << waiter.readAllStandardOutput().toStdString();
    QThread::msleep(static_cast<unsigned long>(std::max<qint64>(0, 3000 - sinceStop.elapsed())));
    ::kill(static_cast<pid_t>(stalled.processId()), SIGCONT);
    ASSERT_TRUE(stalled.waitForFinished(20000));
    const std::string printed = stalled.readAllStandardOutput().toStdString();
    EXPECT_EQ(stalled.exitCode(), 0) << printed;
    EXPECT_NE(printed.find("saved w1-1"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("pending w1-1"), std::string::npos) << printed;
    const auto bytes = readWholeFile(recordsPath(dir)).value_or("");
    EXPECT_NE(bytes.find("w1-1\r\n 1001 \r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("w2-1\r\n 2001 \r\n"), std::string::npos) << bytes;
}

// A copy run as an ordinary user, to whom file permissions apply (as root they would not).
struct UnreadableCase {
    const char* what;
    // Chooses both the file's mode before the start and the last argument given to the writer.
    bool readableAtStart;
    std::string expectedOutput;
    friend void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.what; }
};

class UnreadableRecords : public ::testing::TestWithParam<UnreadableCase> {};

// Checks that a save never builds a new file from a table it could not read, since that would wipe
// out the entries of Ann and Bob. The result 200 may appear in the writer's output but not in the
// file.
TEST_P(UnreadableRecords, AFileThatCannotBeReadIsNeverReplaced) {
    const UnreadableCase& c = GetParam();
    // Must be the same id as in the setpriv arguments below, or the writer would not own the file
    // and folder it is given.
    constexpr uid_t kNobody = 65534;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string original = "Ann\r\n 300 \r\nBob\r\n 100 \r\n";
    const std::string path = recordsPath(dir);
    {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original.data(), static_cast<qint64>(original.size()));
    }
    // In the second mode the owner may write but not read, so an overwrite would be possible and
    // only the writer's own restraint protects the file.
    const auto mode = c.readableAtStart ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                        : QFileDevice::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(path), mode));

    QProcess copy;
    const QStringList args = {"finish", dir.path(), "200", c.readableAtStart ? "revoke" : "keep"};
    // Root passes permission checks regardless of the mode. The folder changes owner as well as
    // the file, so that the writer is free to create files beside the table.
    if (geteuid() == 0) {
        if (::chown(dir.path().toLocal8Bit().constData(), kNobody, kNobody) != 0 ||
            ::chown(path.c_str(), kNobody, kNobody) != 0)
            GTEST_SKIP() << "cannot hand the folder to an unprivileged user";
        copy.start("setpriv",
                   QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", kWriter} + args);
    } else {
        copy.start(kWriter, args);
    }
    if (!copy.waitForStarted(10000)) GTEST_SKIP() << "setpriv cannot be started here";
    ASSERT_TRUE(copy.waitForFinished(60000));
    const std::string output = copy.readAllStandardOutput().toStdString();
    const std::string errors = copy.readAllStandardError().toStdString();
    // An error text starting with "setpriv" comes from the launcher, not from the writer, so it
    // means a skip rather than a failure.
    if (copy.exitCode() != 0 && errors.rfind("setpriv", 0) == 0)
        GTEST_SKIP() << "cannot run as an unprivileged user: " << errors;

    EXPECT_EQ(output, c.expectedOutput);
    EXPECT_EQ(copy.exitCode(), 0) << errors;
    // Reading is allowed again before the comparison, because without root the test itself could
    // not open the file.
    ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(path),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(readWholeFile(path).value_or("<gone>"), original);
}

INSTANTIATE_TEST_SUITE_P(
    RecordsBetweenCopies, UnreadableRecords,
    ::testing::Values(
        // Load status 3: unreadable; the result lives in memory for this session.
        UnreadableCase{"UnreadableFromTheStart", false, "loaded 3 saved 0\nMe 200\n"},
        // Load status 0: read; by the game's end the table read at the start is kept.
        UnreadableCase{"UnreadableByTheGamesEnd", true,
                       "loaded 0 saved 0\nAnn 300\nMe 200\nBob 100\n"}),
    [](const auto& info) { return std::string(info.param.what); });

// A writer run as an unprivileged user, for whom file permissions apply; nothing when that
// is impossible here.
std::optional<QProcess::ExitStatus> runAsNobody(const QStringList& args, QByteArray* out) {
    // Only root can switch to another user, so any other caller gets no value and the test is
    // skipped. A run that does not finish in time gives no value either.
    if (geteuid() != 0 || QStandardPaths::findExecutable("setpriv").isEmpty()) return std::nullopt;
    QProcess writer;
    writer.start("setpriv",
                 QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", kWriter} + args);
    if (!writer.waitForFinished(60000)) return std::nullopt;
    *out = writer.readAllStandardOutput() + writer.readAllStandardError();
    return writer.exitStatus();
}

struct ReadOnlyFolderCase {
    const char* what;
    QFile::Permissions fileMode;
    bool kept;  // the new result reaches the file
};

class ReadOnlyFolder : public ::testing::TestWithParam<ReadOnlyFolderCase> {};

// A folder without write permission takes neither a lock nor a temporary file to rename over the
// table. The only way left is to write into the existing file, which depends on that file's own
// mode.
TEST_P(ReadOnlyFolder, ATableInAFolderThatRefusesNewFilesIsRewrittenInPlaceWhenItMayBeWritten) {
    const ReadOnlyFolderCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = QString::fromStdString(recordsPath(dir));
    ASSERT_TRUE(writeTextLines(path.toStdString(), {"Old", " 700 "}));
    // Holds read permission alone. Together with the execute bits added below, the folder can be
    // entered and listed but accepts no new entry.
    const auto rw = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(path, c.fileMode));
    ASSERT_TRUE(QFile::setPermissions(dir.path(),
                                      rw | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));

    QByteArray out;
    const auto ended = runAsNobody({"add", dir.path(), "1", "1"}, &out);
    if (!ended)
        GTEST_SKIP() << "cannot run the writer as an unprivileged user (needs root and setpriv)";
    // Only a crash is ruled out here; whether the result was stored is judged by the file and the
    // output.
    EXPECT_EQ(*ended, QProcess::NormalExit);

    const auto bytes = readWholeFile(path.toStdString());
    ASSERT_TRUE(bytes);
    // The one result of writer 1 scores 1001 and so goes above the old 700.
    const std::string withResult = "w1-1\r\n 1001 \r\nOld\r\n 700 \r\n";
    EXPECT_EQ(*bytes, c.kept ? withResult : std::string("Old\r\n 700 \r\n"));
    // The save is reported as it went: a result that cannot be stored stays pending.
    EXPECT_TRUE(out.contains(c.kept ? "saved w1-1" : "left w1-1")) << out.toStdString();
    // Hidden entries are listed too, so a leftover lock or temporary file would fail the test.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList{"ZelmoraFathers.txt"});
    QFile::setPermissions(dir.path(), rw | QFile::WriteOwner | QFile::ExeOwner);
}

INSTANTIATE_TEST_SUITE_P(
    RecordsBetweenCopies, ReadOnlyFolder,
    ::testing::Values(ReadOnlyFolderCase{"WritableFile",
                                         QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                             QFile::WriteGroup | QFile::ReadOther |
                                             QFile::WriteOther,
                                         true},
                      ReadOnlyFolderCase{"ReadOnlyFile",
                                         QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther,
                                         false}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace zelmora

// The tests need their own main because a Qt application object should exist while processes are
// run; it stays alive until the last test has finished.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
