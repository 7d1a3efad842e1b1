#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <optional>
#include <string>
#include <vector>

#include "fakes/FakeClock.h"
#include "platform/TextFile.h"
#include "records/RecordsTable.h"

namespace zelmora {

// The records tests' clock stands at second 0 of this date, which a name left empty becomes.
inline constexpr const char* kRecordsDate = "21.12.2026";

// The name dialog as a script: answers with a name, or nothing for a dialog closed otherwise,
// and counts how often it was shown.
struct ScriptedDialog {
    std::optional<QString> answer = QStringLiteral("UnNamed");
    int shown = 0;
    RecordsTable::NameAsker asker() {
        return [this] {
            ++shown;
            return answer;
        };
    }
};

// A records table in a folder of its own, the player's unstored results in another.
class RecordsFixture : public ::testing::Test {
  protected:
    RecordsFixture() { table.setPendingStore(PendingStore(stateDir.path().toStdString())); }
    // The files of results the player's store keeps.
    QStringList storedResults() const {
        return QDir(stateDir.path()).entryList({"result-*.txt"}, QDir::Files);
    }
    std::string path() const {
        return QDir(dir.path()).filePath("ZelmoraFathers.txt").toStdString();
    }
    std::string fileBytes() const { return readWholeFile(path()).value_or("<missing>"); }
    void writeFile(const std::string& bytes) const {
        QFile file(QString::fromStdString(path()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    // A file of entries named e1, e2, ... with the given scores.
    void writeTable(const std::vector<double>& scores) const {
        std::vector<std::string> lines;
        for (size_t i = 0; i < scores.size(); ++i) {
            lines.push_back("e" + std::to_string(i + 1));
            lines.push_back(" " + std::to_string(static_cast<long long>(scores[i])) + " ");
        }
        ASSERT_TRUE(writeTextLines(path(), lines));
    }

    QTemporaryDir dir;
    QTemporaryDir stateDir;
    FakeClock clock{0, kRecordsDate};
    RecordsTable table{dir.path(), clock};
    ScriptedDialog dialog;
};

}  // namespace zelmora
