// The records lock between copies: who may break it and when, and what a holder whose lock was
// broken does; results that could not be stored.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <thread>

#include "RecordsFixture.h"
#include "platform/SharedFile.h"
#include "support/RecordsColumns.h"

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
    bool renewed;         // the holder is at work, not stopped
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
    // A stopped holder's beat stands still: its thread is stopped with it.
    RecordsLock::Timing holding = timing;
    if (!c.renewed) holding.beatMs = 60000;
    RecordsLock holder(lockOf(dir), dir.path().toStdString(), holding, {});
    ASSERT_EQ(holder.take(), RecordsLock::Result::Held);
    // The holder's process lives on another computer: no process check can tell.
    std::atomic<bool> done{false};
    std::thread work([&] {
        while (!done) {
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
    RecordsLock::Timing stopped = timing;
    stopped.beatMs = 60000;
    RecordsLock first(lockOf(dir), dir.path().toStdString(), stopped, {});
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

// --- The holder's beat ------------------------------------------------------------------------

// The records locks' beat threads running in this process.
size_t threadCount() {
    size_t found = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        if (std::string name;
            std::getline(std::ifstream(task.path() / "comm"), name) && name == "records-beat")
            ++found;
    return found;
}

std::string fileOrGone(const std::string& path) {
    return readWholeFile(path).value_or("<gone>");
}

// The token the owner file names.
std::string tokenIn(const std::string& lock) {
    const std::string owner = fileOrGone(lock + "/owner");
    const size_t at = owner.find("token=");
    return at == std::string::npos ? "" : owner.substr(at + 6, owner.find('\n', at) - at - 6);
}

// Polls `done` until it holds or `limit` has passed.
bool within(std::chrono::milliseconds limit, const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// A copy stopped while it holds the lock (its beat thread stopped with it) keeps its lock for
// the whole stale time of a waiter with the game's own timing, and loses it after that.
TEST(RecordsLock, AStoppedHolderKeepsItsLockForTheDefaultStaleTimeAndThenLosesIt) {
    QTemporaryDir dir;
    int taken[2];
    ASSERT_EQ(pipe(taken), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        RecordsLock lock(lockOf(dir), dir.path().toStdString(), {}, {});
        const char result = static_cast<char>(lock.take());
        static_cast<void>(write(taken[1], &result, 1));
        for (;;) pause();
    }
    char result = -1;
    ASSERT_EQ(read(taken[0], &result, 1), 1);
    ASSERT_EQ(result, static_cast<char>(RecordsLock::Result::Held));
    ASSERT_EQ(kill(holder, SIGSTOP), 0);

    RecordsLock waiter(lockOf(dir), dir.path().toStdString(), {}, {});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(waiter.take(start + 14s), RecordsLock::Result::Held);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 5s) << "broken before the stale time";
    kill(holder, SIGKILL);
    waitForChild(holder);
    close(taken[0]);
    close(taken[1]);
}

// A holder whose every request is stuck (here: it makes none) shows itself alive through its
// own thread: a waiter with the game's own timing never breaks its lock.
TEST(RecordsLock, ALivingHolderThatRenewsNothingItselfKeepsItsLockAgainstADefaultWaiter) {
    QTemporaryDir dir;
    RecordsLock holder(lockOf(dir), dir.path().toStdString(), {}, {});
    ASSERT_EQ(holder.take(), RecordsLock::Result::Held);
    RecordsLock waiter(lockOf(dir), dir.path().toStdString(), {}, {});
    EXPECT_EQ(waiter.take(RecordsLock::Clock::now() + 9s), RecordsLock::Result::Busy);
    EXPECT_FALSE(waiter.foreign());
    EXPECT_TRUE(holder.stillOurs());
}

// The beat is written by a thread of the holder's own from the take to the release, which
// never paints (only the thread that took the lock may), and nothing of it is left after the
// release, even when the lock's name comes to name this holder again.
TEST(RecordsLock, TheBeatIsRenewedByAThreadOfTheHoldersOwnFromTheTakeUntilTheRelease) {
    QTemporaryDir dir;
    const std::string lock = lockOf(dir);
    const size_t before = threadCount();
    const auto taker = std::this_thread::get_id();
    std::atomic<bool> paintedElsewhere{false};
    RecordsLock holder(lock, dir.path().toStdString(), {.staleMs = 200, .ownerReadMs = 20},
                       [&](int) {
                           if (std::this_thread::get_id() != taker) paintedElsewhere = true;
                       });
    ASSERT_EQ(holder.take(), RecordsLock::Result::Held);
    EXPECT_EQ(threadCount(), before + 1);
    const std::string owner = fileOrGone(holder.ownerPath());
    const std::string beat = lock + "/beat-" + tokenIn(lock);
    const std::string first = fileOrGone(beat);
    EXPECT_TRUE(within(3s, [&] { return fileOrGone(beat) != first; })) << "the beat stood still";
    holder.refresh();  // a renewal of its own besides
    holder.release();
    EXPECT_EQ(threadCount(), before) << "a thread outlived the release";
    EXPECT_FALSE(paintedElsewhere);

    // The same owner and beat at the lock's name again: no thread writes there any more.
    ASSERT_EQ(mkdir(lock.c_str(), 0777), 0);
    ASSERT_EQ(replaceFile(holder.ownerPath(), owner), ReplaceResult::Replaced);
    ASSERT_EQ(replaceFile(beat, first), ReplaceResult::Replaced);
    std::this_thread::sleep_for(500ms);  // ten beats
    EXPECT_EQ(fileOrGone(beat), first);
}

// With the game's own timing the beat changes several times within the stale time, so that a
// waiter that looks twice a second sees the holder at work long before it could take its lock
// for abandoned, even when a renewal reaches the file server late.
TEST(RecordsLock, WithTheGamesOwnTimingTheBeatChangesTwiceWithinTwoThirdsOfTheStaleTime) {
    QTemporaryDir dir;
    const std::string lock = lockOf(dir);
    RecordsLock holder(lock, dir.path().toStdString(), {}, {});
    ASSERT_EQ(holder.take(), RecordsLock::Result::Held);
    const std::string beat = lock + "/beat-" + tokenIn(lock);
    std::string last = fileOrGone(beat);
    int changes = 0;
    within(std::chrono::milliseconds(RecordsLock::Timing{}.staleMs * 2 / 3), [&] {
        const std::string now = fileOrGone(beat);
        if (now != last) ++changes;
        last = now;
        return changes >= 2;
    });
    EXPECT_GE(changes, 2);
}

enum class Loss { BeatRemoved, OwnerReplaced, LockBrokenAndTakenByAnother };

struct LossCase {
    const char* what;
    Loss loss;
};

class HolderThatLostItsLock : public ::testing::TestWithParam<LossCase> {};

// The thread stops once the lock is no longer its holder's, and never makes the lock name the
// holder again: it only writes a beat file that is still there.
TEST_P(HolderThatLostItsLock, StopsItsBeatAndNeverWritesItAnew) {
    QTemporaryDir dir;
    const std::string lock = lockOf(dir);
    const RecordsLock::Timing timing{.staleMs = 200, .waitMs = 3000, .ownerReadMs = 20};
    const size_t before = threadCount();
    RecordsLock holder(lock, dir.path().toStdString(), timing, {});
    ASSERT_EQ(holder.take(), RecordsLock::Result::Held);
    const std::string beat = lock + "/beat-" + tokenIn(lock);
    std::optional<RecordsLock> next;
    switch (GetParam().loss) {
        case Loss::BeatRemoved:
            ASSERT_EQ(unlink(beat.c_str()), 0);
            break;
        case Loss::OwnerReplaced:
            ASSERT_EQ(replaceFile(holder.ownerPath(),
                                  "host=h\nmachine=m\npid=1\ntoken=" + std::string(32, 'a') + "\n"),
                      ReplaceResult::Replaced);
            break;
        case Loss::LockBrokenAndTakenByAnother:
            ASSERT_TRUE(QDir(QString::fromStdString(lock)).removeRecursively());
            next.emplace(lock, dir.path().toStdString(), timing, RecordsLock::Wait{});
            ASSERT_EQ(next->take(), RecordsLock::Result::Held);
            break;
    }
    const size_t others = next ? 1 : 0;
    EXPECT_TRUE(within(3s, [&] { return threadCount() == before + others; }))
        << "the beat thread went on";
    const std::string last = fileOrGone(beat);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(fileOrGone(beat), last);
    // Gone for good; only a beat whose lock went to another owner may stay behind.
    EXPECT_EQ(last == "<gone>", GetParam().loss != Loss::OwnerReplaced) << last;
    EXPECT_EQ(holder.stillOurs(), GetParam().loss == Loss::BeatRemoved);
    EXPECT_TRUE(!next || next->stillOurs());
}

INSTANTIATE_TEST_SUITE_P(RecordsLock, HolderThatLostItsLock,
                         ::testing::Values(LossCase{"BeatRemoved", Loss::BeatRemoved},
                                           LossCase{"OwnerReplaced", Loss::OwnerReplaced},
                                           LossCase{"LockBrokenAndTakenByAnother",
                                                    Loss::LockBrokenAndTakenByAnother}),
                         [](const auto& info) { return std::string(info.param.what); });

// --- Between a waiter's steps -----------------------------------------------------------------

// A waiter with something done by another copy at one point of its take().
class InterruptedLock : public RecordsLock {
  public:
    InterruptedLock(const std::string& path, const std::string& folder, const Timing& timing,
                    Step at, std::function<void()> meanwhile)
        : RecordsLock(path, folder, timing, {}), at_(at), meanwhile_(std::move(meanwhile)) {}
    using RecordsLock::Step;

  private:
    void reached(Step step) override {
        if (step != at_ || !meanwhile_) return;
        auto once = std::move(meanwhile_);
        meanwhile_ = nullptr;
        once();
    }
    Step at_;
    std::function<void()> meanwhile_;
};

// Between a waiter's decision that a lock is abandoned and its break, another waiter broke it
// and a third copy took it: the waiter looks once more under its guard and leaves that lock.
TEST(RecordsLock, ACopyThatTookTheLockWhileAWaiterDecidedToBreakItKeepsIt) {
    QTemporaryDir dir;
    const std::string lock = lockOf(dir);
    placeLock(lock, "another computer", 1);
    const RecordsLock::Timing timing{.staleMs = 300, .waitMs = 1500, .ownerReadMs = 20};
    std::optional<RecordsLock> third;
    InterruptedLock waiter(
        lock, dir.path().toStdString(), timing, InterruptedLock::Step::BreakDecided, [&] {
            ASSERT_TRUE(QDir(QString::fromStdString(lock)).removeRecursively());
            third.emplace(lock, dir.path().toStdString(), timing, RecordsLock::Wait{});
            ASSERT_EQ(third->take(), RecordsLock::Result::Held);
        });
    EXPECT_EQ(waiter.take(), RecordsLock::Result::Busy);
    ASSERT_TRUE(third);
    EXPECT_TRUE(third->stillOurs());
}

// Where a folder is made but not exclusively (two copies both "make" it), the second finds
// the first one's owner already there: the lock is the first one's, its owner left as it is.
TEST(RecordsLock, AnOwnerAlreadyInTheFolderJustMadeKeepsTheLockItsCopys) {
    QTemporaryDir dir;
    const std::string lock = lockOf(dir);
    const std::string theirs =
        "host=h\nmachine=another computer\npid=1\ntoken=" + std::string(32, 'b') + "\n";
    InterruptedLock waiter(
        lock, dir.path().toStdString(), {.staleMs = 60000, .waitMs = 500},
        InterruptedLock::Step::FolderMade,
        [&] { ASSERT_EQ(replaceFile(lock + "/owner", theirs), ReplaceResult::Replaced); });
    EXPECT_EQ(waiter.take(), RecordsLock::Result::Busy);
    EXPECT_EQ(fileOrGone(lock + "/owner"), theirs);
}

// A lock folder just made stands without its owner until its holder writes it, one request
// later on a share: a waiter that finds it so leaves it for a while, and the holder's lock holds.
TEST(RecordsLock, AFolderJustMadeIsLeftToItsHolderWhileItWritesItsOwner) {
    QTemporaryDir dir;
    const std::string lock = lockOf(dir);
    std::optional<RecordsLock::Result> waited;
    InterruptedLock holder(lock, dir.path().toStdString(), {.staleMs = 60000, .waitMs = 500},
                           InterruptedLock::Step::FolderMade, [&] {
                               RecordsLock waiter(
                                   lock, dir.path().toStdString(),
                                   {.staleMs = 60000, .waitMs = 300, .ownerReadMs = 20}, {});
                               waited = waiter.take();
                           });
    EXPECT_EQ(holder.take(), RecordsLock::Result::Held);
    EXPECT_EQ(waited, RecordsLock::Result::Busy);
    EXPECT_TRUE(holder.stillOurs());
}

// --- What stands at the lock's name -----------------------------------------------------------

// Everything under a folder: each entry's kind and bytes, or where a link leads.
std::map<std::string, std::string> snapshot(const std::string& folder) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> found;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::end(it); ++it) {
        const std::string name = fs::relative(it->path(), folder).string();
        if (it->is_symlink())
            found[name] = "link to " + fs::read_symlink(it->path()).string();
        else if (it->is_directory())
            found[name] = "folder";
        else
            found[name] = fileOrGone(it->path().string());
    }
    return found;
}

void makeFile(const std::string& path, const std::string& bytes) {
    ASSERT_EQ(replaceFile(path, bytes), ReplaceResult::Replaced);
}

const std::string kBeatName = "beat-" + std::string(32, 'c');
const std::string kOwner =
    "host=elsewhere\nmachine=another computer\npid=1\ntoken=" + std::string(32, 'c') + "\n";

// The game's own abandoned lock, as a copy killed on another computer left it.
void gameLock(const std::string& lock) {
    ASSERT_EQ(mkdir(lock.c_str(), 0777), 0);
    makeFile(lock + "/owner", kOwner);
    makeFile(lock + "/" + kBeatName, "0000000007\n");
}

struct NameCase {
    const char* what;
    std::function<void(const std::string& lock, const std::string& folder)> place;
    bool broken;  // the game's: broken once it stood still for the stale time
    // Within the stale time only an empty folder goes, found without its owner for a while.
    int staleMs = 300;
};

class AtTheLocksName : public ::testing::TestWithParam<NameCase> {};

// Only a lock folder holding nothing but the game's own files is ever removed; anything else
// is awaited as a busy lock, left byte for byte, and reported as not the game's.
TEST_P(AtTheLocksName, OnlyWhatTheGameMadeIsBroken) {
    const NameCase& c = GetParam();
    QTemporaryDir dir;
    const std::string lock = lockOf(dir);
    c.place(lock, dir.path().toStdString());
    const auto before = snapshot(dir.path().toStdString());
    RecordsLock waiter(lock, dir.path().toStdString(),
                       {.staleMs = c.staleMs, .waitMs = 2500, .ownerReadMs = 20}, {});
    const auto taken = waiter.take();
    if (c.broken) {
        EXPECT_EQ(taken, RecordsLock::Result::Held);
        EXPECT_FALSE(waiter.foreign());
        waiter.release();
        EXPECT_EQ(snapshot(dir.path().toStdString()), (std::map<std::string, std::string>{}));
    } else {
        EXPECT_EQ(taken, RecordsLock::Result::Busy);
        EXPECT_TRUE(waiter.foreign());
        EXPECT_EQ(snapshot(dir.path().toStdString()), before);
    }
}

const NameCase kNameCases[] = {
    {"TheGamesAbandonedLock", [](const std::string& lock, const std::string&) { gameLock(lock); },
     true},
    {"TheGamesLockWithoutItsBeat",
     [](const std::string& lock, const std::string&) {
         gameLock(lock);
         ASSERT_EQ(unlink((lock + "/" + kBeatName).c_str()), 0);
     },
     true},
    {"TheGamesLockWhoseOwnerWasNeverWritten",
     [](const std::string& lock, const std::string&) {
         ASSERT_EQ(mkdir(lock.c_str(), 0777), 0);
         makeFile(lock + "/owner", "");
     },
     true},
    {"AnEmptyFolder",
     [](const std::string& lock, const std::string&) { ASSERT_EQ(mkdir(lock.c_str(), 0777), 0); },
     true},
    {"AnEmptyFolderWithinTheStaleTime",
     [](const std::string& lock, const std::string&) { ASSERT_EQ(mkdir(lock.c_str(), 0777), 0); },
     true, 60000},
    {"AGuardLeftEmptyByACopyThatDied",
     [](const std::string& lock, const std::string&) {
         gameLock(lock);
         ASSERT_EQ(mkdir((lock + ".break").c_str(), 0777), 0);
     },
     true},
    {"APlayersFolderWithTwoFiles",
     [](const std::string& lock, const std::string&) {
         ASSERT_EQ(mkdir(lock.c_str(), 0777), 0);
         makeFile(lock + "/notes.txt", "mine\n");
         makeFile(lock + "/photo.jpg", "JFIF");
     },
     false},
    {"APlayersFolderWithTwoFilesWithinTheStaleTime",
     [](const std::string& lock, const std::string&) {
         ASSERT_EQ(mkdir(lock.c_str(), 0777), 0);
         makeFile(lock + "/notes.txt", "mine\n");
         makeFile(lock + "/photo.jpg", "JFIF");
     },
     false, 60000},
    {"APlayersFile", [](const std::string& lock, const std::string&) { makeFile(lock, kOwner); },
     false},
    {"ALinkToAFolderHoldingALockOfTheGame",
     [](const std::string& lock, const std::string& folder) {
         gameLock(folder + "/elsewhere");
         ASSERT_EQ(symlink((folder + "/elsewhere").c_str(), lock.c_str()), 0);
     },
     false},
    {"TheGamesLockWithAPlayersFileInIt",
     [](const std::string& lock, const std::string&) {
         gameLock(lock);
         makeFile(lock + "/diary.txt", "mine\n");
     },
     false},
    {"AnOwnerNotOfTheGamesShape",
     [](const std::string& lock, const std::string&) {
         ASSERT_EQ(mkdir(lock.c_str(), 0777), 0);
         makeFile(lock + "/owner", "host=mine\nthe rest of my notes\n");
     },
     false},
    {"AnOwnerThatIsALink",
     [](const std::string& lock, const std::string& folder) {
         makeFile(folder + "/kept", kOwner);
         ASSERT_EQ(mkdir(lock.c_str(), 0777), 0);
         ASSERT_EQ(symlink((folder + "/kept").c_str(), (lock + "/owner").c_str()), 0);
     },
     false},
    {"ABeatThatIsAFolder",
     [](const std::string& lock, const std::string&) {
         ASSERT_EQ(mkdir(lock.c_str(), 0777), 0);
         makeFile(lock + "/owner", kOwner);
         ASSERT_EQ(mkdir((lock + "/" + kBeatName).c_str(), 0777), 0);
         makeFile(lock + "/" + kBeatName + "/inside", "mine\n");
     },
     false},
    {"TheGamesLockWithAPlayersFileNamedLikeABeat",
     [](const std::string& lock, const std::string&) {
         gameLock(lock);
         makeFile(lock + "/beat-2024", "mine\n");  // a name of the beat's shape but for its length
     },
     false},
    {"AnOwnerWithNothingButAHostLine",
     [](const std::string& lock, const std::string&) {
         ASSERT_EQ(mkdir(lock.c_str(), 0777), 0);
         makeFile(lock + "/owner", "host=mine\n");
     },
     false},
    {"APlayersFolderAtTheBreakGuardsName",
     [](const std::string& lock, const std::string&) {
         gameLock(lock);
         ASSERT_EQ(mkdir((lock + ".break").c_str(), 0777), 0);
         makeFile(lock + ".break/notes.txt", "mine\n");
         makeFile(lock + ".break/photo.jpg", "JFIF");
     },
     false},
    {"APlayersFileAtTheBreakGuardsName",
     [](const std::string& lock, const std::string&) {
         gameLock(lock);
         makeFile(lock + ".break", "mine\n");
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(RecordsLock, AtTheLocksName, ::testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.what); });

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

    // This copy is held up as a stopped process is: its beat thread stands still too.
    const RecordsLock::Timing timing{
        .staleMs = 200, .waitMs = 5000, .ownerReadMs = 20, .beatMs = 60000};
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
    EXPECT_EQ(namesOf(table), (std::vector<std::string>{"e1", "UnNamed", "e2"}));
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

// Something not the game's at the lock's name keeps the save waiting: the table says so, so that
// the player is told, and leaves it as it is; once it is gone the result is stored.
TEST_F(PendingResults, ASaveBesideSomethingNotTheGamesAtTheLocksNameSaysSoAndLeavesIt) {
    writeTable({700});
    table.setLockTiming({.staleMs = 60000, .waitMs = 1500, .ownerReadMs = 50});
    table.Load_Best_Table();
    const std::string lock = table.lockPath().toStdString();
    for (const bool folder : {false, true}) {
        const std::string mine = folder ? lock + "/notes.txt" : lock;
        if (folder) {
            ASSERT_EQ(mkdir(lock.c_str(), 0777), 0);
        }
        makeFile(mine, "mine\n");
        EXPECT_FALSE(table.Add_Record(500, dialog.asker()).saved) << folder;
        EXPECT_TRUE(table.lockNameTaken()) << folder;
        EXPECT_EQ(fileOrGone(mine), "mine\n") << folder;
        ASSERT_TRUE(QFile::remove(QString::fromStdString(mine)));
        if (folder) {
            ASSERT_EQ(rmdir(lock.c_str()), 0);
        }
    }
    EXPECT_TRUE(table.Add_Record(600, dialog.asker()).saved);
    EXPECT_FALSE(table.lockNameTaken());
    EXPECT_EQ(fileBytes(),
              "e1\r\n 700 \r\nUnNamed\r\n 600 \r\n"
              "UnNamed\r\n 500 \r\nUnNamed\r\n 500 \r\n");
}

}  // namespace
}  // namespace zelmora
