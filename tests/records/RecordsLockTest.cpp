// The records lock between copies: who may break it and when, and what a holder whose lock was
// broken does; results that could not be stored.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <csignal>
#include <optional>
#include <thread>

#include "RecordsFixture.h"
#include "platform/SharedFile.h"

namespace zelmora {
namespace {

using namespace std::chrono_literals;

constexpr uid_t kPlayer = 65534;  // a player without root's powers

std::string lockOf(const QTemporaryDir& dir) {
    return QDir(dir.path()).filePath("ZelmoraFathers.txt.lock").toStdString();
}

// A lock as another copy leaves it: its folder and an owner naming `machine` and `pid`.
void placeLock(const std::string& lock, const std::string& machine, int64_t pid) {
    ASSERT_EQ(mkdir(lock.c_str(), 0777), 0);
    ASSERT_EQ(chmod(lock.c_str(), 0777), 0);
    const std::string owner = "host=elsewhere\nmachine=" + machine +
                              "\npid=" + std::to_string(pid) + "\ntoken=theirs\nbeat=0000000000\n";
    ASSERT_EQ(replaceFile(lock + "/owner", owner), ReplaceResult::Replaced);
}

// Once the lock is broken the file may be gone for a moment: nothing to set then.
void setTimes(const std::string& path, int secondsFromNow) {
    const timespec t{time(nullptr) + secondsFromNow, 0};
    const timespec times[2] = {t, t};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

int waitForChild(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// --- A holder on this very computer -------------------------------------------------------------

enum class Holder { ProcessGone, ProcessLiving, ProcessOfAnotherUser, GoneHereOnAnotherComputer };

struct HolderCase {
    const char* what;
    Holder holder;
    RecordsLock::Result expected;
};

class HolderOnThisComputer : public ::testing::TestWithParam<HolderCase> {};

// A stale time far beyond the wait: only a holder known to be gone lets the wait end with the
// lock.
TEST_P(HolderOnThisComputer, IsJudgedGoneOnlyWhenItsProcessIsKnownToBeGone) {
    const HolderCase& c = GetParam();
    if (c.holder == Holder::ProcessOfAnotherUser && geteuid() != 0)
        GTEST_SKIP() << "needs root to become an unprivileged player";
    QTemporaryDir dir;
    ASSERT_EQ(chmod(dir.path().toStdString().c_str(), 0777), 0);
    pid_t holder = 0;
    switch (c.holder) {
        case Holder::ProcessGone:
        case Holder::GoneHereOnAnotherComputer:
            holder = fork();
            if (holder == 0) _exit(0);
            waitForChild(holder);
            break;
        case Holder::ProcessLiving:
            holder = fork();
            if (holder == 0) {
                pause();
                _exit(0);
            }
            break;
        case Holder::ProcessOfAnotherUser:
            holder = getpid();  // root's, as the unprivileged waiter sees it (EPERM)
            break;
    }
    // A process id means nothing on another computer, whatever runs here under it.
    placeLock(lockOf(dir),
              c.holder == Holder::GoneHereOnAnotherComputer ? "another computer"
                                                            : currentProcess().machine,
              holder);
    const RecordsLock::Timing timing{.staleMs = 60000, .waitMs = 1500};

    const pid_t waiter = fork();
    if (waiter == 0) {
        if (c.holder == Holder::ProcessOfAnotherUser &&
            (setgroups(0, nullptr) != 0 || setresgid(kPlayer, kPlayer, kPlayer) != 0 ||
             setresuid(kPlayer, kPlayer, kPlayer) != 0))
            _exit(99);
        RecordsLock lock(lockOf(dir), dir.path().toStdString(), timing, {});
        _exit(static_cast<int>(lock.take()));
    }
    EXPECT_EQ(waitForChild(waiter), static_cast<int>(c.expected));
    if (c.holder == Holder::ProcessLiving) {
        kill(holder, SIGKILL);
        waitForChild(holder);
    }
}

INSTANTIATE_TEST_SUITE_P(
    RecordsLock, HolderOnThisComputer,
    ::testing::Values(HolderCase{"Gone", Holder::ProcessGone, RecordsLock::Result::Held},
                      HolderCase{"Living", Holder::ProcessLiving, RecordsLock::Result::Busy},
                      HolderCase{"OfAnotherUser", Holder::ProcessOfAnotherUser,
                                 RecordsLock::Result::Busy},
                      HolderCase{"OnAnotherComputer", Holder::GoneHereOnAnotherComputer,
                                 RecordsLock::Result::Busy}),
    [](const auto& info) { return std::string(info.param.what); });

// --- The clocks of other computers
// ----------------------------------------------------------------

struct ClockCase {
    const char* what;
    bool renewed;         // the holder is at work
    int ownerTimeOffset;  // how far its owner file's time is from this computer's clock, in s
    RecordsLock::Result expected;
};

class OtherComputersClock : public ::testing::TestWithParam<ClockCase> {};

// Only what the waiter sees change on its own steady clock counts: a lock renewed by a holder
// whose file times are an hour off is kept, one left unchanged is broken after the stale time
// however new its times look.
TEST_P(OtherComputersClock, NeverDecidesWhetherALockIsAbandoned) {
    const ClockCase& c = GetParam();
    QTemporaryDir dir;
    const RecordsLock::Timing timing{.staleMs = 300, .waitMs = 2000, .ownerReadMs = 50};
    RecordsLock holder(lockOf(dir), dir.path().toStdString(), timing, {});
    ASSERT_EQ(holder.take(), RecordsLock::Result::Held);
    // The holder's process lives on another computer: no process check can tell.
    std::atomic<bool> done{false};
    std::thread work([&] {
        while (!done) {
            if (c.renewed) holder.refresh();
            setTimes(holder.ownerPath(), c.ownerTimeOffset);
            std::this_thread::sleep_for(40ms);
        }
    });

    RecordsLock waiter(lockOf(dir), dir.path().toStdString(), timing, {});
    EXPECT_EQ(waiter.take(), c.expected);
    done = true;
    work.join();
    EXPECT_EQ(holder.stillOurs(), c.expected == RecordsLock::Result::Busy);
}

INSTANTIATE_TEST_SUITE_P(
    RecordsLock, OtherComputersClock,
    ::testing::Values(
        ClockCase{"RenewedWithTimesAnHourBehind", true, -3600, RecordsLock::Result::Busy},
        ClockCase{"RenewedWithTimesAnHourAhead", true, 3600, RecordsLock::Result::Busy},
        ClockCase{"UnchangedWithTimesAnHourAhead", false, 3600, RecordsLock::Result::Held},
        ClockCase{"UnchangedWithTimesOfNow", false, 0, RecordsLock::Result::Held}),
    [](const auto& info) { return std::string(info.param.what); });

// A folder that refuses new files can never get its leftover lock removed: the table is then
// rewritten in place at once, not after the whole wait.
TEST(RecordsLock, ALeftoverLockInAFolderThatRefusesNewFilesIsNotAwaited) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become an unprivileged player";
    QTemporaryDir dir;
    placeLock(lockOf(dir), "another computer", 1);
    ASSERT_EQ(chmod(dir.path().toStdString().c_str(), 0555), 0);
    const pid_t waiter = fork();
    if (waiter == 0) {
        if (setgroups(0, nullptr) != 0 || setresgid(kPlayer, kPlayer, kPlayer) != 0 ||
            setresuid(kPlayer, kPlayer, kPlayer) != 0)
            _exit(99);
        int waits = 0;
        RecordsLock lock(lockOf(dir), dir.path().toStdString(), {.staleMs = 60000, .waitMs = 60000},
                         [&](int) { ++waits; });
        const bool readOnly = lock.take() == RecordsLock::Result::FolderReadOnly;
        _exit((readOnly ? 1 : 0) | (waits == 0 ? 2 : 0));
    }
    EXPECT_EQ(waitForChild(waiter), 1 | 2) << "folder read-only, and no wait";
    chmod(dir.path().toStdString().c_str(), 0700);
}

// A lock left by another player's copy that was killed (made under that player's umask) is
// broken by this player once it has stood unchanged for the stale time.
TEST(RecordsLock, ALockLeftByAnotherPlayersKilledCopyIsBrokenAfterTheStaleTime) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become two unprivileged players";
    QTemporaryDir dir;
    ASSERT_EQ(chmod(dir.path().toStdString().c_str(), 0777), 0);
    const RecordsLock::Timing timing{.staleMs = 200, .waitMs = 3000, .ownerReadMs = 20};
    const auto as = [&](uid_t uid, bool release) {
        const pid_t child = fork();
        if (child == 0) {
            umask(022);
            if (setgroups(0, nullptr) != 0 || setresgid(uid, uid, uid) != 0 ||
                setresuid(uid, uid, uid) != 0)
                _exit(99);
            auto* lock = new RecordsLock(lockOf(dir), dir.path().toStdString(), timing, {});
            const int taken = static_cast<int>(lock->take());
            if (release) delete lock;
            _exit(taken);  // without a release where the copy was killed
        }
        return waitForChild(child);
    };
    ASSERT_EQ(as(65533, false), static_cast<int>(RecordsLock::Result::Held));
    EXPECT_EQ(as(kPlayer, true), static_cast<int>(RecordsLock::Result::Held));
}

// A holder whose lock was broken leaves the lock that another copy holds now when it lets go.
TEST(RecordsLock, AReleaseLeavesALockThatIsNoLongerOurs) {
    QTemporaryDir dir;
    const RecordsLock::Timing timing{.staleMs = 200, .waitMs = 3000, .ownerReadMs = 20};
    RecordsLock first(lockOf(dir), dir.path().toStdString(), timing, {});
    ASSERT_EQ(first.take(), RecordsLock::Result::Held);
    RecordsLock second(lockOf(dir), dir.path().toStdString(), timing, {});
    ASSERT_EQ(second.take(), RecordsLock::Result::Held);  // the first one stood still
    first.refresh();                                      // its beat, written nowhere now
    EXPECT_FALSE(first.stillOurs());
    first.release();
    EXPECT_TRUE(second.stillOurs());
    RecordsLock third(lockOf(dir), dir.path().toStdString(), {.staleMs = 60000, .waitMs = 300}, {});
    EXPECT_EQ(third.take(), RecordsLock::Result::Busy);
}

// --- A holder held up -------------------------------------------------------------------------

// This copy's table and another copy's in the same folder, with a short stale time.
class HeldUpHolder : public RecordsFixture {
  protected:
    void SetUp() override {
        writeTable({700});
        table.setLockTiming(timing);
        other.setLockTiming(timing);
    }
    // Another copy's whole game end, run while this copy is held up.
    bool otherSaves() {
        other.Load_Best_Table();
        return other.Add_Record(800, otherDialog.asker()).saved;
    }

    const RecordsLock::Timing timing{.staleMs = 200, .waitMs = 5000, .ownerReadMs = 20};
    RecordsTable other{dir.path(), clock};
    ScriptedDialog otherDialog{QStringLiteral("Other")};
    static constexpr const char* kAllThree =
        "UnNamed\r\n 900 \r\nOther\r\n 800 \r\ne1\r\n 700 \r\n";
};

// A copy stopped right before its replace for longer than the stale time: another copy breaks
// its lock and stores its own result. The stopped one, continued, must not put its old merge
// over that: it finds its token gone, reads again and merges.
TEST_F(HeldUpHolder, WhoseLockWasBrokenReadsAndMergesAgainInsteadOfReplacing) {
    bool otherSaved = false;
    int pauses = 0;
    table.setLockWait([&](int ms) {
        // The second pause of a save comes right before its replace.
        if (ms == 0 && ++pauses == 2) otherSaved = otherSaves();
        if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    });
    table.Load_Best_Table();

    const auto outcome = table.Add_Record(900, dialog.asker());

    EXPECT_TRUE(otherSaved);
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(fileBytes(), kAllThree);
}

// A copy held up at its first renewal, so long that another copy breaks its lock and saves, and
// a third takes the lock after it: continued, the held-up copy must neither make that lock its
// own again nor put its old merge over what was saved.
TEST_F(HeldUpHolder, HeldUpAtItsRenewalTakesNoLockBackFromTheCopiesAfterIt) {
    std::optional<RecordsLock> third;
    bool otherSaved = false;
    int pauses = 0;
    table.setLockWait([&](int ms) {
        if (ms == 0 && ++pauses == 1) {
            otherSaved = otherSaves();
            third.emplace(table.lockPath().toStdString(), dir.path().toStdString(), timing,
                          RecordsLock::Wait{});
            EXPECT_EQ(third->take(), RecordsLock::Result::Held);
        }
        if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    });
    table.Load_Best_Table();

    EXPECT_TRUE(table.Add_Record(900, dialog.asker()).saved);
    EXPECT_TRUE(otherSaved);
    EXPECT_EQ(fileBytes(), kAllThree);
}

// A replace the file server refused for a moment is tried again within the same game end.
TEST_F(HeldUpHolder, AReplaceRefusedForAMomentIsTriedAgainAtTheSameGameEnd) {
    int pauses = 0;
    const QString table_ = QString::fromStdString(path());
    table.setLockWait([&](int ms) {
        if (ms == 0 && ++pauses == 2) {
            // Right before the replace something stands in the table's way...
            ASSERT_TRUE(QFile::rename(table_, table_ + ".aside"));
            ASSERT_TRUE(QDir().mkdir(table_));
        } else if (ms > 0 && QFileInfo(table_).isDir()) {
            // ...and is gone by the next try.
            ASSERT_TRUE(QDir().rmdir(table_));
            ASSERT_TRUE(QFile::rename(table_ + ".aside", table_));
        }
    });
    table.Load_Best_Table();
    EXPECT_TRUE(table.Add_Record(900, dialog.asker()).saved);
    EXPECT_TRUE(table.pending().empty());
    EXPECT_EQ(fileBytes(), "UnNamed\r\n 900 \r\ne1\r\n 700 \r\n");
}

// --- Results that could not be stored ---------------------------------------------------------

class PendingResults : public RecordsFixture {
  protected:
    // Another copy, alive on another computer, holding the lock for longer than any wait.
    void lockElsewhere() { placeLock(table.lockPath().toStdString(), "another computer", 1); }
    void unlockElsewhere() { QDir(table.lockPath()).removeRecursively(); }
    void SetUp() override {
        table.setLockTiming({.staleMs = 60000, .waitMs = 300, .ownerReadMs = 50});
    }
};

TEST_F(PendingResults, StayListedAndMarkedUntilALaterStartStoresThem) {
    writeTable({700, 300});
    table.Load_Best_Table();
    lockElsewhere();
    const auto outcome = table.Add_Record(500, dialog.asker());
    EXPECT_TRUE(outcome.entered);
    EXPECT_EQ(outcome.place, 2);
    EXPECT_FALSE(outcome.saved);
    ASSERT_EQ(table.size(), 3);
    EXPECT_TRUE(table.entries()[1].pending);
    EXPECT_EQ(fileBytes(), "e1\r\n 700 \r\ne2\r\n 300 \r\n");

    // Still busy at the next start: still pending, and listed once.
    table.Clear_Best_Table();
    table.Load_Best_Table();
    EXPECT_EQ(table.colNames(), (std::vector<std::string>{"e1", "UnNamed", "e2"}));
    EXPECT_EQ(table.pending().size(), 1u);

    unlockElsewhere();
    table.Clear_Best_Table();
    table.Load_Best_Table();
    EXPECT_TRUE(table.pending().empty());
    EXPECT_FALSE(table.entries()[1].pending);
    EXPECT_EQ(fileBytes(), "e1\r\n 700 \r\nUnNamed\r\n 500 \r\ne2\r\n 300 \r\n");
}

TEST_F(PendingResults, GoInWithTheNextGamesResult) {
    writeTable({700});
    table.Load_Best_Table();
    lockElsewhere();
    EXPECT_FALSE(table.Add_Record(500, dialog.asker()).saved);
    unlockElsewhere();
    dialog.answer = QStringLiteral("Next");
    EXPECT_TRUE(table.Add_Record(600, dialog.asker()).saved);
    EXPECT_EQ(fileBytes(), "e1\r\n 700 \r\nNext\r\n 600 \r\nUnNamed\r\n 500 \r\n");
}

// A save that looked failed may have landed all the same (an error reported after the server
// had renamed the file): the result is then recognised in the file, not entered twice. Two
// entries of that very name and score were there before it.
TEST_F(PendingResults, AreNotEnteredTwiceWhenASaveThatLookedFailedHadLanded) {
    const std::string twoAlike = "UnNamed\r\n 500 \r\nUnNamed\r\n 500 \r\n";
    writeFile(twoAlike);
    table.Load_Best_Table();
    int pauses = 0;
    // Right before the replace the table turns into a folder: the replace fails.
    table.setLockWait([&](int ms) {
        if (ms == 0 && ++pauses == 2) {
            ASSERT_TRUE(QFile::remove(QString::fromStdString(path())));
            ASSERT_TRUE(QDir().mkdir(QString::fromStdString(path())));
        }
    });
    EXPECT_FALSE(table.Add_Record(500, dialog.asker()).saved);
    ASSERT_EQ(table.pending().size(), 1u);

    // The file as the save would have left it, had it landed.
    ASSERT_TRUE(QDir().rmdir(QString::fromStdString(path())));
    writeFile(twoAlike + "UnNamed\r\n 500 \r\n");
    table.setLockWait({});
    table.Clear_Best_Table();
    table.Load_Best_Table();
    EXPECT_TRUE(table.pending().empty());
    EXPECT_EQ(table.size(), 3);

    // Had it not landed, it goes in.
    lockElsewhere();
    EXPECT_FALSE(table.Add_Record(500, dialog.asker()).saved);
    unlockElsewhere();
    writeFile(twoAlike + "UnNamed\r\n 500 \r\n");
    table.Clear_Best_Table();
    table.Load_Best_Table();
    EXPECT_EQ(table.size(), 4);
    EXPECT_TRUE(table.pending().empty());
}

}  // namespace
}  // namespace zelmora
