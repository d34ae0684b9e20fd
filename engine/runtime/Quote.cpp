#include "engine/runtime/Quote.h"

namespace engine {

namespace {

// Length of the well-formed UTF-8 sequence at the start of `s`, or 0. C1 controls (U+0080 to
// U+009F) count as malformed: some terminals take them as escape sequences.
std::size_t Utf8Length(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    std::size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    if (n == 0 || s.size() < n) return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((b(i) & 0xC0) != 0x80) return 0;
    if (n == 2 && c == 0xC2 && b(1) < 0xA0) return 0;         // C1 controls
    if (n == 3 && c == 0xE0 && b(1) < 0xA0) return 0;         // overlong
    if (n == 3 && c == 0xED && b(1) >= 0xA0) return 0;        // surrogates
    if (n == 4 && c == 0xF0 && b(1) < 0x90) return 0;         // overlong
    if (n == 4 && c == 0xF4 && b(1) >= 0x90) return 0;        // beyond U+10FFFF
    return n;
}

}  // namespace

std::string Quote(std::string_view text, std::size_t maxBytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "'";
    std::size_t i = 0;
    while (i < text.size() && i < maxBytes) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            out += "\\\\";
            ++i;
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++i;
        } else if (const std::size_t n = c >= 0x80 ? Utf8Length(text.substr(i)) : 0; n > 0) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
            ++i;
        }
    }
    out += i < text.size() ? "'..." : "'";
    return out;
}

}  // namespace engine
