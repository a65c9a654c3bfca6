#pragma once
#include <cctype>
#include <string>
#include <string_view>

namespace br::test {

// A readable test name for a parameterised case: the words of `text` joined in CamelCase, every
// character but letters and digits dropped ("centred, moved up" -> "CentredMovedUp").
inline std::string CaseName(std::string_view text) {
    std::string out;
    bool upper = true;
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (!std::isalnum(c)) {
            upper = true;
            continue;
        }
        out += upper ? static_cast<char>(std::toupper(c)) : ch;
        upper = false;
    }
    return out.empty() ? "Case" : out;
}

} // namespace br::test
