/*
 * Keeps results as small text files, one per result, in a folder of the player's own. keep builds
 * a record and hands it to replaceFile; load lists the folder, reads each file whose name fits and
 * lets parse pick those written for the wanted table. The file name serves as the result's id,
 * which ties the three calls together: load and keep set it, and a later keep or forget uses it to
 * reach the same file. With no folder to use, load finds nothing, keep returns false and forget
 * does nothing.
 */
#include "records/PendingStore.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

#include "platform/SharedFile.h"

namespace zelmora {

namespace {

constexpr std::string_view kHeader = "zelmora pending result\n";
constexpr std::string_view kPrefix = "result-";
constexpr std::string_view kSuffix = ".txt";
constexpr size_t kMaxBytes = 8192;

// Hex keeps a line break in a name from splitting the record's lines. The bytes are taken as
// unsigned, since a negative char would index before the table: 0xCF gives digits 12 and 15, "cf".
std::string hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char c : bytes) {
        text += kDigits[c >> 4];
        text += kDigits[c & 15];
    }
    return text;
}

std::optional<std::string> unhex(std::string_view text) {
    // An odd length means a cut or damaged value. Empty text is valid and gives an empty name.
    if (text.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        const auto digit = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            return -1;
        };
        const int high = digit(text[i]);
        const int low = digit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

std::optional<long long> number(const std::string& text) {
    // Twelve characters cannot overflow a long long, so strtoll needs no range check here, and the
    // longest 32-bit score, "-2147483648", takes only 11.
    if (text.empty() || text.size() > 12) return std::nullopt;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0') return std::nullopt;
    return value;
}

std::string record(const std::string& table, const PendingResult& result) {
    return std::string(kHeader) + "table=" + table + "\nscore=" + std::to_string(result.score) +
           "\nbefore=" + std::to_string(result.before) + "\nname=" + hex(result.name) + "\n";
}

// The result a file holds, when it is one for `table`.
std::optional<PendingResult> parse(const std::string& bytes, const std::string& table) {
    if (bytes.compare(0, kHeader.size(), kHeader) != 0) return std::nullopt;
    std::optional<std::string> forTable;
    std::optional<long long> score;
    std::optional<long long> before;
    std::optional<std::string> name;
    for (size_t at = kHeader.size(); at < bytes.size();) {
        // Without a final line break find returns npos, which min turns into the end of the bytes,
        // so the last line is still read.
        const size_t end = std::min(bytes.find('\n', at), bytes.size());
        const std::string line = bytes.substr(at, end - at);
        at = end + 1;
        // The first "=" splits the line, so a table path may itself contain one.
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        // Unknown keys are passed over. Of a repeated key the last one counts, and if its value is
        // malformed the whole record is refused.
        if (key == "table") forTable = value;
        if (key == "score") score = number(value);
        if (key == "before") before = number(value);
        if (key == "name") name = unhex(value);
    }
    // The presence checks come before the dereferences. The score is still a long long here, so
    // 2147483648 is refused instead of wrapping in the cast below.
    if (forTable != table || !score || !before || !name || *score < INT32_MIN ||
        *score > INT32_MAX || *before < -1 || *before > 1000)
        return std::nullopt;
    PendingResult result;
    result.name = std::move(*name);
    result.score = static_cast<int32_t>(*score);
    result.before = static_cast<int>(*before);
    return result;
}

// Makes the folder and the folders above it that are missing, each for this user alone.
bool makeFolder(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const std::string parent = folderOf(folder);
    // A parent equal to the folder itself ends the recursion.
    if (parent != folder && !makeFolder(parent)) return false;
    // EEXIST means that something, such as another copy starting up, made the name after the stat
    // above.
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

std::string newId() {
    thread_local std::mt19937_64 generator(std::random_device{}());
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    char id[64];
    // The milliseconds are padded to 13 digits so that names sort by time; the random part
    // separates results of the same millisecond. The id takes 7 + 13 + 1 + 16 + 4 = 41 characters,
    // well within the buffer.
    std::snprintf(id, sizeof id, "%s%013lld-%016llx%s", kPrefix.data(), static_cast<long long>(ms),
                  static_cast<unsigned long long>(generator()), kSuffix.data());
    return id;
}

}  // namespace

PendingStore::PendingStore(std::string folder)
    : folder_(folder.empty() ? defaultFolder() : std::move(folder)) {}

std::string PendingStore::defaultFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative path is ignored, as it would make the store depend on the working directory.
    if (state && state[0] == '/') return std::string(state) + "/zelmora-xii-velk";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/state/zelmora-xii-velk";
    return {};
}

std::vector<PendingResult> PendingStore::load(const std::string& table) const {
    std::vector<PendingResult> results;
    if (folder_.empty()) return results;
    struct CloseDir {
        void operator()(DIR* d) const { ::closedir(d); }
    };
    const std::unique_ptr<DIR, CloseDir> dir(::opendir(folder_.c_str()));
    if (!dir) return results;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        // Longer than both parts together, so prefix and suffix cannot overlap and "result-.txt"
        // is left out.
        if (name.size() > kPrefix.size() + kSuffix.size() &&
            name.substr(0, kPrefix.size()) == kPrefix &&
            name.substr(name.size() - kSuffix.size()) == kSuffix)
            names.emplace_back(name);
    }
    // readdir promises no order; sorting the names puts the oldest first because they begin with
    // the time.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const SharedRead read = readSharedFile(folder_ + "/" + name, kMaxBytes);
        // One unreadable file does not hide the others; it is skipped and stays where it is.
        if (read.status != FileStatus::Ok) continue;
        if (auto result = parse(read.bytes, table)) {
            result->id = name;
            results.push_back(std::move(*result));
        }
    }
    return results;
}

bool PendingStore::keep(const std::string& table, PendingResult& result) const {
    // A path that would break the record's lines cannot be named in it.
    if (folder_.empty() || table.find('\n') != std::string::npos || !makeFolder(folder_))
        return false;
    // A result that has an id overwrites its own file, so keeping it again makes no second copy.
    // The id is stored only after the write succeeded, so a new result that failed still counts as
    // in memory only.
    const std::string id = result.id.empty() ? newId() : result.id;
    if (replaceFile(folder_ + "/" + id, record(table, result)) != ReplaceResult::Replaced)
        return false;
    result.id = id;
    return true;
}

void PendingStore::forget(const PendingResult& result) const {
    // Without an id the path would name the folder itself.
    if (folder_.empty() || result.id.empty()) return;
    ::unlink((folder_ + "/" + result.id).c_str());
}

}  // namespace zelmora
