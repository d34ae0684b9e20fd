#pragma once
#include <cstddef>
#include <string_view>

namespace engine::utf8 {

/// One character read from UTF-8 text: its code point and its length in bytes.
struct Decoded {
    char32_t codepoint = 0;
    std::size_t length = 0; ///< 0: the bytes at that place are no well-formed character
};

/// Reads the character that starts at byte `at`; overlong forms, surrogates and code points past
/// U+10FFFF are malformed too (the caller skips one byte and goes on).
inline Decoded Decode(std::string_view text, std::size_t at) {
    if (at >= text.size()) return {};
    const auto c = static_cast<unsigned char>(text[at]);
    const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || text.size() - at < length) return {};
    char32_t cp = length == 1 ? c : c & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next >> 6) != 0x2) return {};
        cp = (cp << 6) | (next & 0x3Fu);
    }
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[length] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return {};
    return {cp, length};
}

}  // namespace engine::utf8
