#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/TextFile.h"
#include "records/RecordsLock.h"

namespace zelmora {

// The records table "The Best Of The Zelmora": names and scores, best first, in memory and in
// the file "ZelmoraFathers.txt" that every copy started from one folder shares.
//
// Names are held as the exact bytes of the file and decoded only for display (as UTF-8 where
// the bytes are well-formed UTF-8 beyond ASCII, else as Windows-1251), so a name the player did
// not type is written back byte for byte. Scores are doubles for every comparison: a file may
// hold any number, a finished game adds a whole one. Beside each score the table keeps the
// exact plain decimal digits of what the file held, which it shows and writes back, so that a
// number longer than a double's 17 digits survives a rewrite unchanged.
class RecordsTable {
  public:
    static constexpr int kMaxEntries = 99;
    static inline const QString kFileName = QStringLiteral("ZelmoraFathers.txt");

    // Asks the player for a name: the text typed, or nothing when the dialog was not closed by
    // its OK path.
    using NameAsker = std::function<std::optional<QString>()>;

    enum class LoadStatus {
        Loaded,      // the file was read (an incomplete last entry is dropped)
        Created,     // there was no file: the fresh one-entry table was written and read back
        Fresh,       // there was no file and none could be written: the fresh table in memory
        Unreadable,  // the file exists but cannot be read: the table is empty, the file untouched
    };

    // What the end of a game did with its result.
    struct RecordOutcome {
        bool asked = false;      // the name dialog was shown
        bool cancelled = false;  // it was shown and closed other than by OK
        bool entered = false;    // the result is in the table now
        int place = 0;           // its 1-based place when it entered
        bool saved = false;      // the file now holds the table in memory
    };

    // `folder` is the program's folder; the records file and its lock lie there.
    RecordsTable(const QString& folder, const Clock& clock);

    const std::vector<std::string>& colNames() const { return colNames_; }
    const std::vector<double>& colScores() const { return colScores_; }
    // Entry i's score as shown and written: plain decimal digits, never an exponent.
    const std::vector<std::string>& scoreDigits() const { return scoreDigits_; }
    int size() const { return static_cast<int>(colScores_.size()); }

    // How a busy lock is awaited: the game passes a wait that keeps its windows painting.
    void setLockWait(RecordsLock::Wait wait) { lockWait_ = std::move(wait); }
    void setLockTiming(const RecordsLock::Timing& timing) { lockTiming_ = timing; }

    QString filePath() const;
    // Held by a copy while it reads, merges and replaces the file.
    QString lockPath() const;

    // Replaces the lists with the file's content, writing the fresh table first if there is none.
    LoadStatus Load_Best_Table();
    void Clear_Best_Table();
    // The lines of the records window's list, one per entry.
    std::vector<QString> Fill_Best_Table() const;
    // Enters a finished game's result: decides from a fresh read whether the result qualifies and
    // asks for the name without holding the lock; then, under the lock, re-reads the file,
    // inserts the result into what is on disk by the same rule, and replaces the file. The file
    // is rewritten even when nothing entered. The lists end as the table written; the game
    // then calls Fill_Best_Table. A file that exists but cannot be read, or a lock that stays
    // busy, leaves the file as it is: the result then lives in memory only, until the table is
    // next read from the file. In a folder that refuses new files the existing file is rewritten
    // in place.
    [[nodiscard]] RecordOutcome Add_Record(int32_t lngResult, const NameAsker& askName);

    // The line of the records list for entry `index` (1-based) with the given name bytes.
    static QString tableLine(int index, const std::string& name, double score);
    static QString tableLine(int index, const std::string& name, const std::string& digits);
    // The index before which a result enters (0-based), or nothing when it stays out. A result
    // equal to an entry goes below it; one that beats nobody is appended while there is room.
    static std::optional<int> insertionIndex(const std::vector<double>& scores, double result);

  private:
    struct Parsed {
        TextFileRead::Status status = TextFileRead::Status::Missing;
        std::vector<std::string> names;
        std::vector<double> scores;
        std::vector<std::string> scoreDigits;
        bool byteOrderMark = false;
    };

    Parsed readFile() const;
    RecordsLock makeLock() const;
    // Writes the lists as the lock allows: replaced atomically under it, in place where the
    // folder takes no lock, not at all when the lock stayed busy or nothing is there to rewrite.
    bool write(RecordsLock& lock, RecordsLock::Result taken, TextFileRead::Status onDisk) const;
    // Takes a table read from the file; a missing file gives the fresh table, an unreadable one
    // leaves the lists as they are.
    void adopt(Parsed&& parsed);
    // The entry's final 0-based index, or -1 when it dropped out again.
    int insert(int index, std::string name, double score);
    std::vector<std::string> fileLines() const;
    std::optional<std::string> askPlayerName(const NameAsker& askName) const;

    QString folder_;
    const Clock& clock_;
    std::vector<std::string> colNames_;
    std::vector<double> colScores_;
    std::vector<std::string> scoreDigits_;  // beside colScores_, entry for entry
    bool byteOrderMark_ = false;            // the file read last began with a UTF-8 mark
    RecordsLock::Timing lockTiming_;
    RecordsLock::Wait lockWait_;
};

}  // namespace zelmora
