#pragma once

#include <cctype>
#include <string>

namespace zelmora {

// A parameterised case's name from its description: every character a test name may not hold
// becomes an underscore.
template <typename Info>
std::string caseName(const Info& info) {
    std::string name = info.param.what;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

}  // namespace zelmora
