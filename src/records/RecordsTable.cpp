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

using Status = TextFileRead::Status;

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

}  // namespace

RecordsTable::RecordsTable(const QString& folder, const Clock& clock)
    : folder_(folder), clock_(clock) {}

std::vector<std::string> RecordsTable::colNames() const {
    std::vector<std::string> names;
    for (const Entry& e : entries_) names.push_back(e.name);
    return names;
}

std::vector<double> RecordsTable::colScores() const {
    std::vector<double> scores;
    for (const Entry& e : entries_) scores.push_back(e.score);
    return scores;
}

std::vector<std::string> RecordsTable::scoreDigits() const {
    std::vector<std::string> digits;
    for (const Entry& e : entries_) digits.push_back(e.digits);
    return digits;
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
    Parsed parsed;
    TextFileRead read = readTextLines(filePath().toStdString());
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
        // written its table in the meantime.
        RecordsLock lock(*target + ".lock", folderOf(*target), lockTiming_, lockWait_);
        if (lock.take() == RecordsLock::Result::Held) {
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
    if (!pending_.empty()) {
        mergePending(false);
        save(RecordsLock::Clock::now() + std::chrono::milliseconds(lockTiming_.waitMs));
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

void RecordsTable::mergePending(bool beforeAWrite) {
    // The table as the file held it: this copy's unstored entries go back in below.
    std::erase_if(entries_, [](const Entry& e) { return e.pending; });
    std::vector<PendingResult> still;
    for (PendingResult& result : pending_) {
        const auto same = [&](const Entry& e) {
            return e.name == result.name && e.score == static_cast<double>(result.score);
        };
        const int present = static_cast<int>(std::count_if(entries_.begin(), entries_.end(), same));
        if (result.before >= 0 && present > result.before) continue;  // stored by now
        if (result.before < 0 && beforeAWrite) result.before = present;
        const auto index = insertionIndex(entries_, result.score);
        // A result that no longer enters would have dropped out of the file as well.
        if (!index) continue;
        Entry entry{result.name, static_cast<double>(result.score), numberText(result.score), true};
        if (insert(*index, std::move(entry)) >= 0) still.push_back(std::move(result));
    }
    pending_ = std::move(still);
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
    const auto pause = [&] {
        if (RecordsLock::Clock::now() >= deadline) return false;
        if (lockWait_)
            lockWait_(kSaveRetryMs);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(kSaveRetryMs));
        return true;
    };
    for (int round = 0; round < kSaveRounds; ++round) {
        RecordsLock lock(*target + ".lock", folderOf(*target), lockTiming_, lockWait_);
        const RecordsLock::Result taken = lock.take(deadline);
        // The lock awaited the whole wait, or could not be made at all (a full disk, a folder
        // that is gone): nothing more to try at this game end.
        if (taken == RecordsLock::Result::Busy || taken == RecordsLock::Result::Failed)
            return false;
        Parsed disk = readFile();
        const Status onDisk = disk.status;
        adopt(std::move(disk));
        mergePending(onDisk != Status::Unreadable);
        // A file that exists but cannot be read is never written over.
        if (onDisk == Status::Unreadable) return false;
        const std::string bytes = joinLines(fileLines());
        bool stored = false;
        if (taken == RecordsLock::Result::FolderReadOnly) {
            // Where only the table itself may be written it is rewritten in place, unlocked,
            // rather than lost.
            stored = onDisk == Status::Ok && rewriteInPlace(*target, bytes);
            if (!stored) return false;
        } else {
            lock.refresh();
            removeLeftovers(folderOf(*target), target->substr(target->find_last_of('/') + 1),
                            lock.ownerPath(), kLeftoverAgeSeconds);
            lock.refresh();
            const ReplaceResult replaced = replaceFile(
                *target, bytes, [&] { return lock.stillOurs(); }, kMaxTextFileBytes);
            stored = replaced == ReplaceResult::Replaced;
            // NotOurs: the lock was broken while this copy was held up; what another copy
            // stored meanwhile is read and merged again.
            if (!stored && (replaced == ReplaceResult::NotOurs || pause())) continue;
            if (!stored) return false;
        }
        pending_.clear();
        for (Entry& e : entries_) e.pending = false;
        return true;
    }
    return false;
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

    // What the table on disk looks like now, with this copy's unstored results, decides
    // whether the name is asked at all.
    adopt(readFile());
    mergePending(false);
    std::optional<std::string> name;
    if (insertionIndex(entries_, lngResult)) {
        outcome.asked = true;
        name = askPlayerName(askName);
        outcome.cancelled = !name;
    }
    if (name) {
        pending_.push_back({*name, lngResult});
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
