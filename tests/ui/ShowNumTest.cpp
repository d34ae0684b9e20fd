/*
 * Checks how a number string becomes a row of glyph images: which picture each character takes,
 * where its rectangle starts and how wide it is. A test builds a widget inside a live UiWorld,
 * sets its public fields, calls show and reads the pooled glyphs back by index. Expected positions
 * are pixels after scaling from an 800 by 480 layout. Repeated show calls on one widget reuse the
 * same glyphs, so several tests depend on the order of their calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ShowNum.h"
#include "ui/SimplifyShowNum.h"

using namespace uitest;
using Align = ShowNum::NumberAlignment;

namespace {

// Each entry is a separate Texture object, so comparing pointers later tells exactly which entry a
// glyph picked, though the pictures are all 1 by 1.
std::vector<std::shared_ptr<Texture>> Glyphs(int count) {
    std::vector<std::shared_ptr<Texture>> out;
    for (int i = 0; i < count; ++i) out.push_back(std::make_shared<Texture>(1, 1));
    return out;
}

// Thirteen entries cover indices 0 to 12, the highest that GlyphEntry returns; a smaller count
// makes the upper ones missing. Digits are 16 wide and punctuation 8, so a wrong choice of width
// shows up in the positions. Tests may still change fields on the returned widget, as long as they
// do it before show.
ShowNum& MakeTimeWidget(UiWorld&, int entries = 13) {
    GameObject& g = GameObject::Create("Time");
    g.transform().SetLocalPosition({0.5f, 0.5f, 2.0f});
    auto& n = g.AddComponent<ShowNum>();
    n.numberTextures = Glyphs(entries);
    n.pixelInset = {10.0f, 20.0f, 16.0f, 24.0f};
    n.punctuatePixelInset = {0.0f, 0.0f, 8.0f, 24.0f};
    return n;
}

// The results are compared with exact equality, which works because the layouts used here give
// whole numbers that a float holds exactly. The count must stay within the glyph pool, since the
// image pointer is used unchecked.
std::vector<float> Xs(const ShowNum& n, int count) {
    std::vector<float> xs;
    for (int i = 0; i < count; ++i) xs.push_back(n.glyphImage(i)->pixelInset.x);
    return xs;
}
std::vector<float> Widths(const ShowNum& n, int count) {
    std::vector<float> ws;
    for (int i = 0; i < count; ++i) ws.push_back(n.glyphImage(i)->pixelInset.width);
    return ws;
}

}  // namespace

TEST(ShowNum, GlyphMap) {
    // Digits map to their own value, while entry 10 is shared by the punctuation signs and 'k'. A
    // result of -1 means the character has no picture.
    struct Case {
        char c;
        int entry;
    } cases[] = {{'0', 0}, {'7', 7}, {'9', 9}, {',', 10}, {'/', 10}, {':', 10}, {'.', 10}, {'-', 10}, {'%', 10},
                 {'k', 10}, {'m', 11}, {'$', 11}, {'r', 12}, {'a', -1}, {' ', -1}, {'+', -1}};
    for (const Case& c : cases) EXPECT_EQ(ShowNum::GlyphEntry(c.c), c.entry) << c.c;
}

TEST(ShowNum, LeftAndRightRowsOfATimeAtTwoScreenSizes) {
    struct Case {
        int w, h;
        Align align;
        // Left starts at P.x and adds widths: 10, 26, 42, then only 8 for the colon gives 50, then
        // 66. Right puts the last glyph at P.x and goes back by the widths before it: 10 - (16 +
        // 16 + 8 + 16) = -46. At 1600 by 960 all of these double.
        std::vector<float> xs, widths;
    } cases[] = {
        {800, 480, Align::Left, {10, 26, 42, 50, 66}, {16, 16, 8, 16, 16}},
        {1600, 960, Align::Left, {20, 52, 84, 100, 132}, {32, 32, 16, 32, 32}},
        {800, 480, Align::Right, {-46, -30, -14, -6, 10}, {16, 16, 8, 16, 16}},
        {1600, 960, Align::Right, {-92, -60, -28, -12, 20}, {32, 32, 16, 32, 32}},
    };
    for (const Case& c : cases) {
        UiWorld u(c.w, c.h);
        ShowNum& n = MakeTimeWidget(u);
        n.show("12:05", 3, c.align);
        EXPECT_EQ(Xs(n, 5), c.xs) << c.w;
        EXPECT_EQ(Widths(n, 5), c.widths) << c.w;
        const float scaleY = static_cast<float>(c.h) / 480.0f;
        for (int i = 0; i < 5; ++i) {
            EXPECT_FLOAT_EQ(n.glyphImage(i)->pixelInset.y, 20.0f * scaleY);
            EXPECT_FLOAT_EQ(n.glyphImage(i)->pixelInset.height, 24.0f * scaleY);
            // The depth argument becomes the glyph's local z as given; the widget's own z of 2 is
            // not added to it.
            EXPECT_FLOAT_EQ(n.glyph(i)->transform().localPosition().z, 3.0f);
            EXPECT_EQ(n.glyph(i)->transform().localScale(), Vector3(0.0f, 0.0f, 1.0f));
        }
        EXPECT_EQ(n.glyph(2)->name(), "num:");
        EXPECT_EQ(n.glyphImage(2)->texture, n.numberTextures[10]);
        EXPECT_EQ(n.glyphImage(4)->texture, n.numberTextures[5]);
        // Index 5 is the first slot after the five characters and must stay without a picture.
        EXPECT_EQ(n.glyphImage(5)->texture, nullptr);
        EXPECT_EQ(n.showNum, "12:05");
    }
}

// A right-aligned column whose rows end on different signs keeps one right edge when asked to:
// a row ending on a digit draws as before, one ending on a wider or narrower sign moves over.
TEST(ShowNum, RightRowsCanEndOnTheEdgeOfADigitAtTheirRectangle) {
    struct Case {
        const char* text;
        bool aligned;
        std::vector<float> xs;
    } cases[] = {
        {"12:05", true, {-46, -30, -14, -6, 10}},  // ends on a digit: as the plain rule
        {"57m", false, {-22, -6, 10}},             // the plain rule: the 30-wide "m" starts at P.x
        {"57m", true, {-36, -20, -4}},             // ends at 10 + 16, where a digit would
        {"05:", true, {-14, 2, 18}},               // a narrow last sign moves right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.aligned ? " aligned" : ""));
        UiWorld u;
        ShowNum& n = MakeTimeWidget(u);
        n.SpecialChar = "m";
        n.specialPixelInset = {{0, 0, 30, 24}};
        // The aligned rule shifts the whole row by the digit width minus the last glyph's width:
        // 16 - 30 = -14 for "57m", and 16 - 8 = +8 for "05:".
        n.rightEdgeAligned = c.aligned;
        n.show(c.text, 0, Align::Right);
        const int count = static_cast<int>(c.xs.size());
        EXPECT_EQ(Xs(n, count), c.xs);
        if (c.aligned) {
            const auto* last = n.glyphImage(count - 1);
            EXPECT_FLOAT_EQ(last->pixelInset.x + last->pixelInset.width, 26.0f);
        }
    }
}

TEST(ShowNum, MiddleUsesAFixedPitchCentredOnTheMiddleGlyph) {
    UiWorld u;
    ShowNum& n = MakeTimeWidget(u);
    n.pixelInset = {100.0f, 0.0f, 20.0f, 30.0f};
    // The pitch is 20 + 2 = 22, and the glyph at index n / 2 sits on P.x, so three glyphs start at
    // 100 - 22 = 78.
    n.space = 2.0f;
    n.show("123", 0, Align::Middle);
    EXPECT_EQ(Xs(n, 3), (std::vector<float>{78, 100, 122}));
    n.show("1:23", 0, Align::Middle);  // n = 4: the glyph at index 2 sits on the rectangle
    EXPECT_EQ(Xs(n, 4), (std::vector<float>{56, 78, 100, 122}));
    EXPECT_EQ(Widths(n, 4), (std::vector<float>{20, 20, 20, 20}));  // no punctuation size in Middle
}

TEST(ShowNum, MoreThanTenCharactersDrawTheFirstTenInTheirPlaces) {
    UiWorld u;
    ShowNum& n = MakeTimeWidget(u);
    n.show("123456789012", 0, Align::Right);
    // Right counts all twelve: the first glyph starts 11 digits left of P.x.
    EXPECT_FLOAT_EQ(n.glyphImage(0)->pixelInset.x, 10.0f - 11.0f * 16.0f);
    // Two undrawn characters still follow index 9, so it starts two digits left of P.x.
    EXPECT_FLOAT_EQ(n.glyphImage(9)->pixelInset.x, 10.0f - 2.0f * 16.0f);
    EXPECT_EQ(n.glyph(9)->name(), "num0");
    n.show("123456789012", 0, Align::Middle);
    // Middle also counts all twelve characters: index 6 lies on P.x and the first glyph six
    // pitches to its left.
    EXPECT_FLOAT_EQ(n.glyphImage(0)->pixelInset.x, 10.0f - 6.0f * 16.0f);
    // Two long texts have been shown by now, and the child count still equals the pool size, so
    // show adds no glyph objects.
    EXPECT_EQ(n.gameObject().transform().childCount(), ShowNum::POOL_CAPTICY);
}

TEST(ShowNum, BlanksAndNegatives) {
    UiWorld u;
    ShowNum& n = MakeTimeWidget(u);
    n.show("123", 0, Align::Left);
    // The empty text follows a real one on purpose: it proves that old pictures are cleared.
    n.show("", 0, Align::Left);
    for (int i = 0; i < ShowNum::POOL_CAPTICY; ++i) EXPECT_EQ(n.glyphImage(i)->texture, nullptr);

    n.show("abc", 0, Align::Left);
    EXPECT_EQ(Xs(n, 3), (std::vector<float>{10, 18, 26}));  // punctuation width, no picture
    for (int i = 0; i < 3; ++i) EXPECT_EQ(n.glyphImage(i)->texture, nullptr);

    n.show(-5, 0, Align::Left);
    EXPECT_EQ(n.glyphImage(0)->texture, n.numberTextures[10]);
    EXPECT_EQ(n.glyphImage(1)->texture, n.numberTextures[5]);
    EXPECT_EQ(n.showNum, "-5");
}

TEST(ShowNum, MissingPicturesAndSizesDrawBlankGlyphs) {
    UiWorld u;
    ShowNum& n = MakeTimeWidget(u, 11);  // no entries 11 and 12
    n.SpecialChar = "$1";
    n.specialPixelInset = {Rect{0.0f, 0.0f, 12.0f, 24.0f}};  // "1" has no size entry
    n.show("$1r", 0, Align::Left);
    EXPECT_EQ(n.glyphImage(0)->texture, nullptr);  // entry 11 is past the array
    EXPECT_EQ(n.glyphImage(1)->texture, nullptr);  // its size entry is missing
    EXPECT_EQ(n.glyphImage(2)->texture, nullptr);
    // '$' takes its special width of 12, so "1" starts at 22. Without a size entry "1" falls back
    // to the digit width of 16, which puts 'r' at 38 with the punctuation width of 8.
    EXPECT_EQ(Xs(n, 3), (std::vector<float>{10, 22, 38}));
    EXPECT_EQ(Widths(n, 3), (std::vector<float>{12, 16, 8}));
}

TEST(ShowNum, ASpecialCharacterWithoutASizeIsLoggedOnce) {
    UiWorld u;
    ShowNum& n = MakeTimeWidget(u);
    n.SpecialChar = "$1";
    n.specialPixelInset = {Rect{0.0f, 0.0f, 12.0f, 24.0f}};  // "1" has no size entry
    // The rows run in order on one widget. "$2" does not contain the unsized character, "$1"
    // triggers the message, and the later rows must stay silent because it has already been
    // logged.
    const struct {
        const char* text;
        bool logged;
    } shows[] = {{"$2", false}, {"$1", true}, {"$11", false}, {"1", false}};
    for (const auto& s : shows) {
        // Capturing anew for each row keeps the message of an earlier row out of the next check.
        testing::internal::CaptureStderr();
        n.show(s.text, 0, Align::Left);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find("'1' on 'Time' is a special character without a size entry") != std::string::npos, s.logged)
            << s.text << ": " << log;
    }
}

TEST(ShowNum, SpecialCharactersTakeTheirOwnSize) {
    UiWorld u;
    ShowNum& n = MakeTimeWidget(u);
    n.SpecialChar = "1";
    n.specialPixelInset = {Rect{0.0f, 0.0f, 10.0f, 20.0f}};
    n.show("$11", 0, Align::Left);
    // Here '$' is not listed as special, so it takes the punctuation width: 10 + 8 = 18, then 18 +
    // 10 = 28. The special size changes only the rectangle; the picture still comes from entry 1.
    EXPECT_EQ(Xs(n, 3), (std::vector<float>{10, 18, 28}));
    EXPECT_FLOAT_EQ(n.glyphImage(1)->pixelInset.height, 20.0f);
    EXPECT_EQ(n.glyphImage(1)->texture, n.numberTextures[1]);
}

TEST(ShowNum, HideKeepsTheRectanglesAndTheWidgetHidesItsGlyphs) {
    UiWorld u;
    ShowNum& n = MakeTimeWidget(u);
    n.show("42", 0, Align::Left);
    Rect before = n.glyphImage(1)->pixelInset;
    n.Hide();
    EXPECT_EQ(n.glyphImage(1)->texture, nullptr);
    EXPECT_EQ(n.glyphImage(1)->pixelInset, before);
    // Showing again restores the pictures that Hide removed, so the isDrawn check below depends on
    // the inactive widget and not on an empty texture.
    n.show("42", 0, Align::Left);
    n.gameObject().SetActive(false);
    EXPECT_FALSE(n.glyphImage(0)->isDrawn());
}

TEST(SimplifyShowNum, DrawsItsTextAtCreationAndRightDrawsAsLeft) {
    UiWorld u(1600, 960);
    SimplifyShowNum* s = nullptr;
    {
        BuildScope scope;  // fields set before it wakes, as a builder does
        GameObject& g = GameObject::Create("Label");
        g.transform().SetLocalPosition({0.5f, 0.5f, 0.0f});
        s = &g.AddComponent<SimplifyShowNum>();
        s->numberTextures = Glyphs(13);
        s->pixelInset = {10.0f, 20.0f, 16.0f, 24.0f};
        s->isAwakeShow = true;
        s->awakeShowStr = "3:2";
    }
    ASSERT_EQ(s->showNum, "3:2");
    EXPECT_EQ(s->GetTexture(1)->texture, s->numberTextures[10]);
    // At twice the layout size the row starts at 20 with a pitch of 32, so the colon is at 52 and
    // as wide as a digit.
    EXPECT_FLOAT_EQ(s->GetTexture(1)->pixelInset.x, 52.0f);  // fixed pitch, no punctuation size
    EXPECT_FLOAT_EQ(s->GetTexture(1)->pixelInset.width, 32.0f);
    // An index past the last glyph gives null.
    EXPECT_EQ(s->GetTexture(10), nullptr);
    EXPECT_FLOAT_EQ(s->GetTexture(0)->transform().localPosition().z, 5.0f);

    s->show("12", 0, SimplifyShowNum::NumberAlignment::Right);
    EXPECT_FLOAT_EQ(s->GetTexture(0)->pixelInset.x, 20.0f);
    EXPECT_FLOAT_EQ(s->GetTexture(1)->pixelInset.x, 52.0f);
    s->show(123, 0, SimplifyShowNum::NumberAlignment::Middle);
    // For three characters, index 1 sits on the rectangle at 20, which leaves the first one pitch
    // to its left at -12.
    EXPECT_FLOAT_EQ(s->GetTexture(0)->pixelInset.x, 20.0f - 32.0f);
    EXPECT_EQ(s->GetTexture(2)->texture, s->numberTextures[3]);
}
