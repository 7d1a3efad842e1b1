#pragma once

#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/TextFile.h"
#include "records/PendingStore.h"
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
//
// A result that could not be stored (the lock busy past the wait, a full disk, an I/O error, a
// file that cannot be read, a file system that drops what it was given) is kept pending, in the
// player's own store as soon as the name is known, and merged again into the file as it then
// is, at every later game end and start of any copy this player starts from the folder, until
// a read of the file shows it. A result counts as stored only then.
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
        bool saved = false;      // a read of the file after the save showed every result
    };

    struct Entry {
        std::string name;      // the file's bytes
        double score = 0;      // for comparisons
        std::string digits;    // as shown and written: plain decimal digits, never an exponent
        bool pending = false;  // a result of this copy's that the file does not hold yet
    };

    using PendingResult = zelmora::PendingResult;

    // `folder` is the program's folder; the records file and its lock lie there.
    RecordsTable(const QString& folder, const Clock& clock);

    const std::vector<Entry>& entries() const { return entries_; }
    int size() const { return static_cast<int>(entries_.size()); }
    const std::vector<PendingResult>& pending() const { return pending_; }
    // Whether every pending result is kept in the player's store, so that it outlives this
    // process; false when the store cannot be written and one lives in memory only.
    bool pendingKept() const;
    // Whether the last save found something that is not the game's at the lock's name (a file,
    // a link, a folder of a player's), which it leaves alone and waits out.
    bool lockNameTaken() const { return lockNameTaken_; }

    // Where the player's unstored results are kept; the default is the player's state folder.
    void setPendingStore(PendingStore store) { store_ = std::move(store); }

    // How a busy lock is awaited: the game passes a wait that keeps its windows painting.
    void setLockWait(RecordsLock::Wait wait) { lockWait_ = std::move(wait); }
    void setLockTiming(const RecordsLock::Timing& timing) { lockTiming_ = timing; }

    QString filePath() const;
    // Held by a copy while it reads, merges and replaces the file; it stands beside the file
    // that the records file's links (the player's own) lead to.
    QString lockPath() const;

    // Replaces the lists with the file's content, writing the fresh table first if there is none;
    // pending results are merged into it and stored if they can be.
    LoadStatus Load_Best_Table();
    // Empties the table in memory; pending results stay pending.
    void Clear_Best_Table();
    // The lines of the records window's list, one per entry.
    std::vector<QString> Fill_Best_Table() const;
    // Enters a finished game's result: decides from a fresh read whether the result qualifies and
    // asks for the name without holding the lock; then, under the lock, re-reads the file,
    // inserts the result and every pending one into what is on disk by the same rule, and
    // replaces the file. The file is rewritten even when nothing entered. The lists end as the
    // table written (or, when it could not be, as it would have been, the unstored results
    // marked pending); the game then calls Fill_Best_Table. In a folder that refuses new files
    // the existing file is rewritten in place.
    [[nodiscard]] RecordOutcome Add_Record(int32_t lngResult, const NameAsker& askName);

    // The line of the records list for entry `index` (1-based) with the given name bytes.
    static QString tableLine(int index, const std::string& name, double score);
    static QString tableLine(int index, const std::string& name, const std::string& digits);
    // The index before which a result enters (0-based), or nothing when it stays out. A result
    // equal to an entry goes below it; one that beats nobody is appended while there is room.
    static std::optional<int> insertionIndex(const std::vector<Entry>& entries, double result);

  private:
    struct Parsed {
        FileStatus status = FileStatus::Missing;
        std::vector<Entry> entries;
        bool byteOrderMark = false;
    };

    // The file the records file's name leads to: itself, or the target of the player's links.
    // Nothing when another user's link stands there.
    std::optional<std::string> target() const;
    Parsed readFile() const;
    // Takes a table read from the file; a missing file gives the fresh table, an unreadable one
    // leaves the lists as they are.
    void adopt(Parsed&& parsed);
    // Takes up the player's stored results: those another copy of this player left, and the
    // word of those it stored or dropped meanwhile (their files are gone).
    void syncPending();
    // Drops the pending results the table now holds and inserts the others, marked pending.
    // `beforeAWrite`: the table was just read to be written, so each result's count of equal
    // entries is taken from it where it is not known yet (and kept in the store before the
    // write, so that a write that lands after all is not entered twice by the next start).
    void mergePending(bool beforeAWrite);
    // Whether the table read in `read` holds every pending result.
    bool holdsPending(const Parsed& read) const;
    // Under the lock: reads the file, merges the pending results and replaces the file, trying
    // again until `deadline` when it could not. True when a read of the file after the replace
    // holds every result, which are then pending no more.
    bool save(RecordsLock::Clock::time_point deadline);
    // One round of it under the lock taken as `taken`: 1 stored, 0 not now, -1 try again.
    int saveRound(RecordsLock& lock, RecordsLock::Result taken, const std::string& target,
                  RecordsLock::Clock::time_point deadline);
    // The file's bytes as the table's.
    static Parsed parse(TextFileRead&& read);
    // The entry's final 0-based index, or -1 when it dropped out again.
    int insert(int index, Entry entry);
    std::vector<std::string> fileLines() const;
    std::optional<std::string> askPlayerName(const NameAsker& askName) const;

    QString folder_;
    std::string tableKey_;  // the records file's absolute path: what the store files name
    PendingStore store_;
    const Clock& clock_;
    std::vector<Entry> entries_;
    std::vector<PendingResult> pending_;
    bool byteOrderMark_ = false;  // the file read last began with a UTF-8 mark
    bool lockNameTaken_ = false;
    RecordsLock::Timing lockTiming_;
    RecordsLock::Wait lockWait_;
};

}  // namespace zelmora
