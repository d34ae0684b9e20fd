// Outside text in messages: quoted, with every byte a terminal could act on written as an escape.
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/Quote.h"

namespace {

TEST(Quote, EscapesWhatATerminalWouldActOnAndKeepsTheRest) {
    struct Case {
        std::string text, quoted;
    };
    const Case cases[] = {
        {"Spacebar", "'Spacebar'"},
        {"", "''"},
        {"\x1b[2J", "'\\x1b[2J'"},
        {"a\tb\r\n", "'a\\x09b\\x0d\\x0a'"},
        {"bell\x07\x7f", "'bell\\x07\\x7f'"},
        {"back\\slash", "'back\\\\slash'"},
        {"Jos\xc3\xa9 M\xc3\xbcller \xe2\x82\xac \xf0\x9f\x8f\x81", "'Jos\xc3\xa9 M\xc3\xbcller \xe2\x82\xac \xf0\x9f\x8f\x81'"},
        // C1 controls (U+009B is a one-byte CSI to some terminals), stray and overlong bytes.
        {"\xc2\x9b" "31m", "'\\xc2\\x9b31m'"},
        {"\x9b" "31m", "'\\x9b31m'"},
        {"\xc0\xaf", "'\\xc0\\xaf'"},
        {"\xe2\x82", "'\\xe2\\x82'"},
        {"\xed\xa0\x80", "'\\xed\\xa0\\x80'"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::Quote(c.text), c.quoted) << c.quoted;
}

TEST(Quote, CutsLongTextAfterTheLimit) {
    EXPECT_EQ(engine::Quote(std::string(500, 'a'), 4), "'aaaa'...");
    EXPECT_EQ(engine::Quote("abcd", 4), "'abcd'");
    EXPECT_EQ(engine::Quote(std::string(1 << 20, 'x')).size(), 120u + 5u);
}

}  // namespace
