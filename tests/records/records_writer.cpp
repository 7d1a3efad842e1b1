// A copy of the game's records side, started many times at once by the process tests.
//   records_writer add <folder> <id> <count> [stale-ms]
//       plays <count> game ends with the results id*1000+1 .. id*1000+count, each after a name
//       dialog of random length. After each it prints "saved <name>" for every result the file
//       holds now that it did not before (an earlier pending one too) and "pending <name>" when
//       that game's result could not be stored yet. After the last game it tries what is still
//       pending once more, as the next start would, then prints "left <name>" for each result
//       still pending and the number saved; it ends with 0 only when nothing is left pending
//   records_writer stall <folder> <id> [stale-ms]
//       one game end as add plays it, but it prints "stopped" and stops itself (SIGSTOP) right
//       before it replaces the table; continued, it goes on as add does
//   records_writer climb <folder>
//       adds ever better results until it is killed, printing each result once its file is
//       written
//   records_writer hold <folder> <ms> [stale-ms]
//       takes the lock, prints "held", keeps it <ms> (0: until killed) as a writer whose every
//       request is stuck would, renewing nothing itself: only the lock's own thread renews its
//       beat. Then it ends with 0 only if the lock was still its own
//   records_writer start <folder>
//       a start of the game and nothing more: reads the table, which stores the results that
//       earlier runs of this player could not store yet; prints "pending <name>" for each result
//       still not stored and ends with 0 only when there is none
//   records_writer finish <folder> <result> <keep|revoke>
//       one game: reads the table, (revoke: takes away the read permission of the file),
//       enters the result, and prints the load status, whether the file was saved and the
//       table as it then stands
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <random>
#include <set>
#include <string>

#include "platform/Clock.h"
#include "records/RecordsTable.h"
#include "support/RecordsColumns.h"

namespace {

zelmora::RecordsLock::Timing timing(const QStringList& args, int at) {
    zelmora::RecordsLock::Timing t;
    if (args.size() > at) {
        t.staleMs = args[at].toInt();
        t.waitMs = 4 * t.staleMs;
    }
    return t;
}

// Reports what the table stored since the last report: every result that was pending, or just
// played, and is pending no more.
class Reporter {
  public:
    explicit Reporter(const zelmora::RecordsTable& table) : table_(table) {}
    void played(const std::string& name) { unsaved_.insert(name); }
    void report(const std::string& justPlayed) {
        std::set<std::string> still;
        for (const auto& p : table_.pending()) still.insert(p.name);
        for (auto it = unsaved_.begin(); it != unsaved_.end();) {
            if (still.count(*it)) {
                ++it;
                continue;
            }
            std::printf("saved %s\n", it->c_str());
            ++saved_;
            it = unsaved_.erase(it);
        }
        if (!justPlayed.empty() && still.count(justPlayed))
            std::printf("pending %s\n", justPlayed.c_str());
        std::fflush(stdout);
    }
    // Prints what is left pending and the count saved; true when nothing is left.
    bool finish() {
        for (const auto& name : unsaved_) std::printf("left %s\n", name.c_str());
        std::printf("%d\n", saved_);
        return unsaved_.empty();
    }

  private:
    const zelmora::RecordsTable& table_;
    std::set<std::string> unsaved_;
    int saved_ = 0;
};

// Game ends with the results id*1000+first .. id*1000+count; `beforeReplace` runs once, right
// before the first replace of the table.
int play(const QString& folder, int id, int count, const zelmora::RecordsLock::Timing& t,
         const std::function<void()>& beforeReplace) {
    zelmora::SystemClock clock;
    zelmora::RecordsTable table(folder, clock);
    table.setLockTiming(t);
    bool stepsSeen = false;
    // The table pauses between its steps under the lock with a wait of 0 ms; the second pause
    // of a save comes right before the replace.
    int steps = 0;
    table.setLockWait([&](int ms) {
        if (ms == 0 && beforeReplace && !stepsSeen && ++steps == 2) {
            stepsSeen = true;
            beforeReplace();
        }
        if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
    });
    table.Load_Best_Table();
    std::mt19937 random(static_cast<unsigned>(id));
    Reporter reporter(table);
    for (int k = 1; k <= count; ++k) {
        const std::string name = "w" + std::to_string(id) + "-" + std::to_string(k);
        reporter.played(name);
        const auto outcome = table.Add_Record(id * 1000 + k, [&]() -> std::optional<QString> {
            QThread::msleep(std::uniform_int_distribution<unsigned>(0, 15)(random));
            return QString::fromStdString(name);
        });
        static_cast<void>(outcome);
        reporter.report(name);
    }
    // The next start of the game tries once more.
    if (!table.pending().empty()) {
        table.Load_Best_Table();
        reporter.report({});
    }
    return reporter.finish() ? 0 : 1;
}

int add(const QString& folder, int id, int count, const zelmora::RecordsLock::Timing& t) {
    return play(folder, id, count, t, {});
}

int stall(const QString& folder, int id, const zelmora::RecordsLock::Timing& t) {
    return play(folder, id, 1, t, [] {
        std::printf("stopped\n");
        std::fflush(stdout);
        std::raise(SIGSTOP);
    });
}

int climb(const QString& folder) {
    zelmora::SystemClock clock;
    zelmora::RecordsTable table(folder, clock);
    table.Load_Best_Table();
    for (;;) {
        const int next = table.size() > 0 ? static_cast<int>(scoresOf(table).front()) + 1 : 1;
        const auto name = QStringLiteral("r%1").arg(next);
        const auto outcome = table.Add_Record(next, [&] { return std::optional<QString>(name); });
        if (!outcome.saved) return 1;
        std::printf("%d\n", next);
        std::fflush(stdout);
    }
}

int finish(const QString& folder, int result, bool revoke) {
    zelmora::SystemClock clock;
    zelmora::RecordsTable table(folder, clock);
    const auto status = table.Load_Best_Table();
    if (revoke && !QFile::setPermissions(table.filePath(), QFileDevice::WriteOwner)) return 3;
    const auto outcome =
        table.Add_Record(result, [] { return std::optional<QString>(QStringLiteral("Me")); });
    std::printf("loaded %d saved %d\n", static_cast<int>(status), outcome.saved ? 1 : 0);
    for (int i = 0; i < table.size(); ++i)
        std::printf("%s %s\n", namesOf(table)[static_cast<size_t>(i)].c_str(),
                    digitsOf(table)[static_cast<size_t>(i)].c_str());
    return 0;
}

int start(const QString& folder) {
    zelmora::SystemClock clock;
    zelmora::RecordsTable table(folder, clock);
    table.Load_Best_Table();
    for (const auto& p : table.pending()) std::printf("pending %s\n", p.name.c_str());
    return table.pending().empty() ? 0 : 1;
}

int hold(const QString& folder, int ms, const zelmora::RecordsLock::Timing& t) {
    zelmora::SystemClock clock;
    const zelmora::RecordsTable table(folder, clock);
    zelmora::RecordsLock lock(table.lockPath().toStdString(), folder.toStdString(), t, {});
    if (lock.take() != zelmora::RecordsLock::Result::Held) return 3;
    std::printf("held\n");
    std::fflush(stdout);
    if (ms == 0)
        for (;;) QThread::sleep(60);
    QThread::msleep(static_cast<unsigned long>(ms));
    const bool mine = lock.stillOurs();
    if (!mine) std::fprintf(stderr, "the lock held by %d was broken\n", getpid());
    return mine ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGXFSZ, SIG_IGN);  // as the game does
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if ((args.size() == 5 || args.size() == 6) && args[1] == "add")
        return add(args[2], args[3].toInt(), args[4].toInt(), timing(args, 5));
    if ((args.size() == 4 || args.size() == 5) && args[1] == "stall")
        return stall(args[2], args[3].toInt(), timing(args, 4));
    if (args.size() == 3 && args[1] == "climb") return climb(args[2]);
    if (args.size() == 3 && args[1] == "start") return start(args[2]);
    if (args.size() == 5 && args[1] == "finish")
        return finish(args[2], args[3].toInt(), args[4] == "revoke");
    if ((args.size() == 4 || args.size() == 5) && args[1] == "hold")
        return hold(args[2], args[3].toInt(), timing(args, 4));
    std::fprintf(stderr,
                 "usage: records_writer add <folder> <id> <count> [stale-ms]"
                 " | stall <folder> <id> [stale-ms]"
                 " | climb <folder> | start <folder> | hold <folder> <ms> [stale-ms]"
                 " | finish <folder> <result> <keep|revoke>\n");
    return 2;
}
