#pragma once

#include <string>
#include <vector>

#include "records/RecordsTable.h"

namespace zelmora {

// The records table's columns, as the tests compare them: the names' bytes, the scores, and
// the digits the file holds.
inline std::vector<std::string> namesOf(const RecordsTable& table) {
    std::vector<std::string> names;
    for (const RecordsTable::Entry& e : table.entries()) names.push_back(e.name);
    return names;
}

inline std::vector<double> scoresOf(const RecordsTable& table) {
    std::vector<double> scores;
    for (const RecordsTable::Entry& e : table.entries()) scores.push_back(e.score);
    return scores;
}

inline std::vector<std::string> digitsOf(const RecordsTable& table) {
    std::vector<std::string> digits;
    for (const RecordsTable::Entry& e : table.entries()) digits.push_back(e.digits);
    return digits;
}

}  // namespace zelmora
