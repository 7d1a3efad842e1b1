// A copy of the game's records side, started many times at once by the process tests.
//   records_writer add <folder> <id> <count> [stale-ms]
//       adds <count> results id*1000+1 .. id*1000+count, each after a name dialog of random
//       length; prints "saved <name>" or "failed <name>" for each, then the number saved
//   records_writer climb <folder>
//       adds ever better results until it is killed, printing each result once its file is
//       written
//   records_writer hold <folder> <ms> [stale-ms]
//       takes the lock, prints "held", keeps it <ms> while renewing it as a slow writer at work
//       would (0: until killed, never renewed), then ends with 0 only if the lock was still its
//       own
//   records_writer finish <folder> <result> <keep|revoke>
//       one game: reads the table, (revoke: takes away the read permission of the file),
//       enters the result, and prints the load status, whether the file was saved and the
//       table as it then stands
#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>
#include <cstdio>
#include <random>
#include <string>

#include "platform/Clock.h"
#include "records/RecordsTable.h"

namespace {

zelmora::RecordsLock::Timing timing(const QStringList& args, int at) {
    zelmora::RecordsLock::Timing t;
    if (args.size() > at) {
        t.staleMs = args[at].toInt();
        t.waitMs = 4 * t.staleMs;
    }
    return t;
}

int add(const QString& folder, int id, int count, const zelmora::RecordsLock::Timing& t) {
    zelmora::SystemClock clock;
    zelmora::RecordsTable table(folder, clock);
    table.setLockTiming(t);
    table.Load_Best_Table();
    std::mt19937 random(static_cast<unsigned>(id));
    int saved = 0;
    for (int k = 1; k <= count; ++k) {
        const auto name = QStringLiteral("w%1-%2").arg(id).arg(k);
        const auto outcome = table.Add_Record(id * 1000 + k, [&]() -> std::optional<QString> {
            QThread::msleep(std::uniform_int_distribution<unsigned>(0, 15)(random));
            return name;
        });
        const bool done = outcome.entered && outcome.saved;
        if (done) ++saved;
        std::printf("%s %s\n", done ? "saved" : "failed", qPrintable(name));
    }
    std::printf("%d\n", saved);
    return saved == count ? 0 : 1;
}

int climb(const QString& folder) {
    zelmora::SystemClock clock;
    zelmora::RecordsTable table(folder, clock);
    table.Load_Best_Table();
    for (;;) {
        const int next = table.size() > 0 ? static_cast<int>(table.colScores().front()) + 1 : 1;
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
        std::printf("%s %s\n", table.colNames()[static_cast<size_t>(i)].c_str(),
                    table.scoreDigits()[static_cast<size_t>(i)].c_str());
    return 0;
}

int hold(const QString& folder, int ms, const zelmora::RecordsLock::Timing& t) {
    zelmora::SystemClock clock;
    const zelmora::RecordsTable table(folder, clock);
    zelmora::RecordsLock lock(table.lockPath(), folder, t, {});
    if (lock.take() != zelmora::RecordsLock::Result::Held) return 3;
    std::printf("held\n");
    std::fflush(stdout);
    if (ms == 0)
        for (;;) QThread::sleep(60);
    for (int waited = 0; waited < ms; waited += t.staleMs / 4) {
        QThread::msleep(static_cast<unsigned long>(t.staleMs / 4));
        lock.refresh();
    }
    qint64 pid = 0;
    QString host, app;
    QLockFile probe(table.lockPath());
    const bool mine = probe.getLockInfo(&pid, &host, &app) &&
                      pid == QCoreApplication::applicationPid() &&
                      host == QSysInfo::machineHostName();
    if (!mine)
        std::fprintf(stderr, "the lock held by %s was broken\n",
                     qPrintable(QSysInfo::machineHostName()));
    return mine ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if ((args.size() == 5 || args.size() == 6) && args[1] == "add")
        return add(args[2], args[3].toInt(), args[4].toInt(), timing(args, 5));
    if (args.size() == 3 && args[1] == "climb") return climb(args[2]);
    if (args.size() == 5 && args[1] == "finish")
        return finish(args[2], args[3].toInt(), args[4] == "revoke");
    if ((args.size() == 4 || args.size() == 5) && args[1] == "hold")
        return hold(args[2], args[3].toInt(), timing(args, 4));
    std::fprintf(stderr,
                 "usage: records_writer add <folder> <id> <count> [stale-ms]"
                 " | climb <folder> | hold <folder> <ms> [stale-ms]"
                 " | finish <folder> <result> <keep|revoke>\n");
    return 2;
}
