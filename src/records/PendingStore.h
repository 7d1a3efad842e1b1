#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelmora {

// A finished game's result that the records file does not hold yet. It is taken as stored once
// the file holds more entries of exactly its name and score than it did before this result was
// first merged into it (`before`, unknown until then), so a save that looked failed but had in
// fact landed does not enter it twice.
struct PendingResult {
    std::string name;  // the file's bytes
    int32_t score = 0;
    int before = -1;
    std::string id;  // its file in the player's store; empty while it lives in memory only
};

// The results of one player that no records file holds yet, kept where only this player
// writes ($XDG_STATE_HOME/zelmora-xii-velk/, ~/.local/state/zelmora-xii-velk/ by default), one
// small file per result, each written with the checked replace. Each names the records file
// it waits for, so every copy this player starts from that folder takes it up, and a copy
// started elsewhere leaves it alone.
class PendingStore {
  public:
    // `folder` empty: the player's default state folder.
    explicit PendingStore(std::string folder = {});

    static std::string defaultFolder();
    const std::string& folder() const { return folder_; }

    // The results waiting for the records file `table` (an absolute path), oldest first.
    std::vector<PendingResult> load(const std::string& table) const;
    // Writes the result's file (a new one when it has no id yet, which it is then given):
    // false when the store cannot be written, the result then in memory only.
    bool keep(const std::string& table, PendingResult& result) const;
    // Removes the result's file: it is in the records file now, or can never enter it.
    void forget(const PendingResult& result) const;

  private:
    std::string folder_;
};

}  // namespace zelmora
