#pragma once
// Readable names for the cases of parameterised tests (a name may hold letters, digits and
// underscores only), so a run lists "Lines/MalformedScriptTest.IsRefusedWithItsLineNumber/1_jump"
// rather than a dump of the case's bytes.
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

namespace testsupport {

// `text` with each run of other characters made one underscore; a minus sign that starts a number
// reads "Minus" and a plus sign "Plus", so "-1", "+1" and "1" stay apart.
inline std::string ParamName(std::string_view text) {
    std::string out;
    bool gap = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool digitNext = i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]));
        const bool afterWord = !out.empty() && !gap;
        std::string_view word;
        if (std::isalnum(c)) {
            if (gap && !out.empty()) out += '_';
            gap = false;
            out += static_cast<char>(c);
            continue;
        }
        if (c == '-' && digitNext && !afterWord) word = "Minus";
        else if (c == '+') word = "Plus";
        if (word.empty()) {
            gap = true;
            continue;
        }
        if (!out.empty()) out += '_';
        out += word;
        gap = false;
    }
    return out.empty() ? "Empty" : out;
}

// A whole number as a name: -3 reads "Minus3".
inline std::string ParamName(int value) { return ParamName(std::string_view(std::to_string(value))); }

// A number as a name, to six figures: 0.05 reads "0_05".
inline std::string ParamName(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return ParamName(std::string_view(text));
}

}  // namespace testsupport
