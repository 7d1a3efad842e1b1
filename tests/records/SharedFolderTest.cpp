// The records and settings files in a folder that other users write too: what stands at their
// names, a disk that fills up, leftovers of copies that died.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "RecordsFixture.h"
#include "platform/SharedFile.h"
#include "settings/SettingsFile.h"

namespace zelmora {
namespace {

constexpr uid_t kCoUser = 65533;  // another player of the shared folder
constexpr uid_t kPlayer = 65534;  // a player without root's powers

// Runs `body` in a child process, as `uid` and with a file size limit where given (SIGXFSZ
// ignored, so that a write past the limit fails as on a full disk); its exit code.
int inChild(const std::function<int()>& body, std::optional<uid_t> uid = {},
            std::optional<rlim_t> fileLimit = {}) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (fileLimit) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{*fileLimit, *fileLimit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(98);
        }
        if (uid && (setgroups(0, nullptr) != 0 || setresgid(*uid, *uid, *uid) != 0 ||
                    setresuid(*uid, *uid, *uid) != 0))
            _exit(99);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The settings a window would give: the main window's place, no side window, music off.
class PlainWindows final : public SettingsView {
  public:
    WindowPlace mainWindowPlace() const override { return {2535, 1200}; }
    bool setMainWindowLeft(float) override { return true; }
    bool setMainWindowTop(float) override { return true; }
    bool sideWindowVisible(SideWindow) const override { return false; }
    bool setSideWindowVisible(SideWindow, bool) override { return true; }
    WindowPlace sideWindowPlace(SideWindow) const override { return {}; }
    bool setSideWindowLeft(SideWindow, float) override { return true; }
    bool setSideWindowTop(SideWindow, float) override { return true; }
    int musicState() const override { return 0; }
    bool setMusicState(int) override { return true; }
};

std::set<QString> entriesOf(const QString& folder) {
    const QStringList names = QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries |
                                                     QDir::Hidden | QDir::System);
    return {names.begin(), names.end()};
}

// What stands at the name of one of the game's files, and how to tell it is still as it was.
struct HostileEntry {
    const char* what;
    bool needsRoot;  // to give a link to another user
    std::function<void(const std::string& path, const std::string& victim)> make;
    std::function<bool(const std::string& path)> unchanged;
};

const std::string kVictimBytes = "the player's own file\r\n";

bool isFifo(const std::string& p) {
    struct stat st {};
    return lstat(p.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

bool isLinkTo(const std::string& p, const std::string& target) {
    struct stat st {};
    return lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode) &&
           QFileInfo(QString::fromStdString(p)).symLinkTarget() == QString::fromStdString(target);
}

constexpr off_t kHundredMegabytes = 100 << 20;

const HostileEntry kHostile[] = {
    {"AFifo", false, [](const auto& p, const auto&) { ASSERT_EQ(mkfifo(p.c_str(), 0666), 0); },
     isFifo},
    // A zero device of the test's own where it may make one: a fault that writes through the
    // link must not reach the system's.
    {"ALinkToAZeroDevice", false,
     [](const auto& p, const auto& victim) {
         std::string node =
             QFileInfo(QString::fromStdString(victim)).path().toStdString() + "/zero";
         if (mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 5)) != 0) node = "/dev/zero";
         ASSERT_EQ(symlink(node.c_str(), p.c_str()), 0);
     },
     [](const auto& p) {
         struct stat st {};
         return stat(p.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
     }},
    {"AFolder", false, [](const auto& p, const auto&) { ASSERT_EQ(mkdir(p.c_str(), 0777), 0); },
     [](const auto& p) { return QDir(QString::fromStdString(p)).isEmpty(); }},
    {"AHundredMegabyteFile", false,
     [](const auto& p, const auto&) {
         ASSERT_TRUE(writeTextLines(p, {"Big", " 1 "}));
         ASSERT_EQ(truncate(p.c_str(), kHundredMegabytes), 0);
     },
     [](const auto& p) {
         struct stat st {};
         std::string start(10, '\0');
         std::ifstream(p, std::ios::binary).read(start.data(), 10);
         return lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                st.st_size == kHundredMegabytes && start == "Big\r\n 1 \r\n";
     }},
    // The player's own link to a file whose size its server never reports right.
    {"AFileWhoseSizeNeverMatches", false,
     [](const auto& p, const auto&) { ASSERT_EQ(symlink("/proc/self/status", p.c_str()), 0); },
     [](const auto& p) { return isLinkTo(p, "/proc/self/status"); }},
    {"AnotherUsersLinkToThePlayersFile", true,
     [](const auto& p, const auto& victim) {
         ASSERT_EQ(symlink(victim.c_str(), p.c_str()), 0);
         ASSERT_EQ(lchown(p.c_str(), kCoUser, kCoUser), 0);
     },
     [](const auto& p) {
         struct stat st {};
         return lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && st.st_uid == kCoUser;
     }},
};

class HostileEntries : public ::testing::TestWithParam<HostileEntry> {
  protected:
    void SetUp() override {
        if (GetParam().needsRoot && geteuid() != 0)
            GTEST_SKIP() << "giving a link to another user needs root";
        victim = QDir(victimDir.path()).filePath("mine.txt").toStdString();
        ASSERT_TRUE(writeTextLines(victim, {"the player's own file"}));
    }
    void TearDown() override { EXPECT_EQ(readWholeFile(victim), kVictimBytes); }

    QTemporaryDir dir;
    QTemporaryDir victimDir;
    std::string victim;
    FakeClock clock{0, kRecordsDate};
};

TEST_P(HostileEntries, AtTheRecordsFileNameItIsUnreadableNeverReplacedAndTheResultStaysPending) {
    RecordsTable table(dir.path(), clock);
    const std::string path = table.filePath().toStdString();
    GetParam().make(path, victim);
    ScriptedDialog dialog;

    EXPECT_EQ(table.Load_Best_Table(), RecordsTable::LoadStatus::Unreadable);
    const auto outcome = table.Add_Record(500, dialog.asker());
    EXPECT_TRUE(outcome.entered);
    EXPECT_FALSE(outcome.saved);
    ASSERT_EQ(table.pending().size(), 1u);
    EXPECT_TRUE(table.entries().front().pending);

    EXPECT_TRUE(GetParam().unchanged(path));
    EXPECT_EQ(entriesOf(dir.path()), std::set<QString>{RecordsTable::kFileName});
}

TEST_P(HostileEntries, AtTheSettingsFileNameItIsUnreadableAndNeverReplaced) {
    PlainWindows windows;
    SettingsFile settings(dir.path(), windows);
    const std::string path = settings.filePath().toStdString();
    GetParam().make(path, victim);

    EXPECT_EQ(settings.Load_Settings(), SettingsFile::LoadStatus::Failed);
    EXPECT_FALSE(settings.Save_Settings());

    EXPECT_TRUE(GetParam().unchanged(path));
    EXPECT_EQ(entriesOf(dir.path()), std::set<QString>{SettingsFile::kFileName});
}

INSTANTIATE_TEST_SUITE_P(SharedFolder, HostileEntries, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.what); });

// A player's own link to a table elsewhere (a share, say) is the player's choice: the game reads
// and replaces the file it leads to, and its lock stands there too, so that copies reaching the
// table through other links exclude each other.
TEST(SharedFolder, APlayersOwnLinkLeadsReadsAndWritesToItsTargetAndKeepsTheLink) {
    QTemporaryDir program;
    // Another file system where there is one, so that the temporary file must stand beside the
    // target to be renamed over it; and a link relative to the folder it stands in.
    QTemporaryDir share(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/zelmora-XXXXXX")
                                                  : QString());
    ASSERT_TRUE(share.isValid());
    const QString target = QDir(share.path()).filePath("table.txt");
    ASSERT_TRUE(writeTextLines(target.toStdString(), {"Far", " 700 "}));
    const QString link = QDir(program.path()).filePath(RecordsTable::kFileName);
    const QString relative = QDir(program.path()).relativeFilePath(target);
    ASSERT_TRUE(relative.startsWith(QStringLiteral("..")));
    ASSERT_EQ(symlink(relative.toStdString().c_str(), link.toStdString().c_str()), 0);
    FakeClock clock{0, kRecordsDate};
    RecordsTable table(program.path(), clock);
    ScriptedDialog dialog;

    EXPECT_EQ(QFileInfo(table.lockPath()).absolutePath(), share.path())
        << table.lockPath().toStdString();
    EXPECT_EQ(table.Load_Best_Table(), RecordsTable::LoadStatus::Loaded);
    EXPECT_TRUE(table.Add_Record(900, dialog.asker()).saved);

    EXPECT_EQ(readWholeFile(target.toStdString()), "UnNamed\r\n 900 \r\nFar\r\n 700 \r\n");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(entriesOf(program.path()), std::set<QString>{RecordsTable::kFileName});
    EXPECT_EQ(entriesOf(share.path()), std::set<QString>{"table.txt"});
}

// A disk that fills up in the middle of a save, as a file size limit shows it without root: the
// old file stays byte for byte, no temporary file is left, and the save says it failed.
struct WriteLimitCase {
    const char* what;
    rlim_t limit;
};

class WriteLimit : public ::testing::TestWithParam<WriteLimitCase> {};

TEST_P(WriteLimit, ATableSaveThatCannotBeWrittenWholeLeavesTheOldTableAndKeepsTheResultPending) {
    QTemporaryDir dir;
    FakeClock clock{0, kRecordsDate};
    RecordsTable table(dir.path(), clock);
    std::vector<std::string> lines;
    for (int i = 0; i < 90; ++i) {
        lines.push_back("a name edited by hand to be rather long " + std::to_string(i));
        lines.push_back(" " + std::to_string(100000 - i) + " ");
    }
    const std::string path = table.filePath().toStdString();
    ASSERT_TRUE(writeTextLines(path, lines));
    const auto before = readWholeFile(path);
    ASSERT_GT(before->size(), 4096u);

    const int code = inChild(
        [&] {
            table.Load_Best_Table();
            ScriptedDialog dialog;
            const auto outcome = table.Add_Record(200000, dialog.asker());
            return (outcome.entered ? 1 : 0) | (outcome.saved ? 2 : 0) |
                   (table.pending().size() == 1 ? 4 : 0);
        },
        {}, GetParam().limit);
    EXPECT_EQ(code, 1 | 4) << "entered in memory, not saved, pending";
    EXPECT_EQ(readWholeFile(path), before);
    EXPECT_EQ(entriesOf(dir.path()), std::set<QString>{RecordsTable::kFileName});
}

TEST(SharedFolder, ASettingsSaveThatCannotBeWrittenWholeLeavesTheOldFile) {
    // Nothing of the new file fits, or its first two lines.
    for (const rlim_t limit : {rlim_t{0}, rlim_t{16}}) {
        QTemporaryDir dir;
        PlainWindows windows;
        SettingsFile settings(dir.path(), windows);
        const std::string path = settings.filePath().toStdString();
        ASSERT_TRUE(writeTextLines(
            path, {" 100 ", " 200 ", "True", " 1 ", " 2 ", "False", "False", " 1 "}));
        const auto before = readWholeFile(path);

        EXPECT_EQ(inChild([&] { return settings.Save_Settings() ? 1 : 0; }, {}, limit), 0) << limit;
        EXPECT_EQ(readWholeFile(path), before) << limit;
        EXPECT_EQ(entriesOf(dir.path()), std::set<QString>{SettingsFile::kFileName}) << limit;
    }
}

INSTANTIATE_TEST_SUITE_P(SharedFolder, WriteLimit,
                         ::testing::Values(WriteLimitCase{"NothingFits", 0},
                                           WriteLimitCase{"OnePageFits", 4096}),
                         [](const auto& info) { return std::string(info.param.what); });

// A store that cannot take the result's file (its disk full, here a file size limit) says so:
// the result lives in memory only, and the player must be told.
TEST(SharedFolder, AResultThatTheStoreCannotTakeIsReportedAsInMemoryOnly) {
    QTemporaryDir dir;
    QTemporaryDir state;
    FakeClock clock{0, kRecordsDate};
    RecordsTable table(dir.path(), clock);
    table.setPendingStore(PendingStore(state.path().toStdString()));
    ASSERT_TRUE(writeTextLines(table.filePath().toStdString(), {"Best", " 900 "}));
    const int code = inChild(
        [&] {
            table.Load_Best_Table();
            ScriptedDialog dialog;
            const bool saved = table.Add_Record(500, dialog.asker()).saved;
            return (saved ? 1 : 0) | (table.pending().size() == 1 ? 2 : 0) |
                   (table.pendingKept() ? 4 : 0);
        },
        {}, 0);
    EXPECT_EQ(code, 2) << "not saved, pending, and not kept";
    EXPECT_TRUE(QDir(state.path()).entryList(QDir::Files).isEmpty());
}

// An administrator's link at the table's name (to a table under /var/games, say) is followed
// for every player, as the player's own links are.
TEST(SharedFolder, RootsLinkAtTheTablesNameLeadsEveryPlayerToItsTarget) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to own a link and to become a player";
    QTemporaryDir program;
    QTemporaryDir games;
    QTemporaryDir state;
    for (const QTemporaryDir* d : {&program, &games, &state})
        ASSERT_EQ(chmod(d->path().toStdString().c_str(), 0777), 0);
    const std::string target = QDir(games.path()).filePath("records.txt").toStdString();
    ASSERT_TRUE(writeTextLines(target, {"Far", " 700 "}));
    ASSERT_EQ(chmod(target.c_str(), 0666), 0);
    const std::string link = QDir(program.path()).filePath(RecordsTable::kFileName).toStdString();
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    const int code = inChild(
        [&] {
            FakeClock clock{0, kRecordsDate};
            RecordsTable table(program.path(), clock);
            table.setPendingStore(PendingStore(state.path().toStdString()));
            ScriptedDialog dialog;
            const bool loaded = table.Load_Best_Table() == RecordsTable::LoadStatus::Loaded;
            const bool saved = table.Add_Record(900, dialog.asker()).saved;
            return (loaded ? 1 : 0) | (saved ? 2 : 0);
        },
        kPlayer);
    EXPECT_EQ(code, 1 | 2) << "loaded, saved";
    EXPECT_EQ(readWholeFile(target), "UnNamed\r\n 900 \r\nFar\r\n 700 \r\n");
}

// Another player's settings file that this player may not read (the folder open to both) is
// neither applied nor replaced: the player's copy never takes another user's file for its own.
TEST(SharedFolder, AnotherPlayersSettingsFileThatThisPlayerCannotReadIsLeftAsItIs) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become two unprivileged players";
    QTemporaryDir dir;
    ASSERT_EQ(chmod(dir.path().toStdString().c_str(), 0777), 0);
    const std::string path = QDir(dir.path()).filePath(SettingsFile::kFileName).toStdString();
    ASSERT_TRUE(writeTextLines(path, {" 100 ", " 200 ", "False", "False", "False", " 1 "}));
    ASSERT_EQ(chown(path.c_str(), kCoUser, kCoUser), 0);
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    const auto before = readWholeFile(path);
    const int code = inChild(
        [&] {
            PlainWindows windows;
            SettingsFile settings(dir.path(), windows);
            return settings.Load_Settings() == SettingsFile::LoadStatus::Failed ? 0 : 1;
        },
        kPlayer);
    EXPECT_EQ(code, 0) << "the load did not fail";
    EXPECT_EQ(readWholeFile(path), before);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kCoUser);
}

// A folder that refuses new files, whose table may be written: the table is rewritten in place,
// and a disk that fills up on the way leaves its old bytes as they were. Seen as a player
// without root's powers, for whom the folder's permissions apply.
TEST(SharedFolder, AnInPlaceRewriteThatCannotGrowTheTableLeavesItAsItWas) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become an unprivileged player";
    QTemporaryDir dir;
    FakeClock clock{0, kRecordsDate};
    RecordsTable table(dir.path(), clock);
    const std::string path = table.filePath().toStdString();
    std::vector<std::string> lines;
    for (int i = 0; i < 40; ++i) {
        lines.push_back("Entry" + std::to_string(i));
        lines.push_back(" " + std::to_string(10000 - i) + " ");
    }
    ASSERT_TRUE(writeTextLines(path, lines));
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(chmod(dir.path().toStdString().c_str(), 0555), 0);
    const auto before = readWholeFile(path);

    const int code = inChild(
        [&] {
            table.Load_Best_Table();
            ScriptedDialog dialog;
            const auto outcome = table.Add_Record(20000, dialog.asker());
            return (outcome.saved ? 1 : 0) | (table.pending().size() == 1 ? 2 : 0);
        },
        kPlayer, static_cast<rlim_t>(before->size()));
    EXPECT_EQ(code, 2) << "not saved, pending";
    EXPECT_EQ(readWholeFile(path), before);
    chmod(dir.path().toStdString().c_str(), 0700);
}

// A disk without free inodes refuses the lock and the probe with ENOSPC: that is no folder that
// refuses new files, and the table must not be rewritten in place, unlocked, where a failing
// write would cut it short.
TEST(SharedFolder, ADiskWithoutFreeInodesKeepsTheTableAsItIsAndTheResultPending) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    QTemporaryDir dir;
    const std::string mountPoint = dir.path().toStdString();
    if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=256k,nr_inodes=8") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    struct Unmount {
        std::string at;
        ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
    } unmount{mountPoint};
    FakeClock clock{0, kRecordsDate};
    RecordsTable table(dir.path(), clock);
    const std::string path = table.filePath().toStdString();
    ASSERT_TRUE(writeTextLines(path, {"Best", " 99060 "}));
    for (int i = 0;; ++i) {
        const std::string filler = mountPoint + "/filler" + std::to_string(i);
        if (mkdir(filler.c_str(), 0700) != 0) {
            ASSERT_EQ(errno, ENOSPC);
            break;
        }
    }
    ScriptedDialog dialog;
    int waits = 0;
    table.setLockWait([&](int ms) { waits += ms > 0 ? 1 : 0; });
    table.Load_Best_Table();
    const auto outcome = table.Add_Record(100000, dialog.asker());

    EXPECT_EQ(waits, 0) << "a full disk is no lock to wait for";
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(table.pending().size(), 1u);
    EXPECT_EQ(readWholeFile(path), "Best\r\n 99060 \r\n");
}

// A copy killed between writing its temporary file and renaming it leaves that file behind; the
// next copy to hold the lock removes it once it is clearly old, by the file server's clock.
TEST(SharedFolder, LeftoversOfDeadCopiesGoOnceClearlyOldAndNothingElseDoes) {
    QTemporaryDir dir;
    FakeClock clock{0, kRecordsDate};
    RecordsTable table(dir.path(), clock);
    const auto at = [&](const char* name) { return QDir(dir.path()).filePath(name).toStdString(); };
    const auto age = [](const std::string& path, int seconds) {
        const timespec times[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    };
    // The game's own names end in 20 random letters and digits; every other name is left.
    const std::string tail = "abcdefghij0123456789";
    const std::string old1 = "ZelmoraFathers.txt.zelmora-tmp-" + tail;
    const std::string old2 = "ZelmoraVelk.ini.zelmora-tmp-" + tail;
    const std::string old3 = ".zelmora-probe-" + tail;
    const std::string new4 = "ZelmoraFathers.txt.zelmora-tmp-0000000000" + tail.substr(10);
    const std::string mid7 = "ZelmoraFathers.txt.zelmora-tmp-mmmmmmmmmm" + tail.substr(10);
    const std::string link6 = "ZelmoraFathers.txt.zelmora-tmp-llllllllll" + tail.substr(10);
    const std::vector<std::string> foreign = {
        "mine.zelmora-tmp-" + tail,                             // another file's
        "ZelmoraFathers.txt.tmp-backup",                        // a player's backup
        ".zelmora-probe-notes",                                 // a player's notes
        "ZelmoraFathers.txt.zelmora-tmp-" + tail.substr(1),     // one letter short
        "ZelmoraFathers.txt.zelmora-tmp-" + tail + "x",         // one letter long
        "ZelmoraFathers.txt.zelmora-tmp-ABCDEFGHIJ0123456789",  // capitals
    };
    for (const std::string& name : {old1, old2, old3, new4, mid7})
        ASSERT_TRUE(writeTextLines(at(name.c_str()), {"x"}));
    for (const std::string& name : foreign) ASSERT_TRUE(writeTextLines(at(name.c_str()), {"x"}));
    age(at(mid7.c_str()), 300);  // a slow copy's, perhaps: not yet clearly old
    for (const std::string& name : {old1, old2, old3}) age(at(name.c_str()), 3600);
    for (const std::string& name : foreign) age(at(name.c_str()), 3600);
    // A leftover's name on a link: the link goes, never what it leads to.
    const std::string kept = at("kept.txt");
    ASSERT_TRUE(writeTextLines(kept, {"kept"}));
    ASSERT_EQ(symlink(kept.c_str(), at(link6.c_str()).c_str()), 0);
    age(at(link6.c_str()), 3600);

    table.Load_Best_Table();
    ScriptedDialog dialog;
    EXPECT_TRUE(table.Add_Record(10, dialog.asker()).saved);

    std::set<QString> left{"ZelmoraFathers.txt", QString::fromStdString(new4),
                           QString::fromStdString(mid7), "kept.txt"};
    for (const std::string& name : foreign) left.insert(QString::fromStdString(name));
    EXPECT_EQ(entriesOf(dir.path()), left);
    EXPECT_EQ(readWholeFile(kept), "kept\r\n");
}

}  // namespace
}  // namespace zelmora
