// Results the records file does not hold yet: kept in the player's own store until a read of the
// file shows them, whatever happens to this process; and the file lock that keeps copies which
// rewrite the table in place from overtaking copies that replace it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <thread>

#include "RecordsFixture.h"
#include "platform/SharedFile.h"
#include "support/CaseName.h"

namespace zelmora {
namespace {

using namespace std::chrono_literals;

RecordsLock::Timing shortWait() {
    RecordsLock::Timing timing;
    timing.waitMs = 300;
    return timing;
}

// What keeps a game end from storing its result, and how it goes away again.
struct Obstacle {
    const char* what;
    std::function<void(const std::string& table)> put;
    std::function<void(const std::string& table)> remove;
};

// Another copy holds the lock for the whole wait.
struct HeldLock {
    std::unique_ptr<RecordsLock> lock;
};
HeldLock heldLock;

const Obstacle kObstacles[] = {
    {"a folder at the table's name",
     [](const std::string& table) {
         ASSERT_TRUE(QFile::remove(QString::fromStdString(table)));
         ASSERT_EQ(mkdir(table.c_str(), 0755), 0);
     },
     [](const std::string& table) {
         ASSERT_EQ(rmdir(table.c_str()), 0);
         ASSERT_TRUE(writeTextLines(table, {"Best", " 900 ", "Low", " 10 "}));
     }},
    {"another copy holding the lock",
     [](const std::string& table) {
         heldLock.lock = std::make_unique<RecordsLock>(table + ".lock", folderOf(table),
                                                       RecordsLock::Timing{}, nullptr);
         ASSERT_EQ(heldLock.lock->take(), RecordsLock::Result::Held);
     },
     [](const std::string&) { heldLock.lock.reset(); }},
};

class PlayersStore : public RecordsFixture {
  protected:
    // Another copy takes the lock and holds it for longer than this copy's game end waits.
    void anotherCopyHoldsTheLock() {
        other = std::make_unique<RecordsLock>(path() + ".lock", dir.path().toStdString(),
                                              RecordsLock::Timing{}, nullptr);
        ASSERT_EQ(other->take(), RecordsLock::Result::Held);
        table.setLockTiming(shortWait());
    }
    std::unique_ptr<RecordsLock> other;
};

class UnstoredResult : public RecordsFixture, public ::testing::WithParamInterface<Obstacle> {
  protected:
    UnstoredResult() {
        table.setLockTiming(shortWait());
        writeTextLines(path(), {"Best", " 900 ", "Low", " 10 "});
    }
    // The next start of the game, as a new process: a table of its own over the same store.
    std::unique_ptr<RecordsTable> nextStart() {
        auto next = std::make_unique<RecordsTable>(dir.path(), clock);
        next->setPendingStore(PendingStore(stateDir.path().toStdString()));
        next->setLockTiming(shortWait());
        return next;
    }
};

TEST_P(UnstoredResult, OutlivesTheProcessAndEntersTheFileAtTheNextStart) {
    table.Load_Best_Table();
    GetParam().put(path());
    const auto outcome = table.Add_Record(500, dialog.asker());
    EXPECT_FALSE(outcome.saved);
    EXPECT_TRUE(table.pendingKept());
    EXPECT_EQ(storedResults().size(), 1);

    // The player answers «Нет»: the process ends with the result unstored.
    GetParam().remove(path());
    auto next = nextStart();
    next->Load_Best_Table();
    EXPECT_EQ(fileBytes(), "Best\r\n 900 \r\nUnNamed\r\n 500 \r\nLow\r\n 10 \r\n");
    EXPECT_TRUE(next->pending().empty());
    EXPECT_TRUE(storedResults().isEmpty()) << "a stored result leaves the player's store";

    // And it is never entered twice.
    nextStart()->Load_Best_Table();
    EXPECT_EQ(fileBytes(), "Best\r\n 900 \r\nUnNamed\r\n 500 \r\nLow\r\n 10 \r\n");
}

INSTANTIATE_TEST_SUITE_P(RecordsTable, UnstoredResult, ::testing::ValuesIn(kObstacles),
                         [](const auto& info) { return caseName(info); });

TEST_F(PlayersStore, TheResultIsInThePlayersStoreWhileTheGameEndStillWaitsForTheLock) {
    writeTextLines(path(), {"Best", " 900 "});
    table.Load_Best_Table();
    anotherCopyHoldsTheLock();
    int storedWhileWaiting = -1;
    table.setLockWait([&](int ms) {
        if (storedWhileWaiting < 0) storedWhileWaiting = static_cast<int>(storedResults().size());
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    });
    static_cast<void>(table.Add_Record(500, dialog.asker()));
    // A kill at any moment of the wait leaves the result for the next start.
    EXPECT_EQ(storedWhileWaiting, 1);
}

TEST_F(PlayersStore, TwoCopiesOfThePlayerStartingAtOnceEnterAStoredResultOnce) {
    writeTextLines(path(), {"Best", " 900 "});
    table.Load_Best_Table();
    anotherCopyHoldsTheLock();
    ASSERT_FALSE(table.Add_Record(500, dialog.asker()).saved);
    other->release();

    std::vector<std::unique_ptr<RecordsTable>> copies;
    for (int i = 0; i < 2; ++i) {
        copies.push_back(std::make_unique<RecordsTable>(dir.path(), clock));
        copies.back()->setPendingStore(PendingStore(stateDir.path().toStdString()));
    }
    std::thread first([&] { copies[0]->Load_Best_Table(); });
    copies[1]->Load_Best_Table();
    first.join();
    EXPECT_EQ(fileBytes(), "Best\r\n 900 \r\nUnNamed\r\n 500 \r\n");
    EXPECT_TRUE(storedResults().isEmpty());
}

// The count of equal entries that tells a stored result is taken from the table read for the
// write: an equal entry another copy stores while the dialog is open is not this result.
TEST_F(PlayersStore, AnEqualResultStoredByAnotherCopyDuringTheDialogDoesNotStandForThisOne) {
    writeTextLines(path(), {"Ann", " 500 "});
    table.Load_Best_Table();
    const auto outcome = table.Add_Record(500, [&]() -> std::optional<QString> {
        RecordsTable otherCopy(dir.path(), clock);
        otherCopy.setPendingStore(
            PendingStore(QDir(stateDir.path()).filePath("other").toStdString()));
        static_cast<void>(otherCopy.Add_Record(500, [] { return QStringLiteral("Ann"); }));
        return QStringLiteral("Ann");
    });
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(fileBytes(), "Ann\r\n 500 \r\nAnn\r\n 500 \r\nAnn\r\n 500 \r\n");
}

TEST_F(PlayersStore, TheStoreKeepsEachResultForItsOwnTableAndIgnoresWhatItCannotRead) {
    const PendingStore store(stateDir.path().toStdString());
    PendingResult odd;
    odd.name = std::string("\xC2\xE0\xF1\xFF\r\n=x", 7);  // any bytes survive
    odd.score = -2147483647 - 1;
    PendingResult elsewhere;
    elsewhere.name = "Other";
    elsewhere.score = 7;
    ASSERT_TRUE(store.keep("/a/ZelmoraFathers.txt", odd));
    ASSERT_TRUE(store.keep("/b/ZelmoraFathers.txt", elsewhere));
    for (const char* junk : {"result-junk.txt", "result-empty.txt"}) {
        QFile file(QDir(stateDir.path()).filePath(junk));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        if (QString(junk).contains("junk")) file.write("zelmora pending result\nscore=x\n");
    }

    const auto loaded = store.load("/a/ZelmoraFathers.txt");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].name, odd.name);
    EXPECT_EQ(loaded[0].score, odd.score);
    EXPECT_EQ(loaded[0].before, -1);
    store.forget(loaded[0]);
    EXPECT_TRUE(store.load("/a/ZelmoraFathers.txt").empty());
    EXPECT_EQ(store.load("/b/ZelmoraFathers.txt").size(), 1u);
}

TEST_F(PlayersStore, AStoreThatCannotBeWrittenKeepsTheResultInMemoryAndSaysSo) {
    const std::string blocked = QDir(stateDir.path()).filePath("file").toStdString();
    ASSERT_TRUE(writeTextLines(blocked, {"a file where the folder would be"}));
    table.setPendingStore(PendingStore(blocked + "/zelmora-xii-velk"));
    writeTextLines(path(), {"Best", " 900 "});
    table.Load_Best_Table();
    anotherCopyHoldsTheLock();
    EXPECT_FALSE(table.Add_Record(500, dialog.asker()).saved);
    EXPECT_EQ(table.pending().size(), 1u);
    EXPECT_FALSE(table.pendingKept());
    other->release();
    // Still merged at this copy's next game end.
    EXPECT_TRUE(table.Add_Record(5, dialog.asker()).saved);
    EXPECT_EQ(fileBytes(), "Best\r\n 900 \r\nUnNamed\r\n 500 \r\nUnNamed\r\n 5 \r\n");
}

TEST_F(PlayersStore, ASaveKeepsTheSharedTablesModeWhateverThePlayersUmask) {
    writeTextLines(path(), {"Best", " 900 "});
    ASSERT_EQ(chmod(path().c_str(), 0664), 0);
    const mode_t before = umask(077);
    table.Load_Best_Table();
    const auto outcome = table.Add_Record(500, dialog.asker());
    umask(before);
    EXPECT_TRUE(outcome.saved);
    struct stat st {};
    ASSERT_EQ(stat(path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
}

// A kill between the replace and the store's update leaves the result both in the file and in
// the store: the store must already say how many equal entries the file held before it, so that
// the next start finds it stored instead of entering it a second time.
TEST_F(PlayersStore, AResultWhoseReplaceLandedRightBeforeAKillIsNotEnteredTwice) {
    writeTextLines(path(), {"UnNamed", " 500 "});
    table.Load_Best_Table();
    std::map<QString, QByteArray> atTheReplace;
    int pauses = 0;
    table.setLockWait([&](int ms) {
        // The second pause of a save comes right before its replace.
        if (ms != 0 || ++pauses != 2) return;
        for (const QString& name : storedResults()) {
            QFile file(QDir(stateDir.path()).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            atTheReplace[name] = file.readAll();
        }
    });
    ASSERT_TRUE(table.Add_Record(500, dialog.asker()).saved);
    ASSERT_EQ(atTheReplace.size(), 1u);
    // The store as the kill left it.
    for (const auto& [name, bytes] : atTheReplace) {
        QFile file(QDir(stateDir.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    RecordsTable next(dir.path(), clock);
    next.setPendingStore(PendingStore(stateDir.path().toStdString()));
    next.Load_Best_Table();
    EXPECT_EQ(fileBytes(), "UnNamed\r\n 500 \r\nUnNamed\r\n 500 \r\n");
    EXPECT_TRUE(storedResults().isEmpty());
}

// Only this player may look into or write the folders the store makes, whatever the umask.
TEST_F(PlayersStore, TheFoldersTheStoreMakesAreThePlayersAlone) {
    const std::string folder = QDir(stateDir.path()).filePath("state/zelmora").toStdString();
    const mode_t before = umask(0);
    PendingResult result;
    result.name = "Gamma";
    result.score = 500;
    const bool kept = PendingStore(folder).keep(path(), result);
    umask(before);
    ASSERT_TRUE(kept);
    for (const std::string& made : {folderOf(folder), folder}) {
        struct stat st {};
        ASSERT_EQ(stat(made.c_str(), &st), 0) << made;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
    }
}

// --- The lock between copies that replace the table and copies that rewrite it -------------------

TEST(RewriteLockTest, ARewriteExcludesEveryReplaceAndReplacesOnlyExcludeRewrites) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const auto now = [] { return std::chrono::steady_clock::now(); };
    using Kind = RewriteLock::Kind;
    using Result = RewriteLock::Result;
    RewriteLock replacing, alsoReplacing;
    ASSERT_EQ(replacing.take(folder, Kind::Replacing, now(), {}), Result::Held);
    EXPECT_EQ(alsoReplacing.take(folder, Kind::Replacing, now(), {}), Result::Held);

    RewriteLock rewriting;
    int waits = 0;
    EXPECT_EQ(rewriting.take(folder, Kind::Rewriting, now() + 100ms,
                             [&](int ms) {
                                 ++waits;
                                 std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                             }),
              Result::Busy);
    EXPECT_GT(waits, 0) << "the wait keeps the windows painting";

    // Taken as soon as the last replace lets go.
    std::thread done([&] {
        std::this_thread::sleep_for(200ms);
        replacing.release();
        alsoReplacing.release();
    });
    const Result taken = rewriting.take(folder, Kind::Rewriting, now() + 5s, {});
    done.join();
    ASSERT_EQ(taken, Result::Held);
    RewriteLock late;
    EXPECT_EQ(late.take(folder, Kind::Replacing, now(), {}), Result::Busy);
    EXPECT_EQ(late.take(folder, Kind::Rewriting, now(), {}), Result::Busy);
    rewriting.release();
    EXPECT_EQ(late.take(folder, Kind::Rewriting, now(), {}), Result::Held);

    EXPECT_EQ(RewriteLock().take(folder + "/missing", Kind::Replacing, now(), {}),
              Result::Unsupported);
}

TEST(SharedFolder, AnInPlaceRewriteOfAShorterTableLeavesNoTailOfTheLongerOne) {
    QTemporaryDir dir;
    const std::string table = QDir(dir.path()).filePath("ZelmoraFathers.txt").toStdString();
    ASSERT_TRUE(writeTextLines(table, {"Long name", " 123456 ", "Second", " 1 "}));
    ASSERT_TRUE(rewriteInPlace(table, "N\r\n 2 \r\n"));
    EXPECT_EQ(readWholeFile(table), "N\r\n 2 \r\n");
}

}  // namespace
}  // namespace zelmora
