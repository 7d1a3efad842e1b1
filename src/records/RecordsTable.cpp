#include "records/RecordsTable.h"

#include <QDir>
#include <algorithm>
#include <thread>
#include <utility>

#include "platform/CodePage.h"
#include "platform/Numeric.h"
#include "platform/SharedFile.h"

namespace zelmora {

namespace {

using Status = FileStatus;

const std::string kFreshName = "Tavik";
const std::string kFreshScore = "0";

// The mark a UTF-8 editor may put at the start of the file; it belongs to no line.
const std::string kByteOrderMark = "\xEF\xBB\xBF";

// " 1234 ": a space in front (a minus sign takes its place) and one after.
std::string scoreLine(std::string digits) {
    if (digits.front() != '-') digits.insert(digits.begin(), ' ');
    return digits + ' ';
}

// Control characters would break the line structure of the file.
void replaceControlBytes(std::string& bytes) {
    for (char& c : bytes)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
}

// A typed name in the file's code page; a character it cannot hold becomes "?".
std::string encodeName(const QString& text) {
    if (auto bytes = toCp1251(text)) {
        replaceControlBytes(*bytes);
        return *bytes;
    }
    std::string bytes;
    for (const char32_t c : text.toUcs4()) {
        const auto one = toCp1251(QString::fromUcs4(&c, 1));
        bytes += one ? *one : std::string("?");
    }
    replaceControlBytes(bytes);
    return bytes;
}

// A leftover temporary file of a copy that died is this old at least before it goes.
constexpr int kLeftoverAgeSeconds = 600;
// A save whose replace failed for a moment, or whose lock was broken under it, is tried again,
// within the game end's wait, this often at most.
constexpr int kSaveRounds = 4;
constexpr int kSaveRetryMs = 250;
// At a start the window waits for the table: pending results are tried for this long only,
// and the game end tries them again with the whole wait.
constexpr int kStartWaitMs = 2000;

// The records file's path with the folder's links resolved, so that every copy this player
// starts from one folder names the same file in its store, however it was started.
std::string tableKey(const QString& folder) {
    const QString canonical = QDir(folder).canonicalPath();
    const QString absolute = canonical.isEmpty() ? QDir(folder).absolutePath() : canonical;
    return QDir(absolute).filePath(RecordsTable::kFileName).toStdString();
}

}  // namespace

RecordsTable::RecordsTable(const QString& folder, const Clock& clock)
    : folder_(folder), tableKey_(tableKey(folder)), clock_(clock) {}

bool RecordsTable::pendingKept() const {
    return std::all_of(pending_.begin(), pending_.end(),
                       [](const PendingResult& p) { return !p.id.empty(); });
}

QString RecordsTable::filePath() const {
    return QDir(folder_).filePath(kFileName);
}

std::optional<std::string> RecordsTable::target() const {
    return ownTarget(filePath().toStdString());
}

QString RecordsTable::lockPath() const {
    return QString::fromStdString(target().value_or(filePath().toStdString()) + ".lock");
}

RecordsTable::Parsed RecordsTable::readFile() const {
    return parse(readTextLines(filePath().toStdString()));
}

RecordsTable::Parsed RecordsTable::parse(TextFileRead&& read) {
    Parsed parsed;
    parsed.status = read.status;
    parsed.byteOrderMark = read.byteOrderMark;
    // Two lines to an entry; a name line without its score line is dropped.
    for (size_t i = 0; i + 1 < read.lines.size(); i += 2) {
        LenientDecimal score = lenientDecimal(read.lines[i + 1]);
        parsed.entries.push_back({std::move(read.lines[i]), score.value, std::move(score.digits)});
    }
    return parsed;
}

RecordsTable::LoadStatus RecordsTable::Load_Best_Table() {
    Clear_Best_Table();
    Parsed parsed = readFile();
    bool created = false;
    const auto target = this->target();
    if (parsed.status == Status::Missing && target) {
        // The fresh file is written only while there is still none: another copy may have
        // written its table in the meantime. The window does not wait for it: with the lock
        // taken, the fresh table is written now; else it is the fresh table in memory, which the
        // game end (or the other copy) writes.
        RecordsLock lock(*target + ".lock", folderOf(*target), lockTiming_, lockWait_);
        if (lock.take(RecordsLock::Clock::now()) == RecordsLock::Result::Held) {
            parsed = readFile();
            if (parsed.status == Status::Missing &&
                replaceFile(
                    *target, joinLines({kFreshName, kFreshScore}), [&] { return lock.stillOurs(); },
                    kMaxTextFileBytes) == ReplaceResult::Replaced) {
                created = true;
                parsed = readFile();
            }
        }
    }
    const Status status = parsed.status;
    adopt(std::move(parsed));
    // Results an earlier game end could not store go in now, or stay pending.
    syncPending();
    if (!pending_.empty()) {
        mergePending(false);
        save(RecordsLock::Clock::now() +
             std::chrono::milliseconds(std::min(lockTiming_.waitMs, kStartWaitMs)));
    }
    switch (status) {
        case Status::Ok:
            return created ? LoadStatus::Created : LoadStatus::Loaded;
        case Status::Missing:
            return LoadStatus::Fresh;
        case Status::Unreadable:
            break;
    }
    return LoadStatus::Unreadable;
}

void RecordsTable::adopt(Parsed&& parsed) {
    if (parsed.status == Status::Ok) {
        entries_ = std::move(parsed.entries);
        byteOrderMark_ = parsed.byteOrderMark;
    } else if (parsed.status == Status::Missing) {
        entries_ = {{kFreshName, 0.0, kFreshScore}};
        byteOrderMark_ = false;
    }
}

void RecordsTable::syncPending() {
    std::vector<PendingResult> stored = store_.load(tableKey_);
    std::vector<PendingResult> merged;
    for (PendingResult& result : pending_) {
        // Kept in memory only: the store could not be written.
        if (result.id.empty()) merged.push_back(std::move(result));
    }
    for (PendingResult& result : stored) {
        const auto mine = std::find_if(pending_.begin(), pending_.end(),
                                       [&](const PendingResult& p) { return p.id == result.id; });
        // The count of equal entries known here first may not have reached the store yet.
        if (mine != pending_.end() && result.before < 0) result.before = mine->before;
        merged.push_back(std::move(result));
    }
    pending_ = std::move(merged);
}

namespace {

int countOf(const std::vector<RecordsTable::Entry>& entries, const PendingResult& result) {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const auto& e) {
        return !e.pending && e.name == result.name && e.score == static_cast<double>(result.score);
    }));
}

}  // namespace

void RecordsTable::mergePending(bool beforeAWrite) {
    // The table as the file held it: this copy's unstored entries go back in below.
    std::erase_if(entries_, [](const Entry& e) { return e.pending; });
    std::vector<PendingResult> still;
    for (PendingResult& result : pending_) {
        const int present = countOf(entries_, result);
        if (result.before >= 0 && present > result.before) {  // stored by now
            store_.forget(result);
            continue;
        }
        if (result.before < 0 && beforeAWrite) {
            result.before = present;
            store_.keep(tableKey_, result);
        }
        const auto index = insertionIndex(entries_, result.score);
        // A result that no longer enters would have dropped out of the file as well.
        if (!index) {
            store_.forget(result);
            continue;
        }
        Entry entry{result.name, static_cast<double>(result.score), numberText(result.score), true};
        if (insert(*index, std::move(entry)) >= 0)
            still.push_back(std::move(result));
        else
            store_.forget(result);
    }
    pending_ = std::move(still);
}

bool RecordsTable::holdsPending(const Parsed& read) const {
    if (read.status != Status::Ok) return false;
    return std::all_of(pending_.begin(), pending_.end(), [&](const PendingResult& result) {
        return result.before >= 0 && countOf(read.entries, result) > result.before;
    });
}

std::vector<std::string> RecordsTable::fileLines() const {
    std::vector<std::string> lines;
    lines.reserve(entries_.size() * 2);
    for (const Entry& e : entries_) {
        lines.push_back(e.name);
        lines.push_back(scoreLine(e.digits));
    }
    // A table that came with a byte-order mark keeps it at the start of the file.
    if (byteOrderMark_ && !lines.empty()) lines.front().insert(0, kByteOrderMark);
    return lines;
}

bool RecordsTable::save(RecordsLock::Clock::time_point deadline) {
    const auto target = this->target();
    // Another user's link at the table's name: never written through.
    if (!target) return false;
    lockNameTaken_ = false;
    for (int round = 0; round < kSaveRounds; ++round) {
        RecordsLock lock(*target + ".lock", folderOf(*target), lockTiming_, lockWait_);
        const RecordsLock::Result taken = lock.take(deadline);
        lockNameTaken_ = lock.foreign();
        // The lock awaited the whole wait, or could not be made at all (a full disk, a folder
        // that is gone): nothing more to try at this game end.
        if (taken == RecordsLock::Result::Busy || taken == RecordsLock::Result::Failed)
            return false;
        const int stored = saveRound(lock, taken, *target, deadline);
        if (stored >= 0) return stored == 1;
    }
    return false;
}

int RecordsTable::saveRound(RecordsLock& lock, RecordsLock::Result taken, const std::string& target,
                            RecordsLock::Clock::time_point deadline) {
    const auto pause = [&] {
        if (RecordsLock::Clock::now() >= deadline) return false;
        if (lockWait_)
            lockWait_(kSaveRetryMs);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(kSaveRetryMs));
        return true;
    };
    // Another copy of this player may have stored or taken up a result meanwhile.
    syncPending();
    const bool inPlace = taken == RecordsLock::Result::FolderReadOnly;
    // Copies that may only rewrite the table in place hold its folder exclusive while they do;
    // this copy holds it shared from its read to its rename, so neither overtakes the other.
    RewriteLock rewriteLock;
    if (rewriteLock.take(folderOf(target),
                         inPlace ? RewriteLock::Kind::Rewriting : RewriteLock::Kind::Replacing,
                         deadline, lockWait_) == RewriteLock::Result::Busy)
        return 0;
    Parsed disk = readFile();
    const Status onDisk = disk.status;
    adopt(std::move(disk));
    mergePending(onDisk != Status::Unreadable);
    // A file that exists but cannot be read is never written over.
    if (onDisk == Status::Unreadable) return 0;
    const std::string bytes = joinLines(fileLines());
    if (inPlace) {
        // A folder that refuses new files cannot take a table that is not there.
        if (onDisk != Status::Ok || !rewriteInPlace(target, bytes)) return 0;
    } else {
        lock.refresh();
        removeLeftovers(folderOf(target), target.substr(target.find_last_of('/') + 1),
                        lock.ownerPath(), kLeftoverAgeSeconds);
        lock.refresh();
        const ReplaceResult replaced = replaceFile(
            target, bytes, [&] { return lock.stillOurs(); }, kMaxTextFileBytes);
        // NotOurs: the lock was broken while this copy was held up; what another copy stored
        // meanwhile is read and merged again, even past the deadline.
        if (replaced == ReplaceResult::NotOurs) return -1;
        if (replaced != ReplaceResult::Replaced) return pause() ? -1 : 0;
    }
    // Stored only once the file, read back, shows it: a file system may answer a write or a
    // rename with success and keep nothing of it.
    if (!holdsPending(readFile())) return 0;
    for (const PendingResult& result : pending_) store_.forget(result);
    pending_.clear();
    for (Entry& e : entries_) e.pending = false;
    return 1;
}

void RecordsTable::Clear_Best_Table() {
    entries_.clear();
}

QString RecordsTable::tableLine(int index, const std::string& name, double score) {
    return tableLine(index, name, numberText(score));
}

QString RecordsTable::tableLine(int index, const std::string& name, const std::string& digits) {
    QString line = QString::number(index) + QLatin1Char('.');
    if (index < 10) line += QLatin1Char(' ');
    const QString shown = nameText(name);
    line += shown;
    if (shown.size() < 15) line += QString(15 - shown.size(), QLatin1Char(' '));
    line += QString::fromStdString(digits);
    return line;
}

std::vector<QString> RecordsTable::Fill_Best_Table() const {
    std::vector<QString> lines;
    lines.reserve(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i)
        lines.push_back(tableLine(static_cast<int>(i) + 1, entries_[i].name, entries_[i].digits));
    return lines;
}

std::optional<int> RecordsTable::insertionIndex(const std::vector<Entry>& entries, double result) {
    const int n = static_cast<int>(entries.size());
    for (int i = 0; i < n; ++i)
        if (result > entries[static_cast<size_t>(i)].score) return i;
    if (n > kMaxEntries - 1) return std::nullopt;
    return n;
}

std::optional<std::string> RecordsTable::askPlayerName(const NameAsker& askName) const {
    const std::optional<QString> typed = askName ? askName() : std::nullopt;
    if (!typed) return std::nullopt;
    if (typed->isEmpty()) return encodeName(QString::fromStdString(clock_.shortDate()));
    return encodeName(*typed);
}

int RecordsTable::insert(int index, Entry entry) {
    entries_.insert(entries_.begin() + index, std::move(entry));
    if (entries_.size() <= static_cast<size_t>(kMaxEntries)) return index;
    // Entry 100 drops out. Only a longer table edited by hand can hold the new entry there.
    entries_.erase(entries_.begin() + kMaxEntries);
    if (index < kMaxEntries) return index;
    return index == kMaxEntries ? -1 : index - 1;
}

RecordsTable::RecordOutcome RecordsTable::Add_Record(int32_t lngResult, const NameAsker& askName) {
    RecordOutcome outcome;

    // What the table on disk looks like now, with this player's unstored results, decides
    // whether the name is asked at all.
    adopt(readFile());
    syncPending();
    mergePending(false);
    std::optional<std::string> name;
    if (insertionIndex(entries_, lngResult)) {
        outcome.asked = true;
        name = askPlayerName(askName);
        outcome.cancelled = !name;
    }
    if (name) {
        // Kept in the player's own store before anything else can go wrong: should the save
        // fail, or the process end before it, the next start merges it.
        PendingResult result;
        result.name = *name;
        result.score = lngResult;
        store_.keep(tableKey_, result);
        pending_.push_back(std::move(result));
        mergePending(false);
    }

    // The dialog may have been open for minutes: merge into the file as it is now.
    outcome.saved = save(RecordsLock::Clock::now() + std::chrono::milliseconds(lockTiming_.waitMs));
    if (name) {
        // This result goes below every equal one: the last entry of its name and score.
        for (size_t i = entries_.size(); i-- > 0;)
            if (entries_[i].name == *name && entries_[i].score == lngResult) {
                outcome.entered = true;
                outcome.place = static_cast<int>(i) + 1;
                break;
            }
    }
    return outcome;
}

}  // namespace zelmora
