// The room protocol's text rules: names keep their letters in any alphabet, within their length,
// and never carry control or direction characters.
#include <gtest/gtest.h>

#include <string>

#include "host/RoomProtocol.h"

namespace {

namespace proto = host::rooms;

TEST(RoomProtocolTest, ANameKeepsPrintableUtf8AndIsCutAtACharacterWithinItsBytes) {
    struct Case {
        const char* what;
        std::string name, clean;
    } cases[] = {
        {"plain", "racer", "racer"},
        {"accents", "José Müller", "José Müller"},
        {"other alphabets", "Ωμέγα 東京", "Ωμέγα 東京"},
        {"control bytes", "a\x01\x1b[2Jb\x7f", "a[2Jb"},
        {"a C1 control", "a\xc2\x85" "b", "ab"},
        {"a right-to-left override", "evil\xe2\x80\xae" "gnp.exe", "evilgnp.exe"},
        {"malformed bytes", "ok\xff\xfe\xc3", "ok"},
        {"an overlong slash", "a\xc0\xaf" "b", "ab"},
        {"a lone surrogate", "a\xed\xa0\x80" "b", "ab"},
        {"nothing left", "\x01\x02", "player"},
        {"empty", "", "player"},
        {"cut at a character", std::string(30, 'e') , std::string(proto::kMaxName, 'e')},
    };
    for (const Case& c : cases) EXPECT_EQ(proto::CleanName(c.name), c.clean) << c.what;

    // Two-byte letters past the bound: cut between letters, never inside one.
    std::string many;
    for (int i = 0; i < 20; ++i) many += "é";
    const std::string cut = proto::CleanName(many);
    EXPECT_LE(cut.size(), proto::kMaxName);
    EXPECT_EQ(cut, many.substr(0, proto::kMaxName / 2 * 2));
    std::string three;
    for (int i = 0; i < 10; ++i) three += "東";
    EXPECT_EQ(proto::CleanName(three), three.substr(0, proto::kMaxName / 3 * 3));
}

}  // namespace
