// The records file as libFuzzer makes it: read, listed, measured against, merged into and
// written back. Every entry of the file must be read with its own name bytes and the score the
// lenient reader gives for its line, and a name and a score read must survive their own rewrite.
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fakes/FakeClock.h"
#include "platform/Numeric.h"
#include "platform/TextFile.h"
#include "records/RecordsTable.h"
#include "records/Standing.h"
#include "support/RecordsColumns.h"

namespace {

class QuietView final : public zelmora::StandingEvents {
  public:
    void placeAtStart(int16_t) override {}
    void nextPlaceAhead(double) override {}
    void placeTaken(int16_t) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    static zelmora::FakeClock clock;
    {
        QFile file(dir.filePath(zelmora::RecordsTable::kFileName));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    // The results it cannot store wait in a store of its own, beside the file.
    const zelmora::PendingStore store(dir.filePath("state").toStdString());
    zelmora::RecordsTable table(dir.path(), clock);
    table.setPendingStore(store);
    table.Load_Best_Table();
    const auto lines = table.Fill_Best_Table();

    // The file's entries, two lines each after a byte-order mark; an incomplete last one is lost.
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    const auto fileLines = zelmora::splitLines(bytes);
    if (static_cast<size_t>(table.size()) != fileLines.size() / 2) std::abort();
    for (size_t i = 0; i < table.entries().size(); ++i) {
        const auto& entry = table.entries()[i];
        if (entry.name != fileLines[2 * i]) std::abort();
        const double score = zelmora::lenientNumber(fileLines[2 * i + 1]);
        if (entry.score != score) std::abort();
        // What is shown and written is plain digits that read back as the same score.
        const std::string& digits = entry.digits;
        if (digits.find_first_not_of("-.0123456789") != std::string::npos) std::abort();
        if (zelmora::lenientNumber(digits) != score) std::abort();
    }

    QuietView view;
    zelmora::Standing standing(view);
    standing.startGame(static_cast<int>(lines.size()));
    const int32_t result = size >= 4 ? static_cast<int32_t>(data[0] | data[1] << 8 | data[2] << 16 |
                                                            static_cast<uint32_t>(data[3]) << 24)
                                     : 0;
    static_cast<void>(standing.Update_Place(result, lines));

    // The typed name is taken from the input too: any text, also what the code page lacks.
    const QString typed = QString::fromUtf8(reinterpret_cast<const char*>(data),
                                            static_cast<qsizetype>(std::min<size_t>(size, 12)));
    const auto outcome = table.Add_Record(result, [&] { return std::optional<QString>(typed); });

    zelmora::RecordsTable reread(dir.path(), clock);
    reread.setPendingStore(store);
    reread.Load_Best_Table();
    if (outcome.saved &&
        (namesOf(reread) != namesOf(table) || scoresOf(reread) != scoresOf(table) ||
         digitsOf(reread) != digitsOf(table)))
        std::abort();
    return 0;
}
