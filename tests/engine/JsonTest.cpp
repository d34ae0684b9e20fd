/*
 * Checks the JSON layer from text to typed records and back. ParseJson turns text into a Json or
 * nullopt, the Read functions take one typed value from an object or give nullopt, and WriteRecord
 * and ReadRecord move whole structs by way of their Fields tuple. The structs here serve as sample
 * records, and their defaulted equality lets a test compare a complete result at once. Much of the
 * weight is on refusal: bad text, wrong types and values out of range must be turned down without
 * an exception and without a half-filled record.
 */
#include "engine/json/Json.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using engine::Json;

namespace {

// The shape of an online motion record: ints then doubles.
struct Motion {
    // The tests fill this struct with positional braces, so the declaration order matters to them
    // as well as the order in Fields.
    int MessageId = 0;
    int netId = 0;
    int ids = 0;
    double startTime = 0;
    double px = 0, py = 0, pz = 0;
    double aw = 0;
    // Pairs each key with a member pointer. The order in the tuple is the order of the keys in the
    // written text, and a member left out of it would be neither written nor read.
    static constexpr auto Fields() {
        return std::make_tuple(engine::JsonField("MessageId", &Motion::MessageId),
                               engine::JsonField("netId", &Motion::netId), engine::JsonField("ids", &Motion::ids),
                               engine::JsonField("startTime", &Motion::startTime),
                               engine::JsonField("px", &Motion::px), engine::JsonField("py", &Motion::py),
                               engine::JsonField("pz", &Motion::pz), engine::JsonField("aw", &Motion::aw));
    }
    bool operator==(const Motion&) const = default;
};

struct Inner {
    int level = 0;
    std::string label;
    static constexpr auto Fields() {
        return std::make_tuple(engine::JsonField("level", &Inner::level), engine::JsonField("label", &Inner::label));
    }
    bool operator==(const Inner&) const = default;
};

// Every supported field type once.
struct Everything {
    int i = 0;
    long long big = 0;
    float f = 0;
    double d = 0;
    bool flag = false;
    std::string name;
    glm::vec3 pos{0};
    glm::quat rot{1, 0, 0, 0};
    Inner inner;
    static constexpr auto Fields() {
        return std::make_tuple(engine::JsonField("i", &Everything::i), engine::JsonField("big", &Everything::big),
                               engine::JsonField("f", &Everything::f), engine::JsonField("d", &Everything::d),
                               engine::JsonField("flag", &Everything::flag),
                               engine::JsonField("name", &Everything::name), engine::JsonField("pos", &Everything::pos),
                               engine::JsonField("rot", &Everything::rot),
                               engine::JsonField("inner", &Everything::inner));
    }
    bool operator==(const Everything&) const = default;
};

Everything Sample() {
    Everything e;
    e.i = -123456;
    // This is 2^53 + 1. Passing through a double would turn it into 9007199254740992, and the
    // round trip would fail.
    e.big = 9007199254740993LL;  // not representable as a double
    e.f = 0.1f;
    e.d = 1.0 / 3.0;
    e.flag = true;
    // A quote, a newline and a two-byte UTF-8 character, so that both escaping and non-ASCII text
    // go through the round trip.
    e.name = "p\"1\"\n\xc3\xa9";
    e.pos = {1.5f, -2.25f, 1e-7f};
    e.rot = glm::quat(0.5f, -0.5f, 0.5f, 0.5f);  // w, x, y, z
    e.inner = {7, "seven"};
    return e;
}

// On bad text it records a test failure and hands back a default Json, so the caller carries on
// instead of reading an empty optional.
Json Parsed(const std::string& text) {
    auto j = engine::ParseJson(text);
    EXPECT_TRUE(j) << text;
    return j ? *j : Json();
}

}  // namespace

TEST(Json, KeysKeepInsertionOrder) {
    Json j;
    j["MessageId"] = 10001;
    j["myId"] = 2;
    j["MyOnlineId"] = "p2";
    j["LocalTime"] = 12.5;
    EXPECT_EQ(engine::Dump(j), R"({"MessageId":10001,"myId":2,"MyOnlineId":"p2","LocalTime":12.5})");

    // Neither level is in alphabetical order, so a container that sorted its keys would change the
    // text.
    const std::string text = R"({"z":1,"a":2,"m":{"y":3,"b":4}})";
    EXPECT_EQ(engine::Dump(Parsed(text)), text);
}

TEST(Json, ReadIntAcceptsOnlyWholeInt32Numbers) {
    struct Case {
        const char* value;
        std::optional<int> expected;
    };
    // The test is on the value, not the spelling: 3.0 is whole and passes, while 1e10 is whole but
    // too large. Plain casts would hide the rest: -0.25 would become 0, and 18446744073709551615
    // would wrap to -1.
    const Case cases[] = {
        {"5", 5},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483647", std::numeric_limits<int>::max()},
        {"3.0", 3},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"18446744073709551615", std::nullopt},
        {"1e10", std::nullopt},
        {"3.5", std::nullopt},
        {"-0.25", std::nullopt},
        {"\"3\"", std::nullopt},
        {"true", std::nullopt},
        {"null", std::nullopt},
        {"[3]", std::nullopt},
        {"{\"v\":3}", std::nullopt},
    };
    for (const Case& c : cases) {
        // The value is pasted in as JSON text, so each case goes through the parser's own choice
        // of number type first.
        Json obj = Parsed(std::string(R"({"v":)") + c.value + "}");
        EXPECT_EQ(engine::ReadInt(obj, "v"), c.expected) << c.value;
    }
}

TEST(Json, ReadFloatAndDoubleAcceptOnlyFiniteNumbers) {
    struct Case {
        Json value;
        std::optional<double> asDouble;
        std::optional<float> asFloat;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Built as Json values and not parsed from text, since JSON text has no way to write NaN or
    // infinity.
    const Case cases[] = {
        {1.5, 1.5, 1.5f},
        {-2, -2.0, -2.0f},
        {1e300, 1e300, std::nullopt},  // past the float range
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt, std::nullopt},
        {inf, std::nullopt, std::nullopt},
        {-inf, std::nullopt, std::nullopt},
        {"1.5", std::nullopt, std::nullopt},
        {true, std::nullopt, std::nullopt},
        {nullptr, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        Json obj;
        obj["v"] = c.value;
        EXPECT_EQ(engine::ReadDouble(obj, "v"), c.asDouble) << engine::Dump(c.value);
        EXPECT_EQ(engine::ReadFloat(obj, "v"), c.asFloat) << engine::Dump(c.value);
    }
}

TEST(Json, ReadersRejectWrongTypesMissingKeysAndNonObjects) {
    Json obj = Parsed(R"({"b":true,"s":"text","o":{"k":1},"n":1,"a":[1]})");
    // Comparing an optional with a plain value is true only if it holds that value, so a nullopt
    // fails here too.
    EXPECT_EQ(engine::ReadBool(obj, "b"), true);
    EXPECT_EQ(engine::ReadString(obj, "s"), "text");
    EXPECT_EQ(engine::ReadObject(obj, "o"), Parsed(R"({"k":1})"));

    EXPECT_EQ(engine::ReadBool(obj, "n"), std::nullopt);  // 1 is not a bool
    EXPECT_EQ(engine::ReadBool(obj, "s"), std::nullopt);
    EXPECT_EQ(engine::ReadString(obj, "n"), std::nullopt);
    EXPECT_EQ(engine::ReadString(obj, "b"), std::nullopt);
    EXPECT_EQ(engine::ReadObject(obj, "a"), std::nullopt);
    EXPECT_EQ(engine::ReadObject(obj, "s"), std::nullopt);
    EXPECT_EQ(engine::ReadInt(obj, "missing"), std::nullopt);
    EXPECT_EQ(engine::ReadString(obj, "missing"), std::nullopt);

    // The reader must give nullopt when the outer value is no object at all, even for the array,
    // which is a container but has no keys.
    for (const char* notObject : {"[1,2]", "5", "\"v\"", "null"}) {
        Json j = Parsed(notObject);
        EXPECT_EQ(engine::ReadInt(j, "v"), std::nullopt) << notObject;
        EXPECT_EQ(engine::ReadDouble(j, "v"), std::nullopt) << notObject;
        EXPECT_EQ(engine::ReadObject(j, "v"), std::nullopt) << notObject;
    }
}

TEST(Json, MalformedTextParsesToNulloptWithoutThrowing) {
    const char* cases[] = {"", "   ", "{", "{\"a\":}", "[1,]", "nul", "{\"a\":1} x", "NaN", "{'a':1}",
                           "{\"a\":1,}", "\"unterminated", "\xff\xfe"};
    for (const char* text : cases) {
        std::string error;
        std::optional<Json> j;
        EXPECT_NO_THROW(j = engine::ParseJson(text, &error)) << text;
        EXPECT_FALSE(j) << text;
        // A refusal must come with a reason whenever the caller passes a string for it.
        EXPECT_FALSE(error.empty()) << text;
        // The same text again without the error argument, which callers may leave out.
        EXPECT_NO_THROW(j = engine::ParseJson(text)) << text;
    }
}

// Whatever walks a parsed value (a dump in a warning, a comparison) recurses: text nested past
// the bound is refused whole, however it nests, and a long token never makes a long reason.
TEST(Json, DeepOrLongTextIsRefusedWithAShortReason) {
    // nested(2, '[', ']', "1") gives "[[1]]".
    auto nested = [](int depth, char open, char close, const std::string& inner) {
        return std::string(depth, open) + inner + std::string(depth, close);
    };
    struct Case {
        const char* what;
        std::string text;
        bool parses;
    };
    // The bound itself is still accepted and one more level is not. One deep member spoils the
    // whole text, so the good "ok" beside it is not returned either. The two 1 MB cases fail for
    // other reasons than depth, and check that the reason does not quote the whole token.
    const Case cases[] = {
        {"arrays to the bound", nested(engine::kMaxJsonDepth, '[', ']', "1"), true},
        {"arrays one past the bound", nested(engine::kMaxJsonDepth + 1, '[', ']', "1"), false},
        {"200 KB of brackets", nested(100000, '[', ']', ""), false},
        {"objects past the bound", [&] {
             std::string t;
             // The loop includes kMaxJsonDepth itself, so it opens one object more than the bound,
             // and the closing braces match that count.
             for (int i = 0; i <= engine::kMaxJsonDepth; ++i) t += "{\"a\":";
             return t + "1" + std::string(engine::kMaxJsonDepth + 1, '}');
         }(), false},
        {"a deep value beside good ones", "{\"ok\": 1, \"deep\": " + nested(1000, '[', ']', "") + "}", false},
        {"a broken 1 MB string", "{\"a\": \"" + std::string(1 << 20, 'x'), false},
        {"a 1 MB number past any range", "[1" + std::string(1 << 20, '0') + "]", false},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<Json> j;
        EXPECT_NO_THROW(j = engine::ParseJson(c.text, &error)) << c.what;
        // The reason is cut in the message as well, so that a failure here cannot flood the test
        // output.
        EXPECT_EQ(j.has_value(), c.parses) << c.what << ": " << error.substr(0, 300);
        EXPECT_LT(error.size(), 300u) << c.what;
        if (j) {
            // Text that was accepted must also survive the recursive walk of a dump.
            EXPECT_FALSE(engine::Dump(*j).empty()) << c.what;
        }
    }
}

TEST(Json, ExcerptCutsBetweenCharactersAndSaysHowLongTheTextWas) {
    EXPECT_EQ(engine::Excerpt("short", 10), "short");
    // The limit and the reported length are both in bytes: the first 10 of 13 are kept.
    EXPECT_EQ(engine::Excerpt("0123456789abc", 10), "0123456789... (13 bytes)");
    // "é" is two bytes: a cut inside it backs off before it.
    EXPECT_EQ(engine::Excerpt("abc\xc3\xa9xyz", 4), "abc... (8 bytes)");
    EXPECT_EQ(engine::Excerpt("", 0), "");
}

TEST(Json, DumpReplacesInvalidUtf8InsteadOfThrowing) {
    Json j;
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // \xff escape.
    j["s"] = std::string("a\xff" "b");
    std::string text;
    EXPECT_NO_THROW(text = engine::Dump(j));
    EXPECT_TRUE(engine::ParseJson(text));
}

TEST(Json, MotionRecordIsWrittenInFieldOrder) {
    // Whole doubles keep their ".0" in the text, so -2 is written as -2.0, while the int fields
    // have no point.
    Motion m{10009, 7, 2, 100.25, 1.5, -2, 0.1, 1};
    EXPECT_EQ(engine::Dump(engine::WriteRecord(m)),
              R"({"MessageId":10009,"netId":7,"ids":2,"startTime":100.25,"px":1.5,"py":-2.0,"pz":0.1,"aw":1.0})");
}

TEST(Json, RecordSurvivesARoundTripThroughText) {
    const Everything sent = Sample();
    Everything got;
    // The record goes through actual text, not just a Json value, so number formatting and
    // escaping are tested too: 0.1f and 1.0 / 3.0 must come back bit for bit equal.
    ASSERT_TRUE(engine::ReadRecord(Parsed(engine::Dump(engine::WriteRecord(sent))), got));
    EXPECT_EQ(got, sent);

    Json j = engine::WriteRecord(sent);
    j["pos"]["z"] = 0.75;
    EXPECT_EQ(engine::Dump(j["pos"]), R"({"x":1.5,"y":-2.25,"z":0.75})");
    // The text has w last, while the glm constructor in Sample takes it first: (0.5, -0.5, 0.5,
    // 0.5) means w 0.5 and x -0.5.
    EXPECT_EQ(engine::Dump(j["rot"]), R"({"x":-0.5,"y":0.5,"z":0.5,"w":0.5})");
}

TEST(Json, RecordWithAMissingOrWrongValueIsRejectedAndLeftUnchanged) {
    const Json good = engine::WriteRecord(Sample());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void(Json&)> spoil;
    };
    // Each case spoils one thing in an otherwise good record. 4294967296 is 2^32, which a cast to
    // a 32-bit int would turn into 0, and 1e40 is finite as a double but past the largest float,
    // about 3.4e38.
    const Case cases[] = {
        {"missing int", [](Json& j) { j.erase("i"); }},
        {"missing nested", [](Json& j) { j.erase("inner"); }},
        {"missing nested field", [](Json& j) { j["inner"].erase("label"); }},
        {"missing quat w", [](Json& j) { j["rot"].erase("w"); }},
        {"int as string", [](Json& j) { j["i"] = "5"; }},
        {"int with fraction", [](Json& j) { j["i"] = 5.5; }},
        {"int out of range", [](Json& j) { j["i"] = 4294967296LL; }},
        {"long long with fraction", [](Json& j) { j["big"] = 0.5; }},
        {"float NaN", [nan](Json& j) { j["f"] = nan; }},
        {"float past range", [](Json& j) { j["f"] = 1e40; }},
        {"double infinite", [](Json& j) { j["d"] = std::numeric_limits<double>::infinity(); }},
        {"double as null", [](Json& j) { j["d"] = nullptr; }},
        {"bool as number", [](Json& j) { j["flag"] = 1; }},
        {"string as number", [](Json& j) { j["name"] = 3; }},
        {"vector as array", [](Json& j) { j["pos"] = Json::array({1, 2, 3}); }},
        {"vector with NaN", [nan](Json& j) { j["pos"]["y"] = nan; }},
        {"nested wrong type", [](Json& j) { j["inner"]["level"] = false; }},
        {"not an object", [](Json& j) { j = Json::array({1}); }},
    };
    Everything kept;
    kept.i = 42;
    kept.name = "kept";
    for (const Case& c : cases) {
        // A new copy for each case, so that one spoiled field does not carry over into the next.
        Json spoilt = good;
        c.spoil(spoilt);
        Everything record = kept;
        EXPECT_FALSE(engine::ReadRecord(spoilt, record)) << c.what;
        // ReadRecord is all or nothing. In the nested cases the bad value sits in the last field,
        // after all the others could be read, and still none of them may reach the caller's
        // record.
        EXPECT_EQ(record, kept) << c.what;
    }
}

TEST(Json, RecordIgnoresExtraKeys) {
    Json j = engine::WriteRecord(Motion{10009, 1, 0, 0, 0, 0, 0, 1});
    // No entry in Fields names this key; reading goes by the fields and passes over whatever else
    // the object holds.
    j["extra"] = "ignored";
    Motion m;
    ASSERT_TRUE(engine::ReadRecord(j, m));
    EXPECT_EQ(m, (Motion{10009, 1, 0, 0, 0, 0, 0, 1}));
}
