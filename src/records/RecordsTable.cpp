#include "records/RecordsTable.h"

#include <QDir>
#include <utility>

#include "platform/CodePage.h"
#include "platform/Numeric.h"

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

}  // namespace

RecordsTable::RecordsTable(const QString& folder, const Clock& clock)
    : folder_(folder), clock_(clock) {}

QString RecordsTable::filePath() const {
    return QDir(folder_).filePath(kFileName);
}

QString RecordsTable::lockPath() const {
    return filePath() + QStringLiteral(".lock");
}

RecordsTable::Parsed RecordsTable::readFile() const {
    Parsed parsed;
    TextFileRead read = readTextLines(filePath().toStdString());
    parsed.status = read.status;
    parsed.byteOrderMark = read.byteOrderMark;
    // Two lines to an entry; a name line without its score line is dropped.
    for (size_t i = 0; i + 1 < read.lines.size(); i += 2) {
        parsed.names.push_back(std::move(read.lines[i]));
        LenientDecimal score = lenientDecimal(read.lines[i + 1]);
        parsed.scores.push_back(score.value);
        parsed.scoreDigits.push_back(std::move(score.digits));
    }
    return parsed;
}

RecordsTable::LoadStatus RecordsTable::Load_Best_Table() {
    Clear_Best_Table();
    Parsed parsed = readFile();
    bool created = false;
    if (parsed.status == Status::Missing) {
        // The fresh file is written only while there is still none: another copy may have
        // written its table in the meantime.
        RecordsLock lock = makeLock();
        if (lock.take() == RecordsLock::Result::Held) {
            parsed = readFile();
            if (parsed.status == Status::Missing &&
                writeTextLines(filePath().toStdString(), {kFreshName, kFreshScore})) {
                created = true;
                parsed = readFile();
            }
        }
    }
    const Status status = parsed.status;
    adopt(std::move(parsed));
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
        colNames_ = std::move(parsed.names);
        colScores_ = std::move(parsed.scores);
        scoreDigits_ = std::move(parsed.scoreDigits);
        byteOrderMark_ = parsed.byteOrderMark;
    } else if (parsed.status == Status::Missing) {
        colNames_ = {kFreshName};
        colScores_ = {0.0};
        scoreDigits_ = {kFreshScore};
        byteOrderMark_ = false;
    }
}

std::vector<std::string> RecordsTable::fileLines() const {
    std::vector<std::string> lines;
    lines.reserve(colNames_.size() * 2);
    for (size_t i = 0; i < colNames_.size(); ++i) {
        lines.push_back(colNames_[i]);
        lines.push_back(scoreLine(scoreDigits_[i]));
    }
    // A table that came with a byte-order mark keeps it at the start of the file.
    if (byteOrderMark_ && !lines.empty()) lines.front().insert(0, kByteOrderMark);
    return lines;
}

RecordsLock RecordsTable::makeLock() const {
    return RecordsLock(lockPath(), folder_, lockTiming_, lockWait_);
}

bool RecordsTable::write(RecordsLock& lock, RecordsLock::Result taken, Status onDisk) const {
    switch (taken) {
        case RecordsLock::Result::Held:
            lock.refresh();
            return writeTextLines(filePath().toStdString(), fileLines());
        case RecordsLock::Result::FolderReadOnly:
            // Where only the table itself may be written it is rewritten in place, unlocked,
            // rather than lost.
            return onDisk == Status::Ok &&
                   writeTextLinesInPlace(filePath().toStdString(), fileLines());
        case RecordsLock::Result::Busy:
            break;
    }
    return false;
}

void RecordsTable::Clear_Best_Table() {
    colNames_.clear();
    colScores_.clear();
    scoreDigits_.clear();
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
    lines.reserve(colNames_.size());
    for (size_t i = 0; i < colNames_.size(); ++i)
        lines.push_back(tableLine(static_cast<int>(i) + 1, colNames_[i], scoreDigits_[i]));
    return lines;
}

std::optional<int> RecordsTable::insertionIndex(const std::vector<double>& scores, double result) {
    const int n = static_cast<int>(scores.size());
    for (int i = 0; i < n; ++i)
        if (result > scores[static_cast<size_t>(i)]) return i;
    if (n > kMaxEntries - 1) return std::nullopt;
    return n;
}

std::optional<std::string> RecordsTable::askPlayerName(const NameAsker& askName) const {
    const std::optional<QString> typed = askName ? askName() : std::nullopt;
    if (!typed) return std::nullopt;
    if (typed->isEmpty()) return encodeName(QString::fromStdString(clock_.shortDate()));
    return encodeName(*typed);
}

int RecordsTable::insert(int index, std::string name, double score) {
    colNames_.insert(colNames_.begin() + index, std::move(name));
    colScores_.insert(colScores_.begin() + index, score);
    scoreDigits_.insert(scoreDigits_.begin() + index, numberText(score));
    if (colScores_.size() <= static_cast<size_t>(kMaxEntries)) return index;
    // Entry 100 drops out. Only a longer table edited by hand can hold the new entry there.
    colNames_.erase(colNames_.begin() + kMaxEntries);
    colScores_.erase(colScores_.begin() + kMaxEntries);
    scoreDigits_.erase(scoreDigits_.begin() + kMaxEntries);
    if (index < kMaxEntries) return index;
    return index == kMaxEntries ? -1 : index - 1;
}

RecordsTable::RecordOutcome RecordsTable::Add_Record(int32_t lngResult, const NameAsker& askName) {
    RecordOutcome outcome;

    // What the table on disk looks like now decides whether the name is asked at all.
    adopt(readFile());
    std::optional<std::string> name;
    if (insertionIndex(colScores_, lngResult)) {
        outcome.asked = true;
        name = askPlayerName(askName);
        outcome.cancelled = !name;
    }

    // The dialog may have been open for minutes: merge into the file as it is now.
    RecordsLock lock = makeLock();
    const RecordsLock::Result taken = lock.take();
    Parsed disk = readFile();
    const Status onDisk = disk.status;
    adopt(std::move(disk));
    if (name) {
        if (const auto index = insertionIndex(colScores_, lngResult)) {
            const int at = insert(*index, std::move(*name), lngResult);
            outcome.entered = at >= 0;
            outcome.place = at + 1;
        }
    }
    if (onDisk != Status::Unreadable) outcome.saved = write(lock, taken, onDisk);
    return outcome;
}

}  // namespace zelmora
