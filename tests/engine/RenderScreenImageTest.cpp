/*
 * Checks where screen images and text blocks land, in pixels, on an 800 x 480 screen whose y runs
 * upwards from the bottom. Most tests build a GameObject, give it a position in fractions of the
 * screen and an inset or offset in pixels, then compare GetScreenRect, HitTest or DrawnRect with
 * numbers worked out by hand. Others cover reference-screen scaling, when an image counts as
 * drawn, the text texture and the font fallback. The reference screen lives outside the fixture,
 * so the test that changes it has to put it back.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/ScreenText.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

// gtest builds a new fixture object for each test, so each one gets its own HeadlessWorld.
class ScreenSpace : public ::testing::Test {
protected:
    // The expected pixels are worked out for this size: 0.5 across is 400 and 0.25 up is 120.
    // Another size would need new numbers.
    void SetUp() override { Screen::SetSize(800, 480); }
    testsupport::HeadlessWorld world;
};

// Position and scale are in fractions of the screen, inset and expected in pixels. The z of the
// position plays no part in the rectangle, as the row with z = 3 shows.
struct RectCase {
    const char* name;
    Vector3 position;
    Vector3 scale;
    Rect inset;
    Rect expected;
};

// Along each axis the size is inset size + scale x screen, and the start is position x screen +
// inset start - half the scaled part. In the centred row x is 400 - 50 - 40 = 310 and the width
// 100 + 80 = 180; y is 240 - 20 - 24 = 196 and the height 40 + 48 = 88.
TEST_F(ScreenSpace, ImageRectIsPixelInsetAroundScreenPointPlusScaledScreen) {
    const RectCase cases[] = {
        {"zero scale: the inset alone", {0.5f, 0.25f, 0.0f}, {0, 0, 1}, {-50, -20, 100, 40}, {350, 100, 100, 40}},
        {"origin corner", {0, 0, 3}, {0, 0, 0}, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {"scale adds scale x screen, centred", {0.5f, 0.5f, 0}, {0.1f, 0.1f, 1}, {-50, -20, 100, 40}, {310, 196, 180, 88}},
        {"full-screen background", {0.5f, 0.5f, 0}, {1, 1, 1}, {0, 0, 0, 0}, {0, 0, 800, 480}},
    };
    for (const auto& c : cases) {
        auto& g = GameObject::Create("img");
        g.transform().SetLocalPosition(c.position);
        g.transform().SetLocalScale(c.scale);
        auto& img = g.AddComponent<ScreenImage>();
        img.pixelInset = c.inset;
        Rect r = img.GetScreenRect();
        EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.name;
        EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.name;
        EXPECT_FLOAT_EQ(r.width, c.expected.width) << c.name;
        EXPECT_FLOAT_EQ(r.height, c.expected.height) << c.name;
    }
}

// The reference screen is the program's: reference rectangles and the equal-ratio fit follow the
// one it names, and before it names one a reference rectangle is in fractions of the screen.
TEST_F(ScreenSpace, ReferenceRectanglesFollowTheScreenTheProgramNames) {
    // Kept so that the program's own reference screen can be restored at the end.
    const Vector2 programs = ReferenceScreen();
    struct Case {
        const char* what;
        Vector2 reference;
        ScreenFit fit;
        Rect given, expected;
    };
    // In the equal-ratio row the ratios are 800/200 = 4 and 480/240 = 2. The smaller one is used,
    // so the 200 wide reference becomes 400 and is centred with 200 pixels free on each side: x =
    // 50 x 2 + 200 = 300, y = 50 x 2 = 100.
    const Case cases[] = {
        {"stretch by each ratio", {400, 240}, ScreenFit::Stretch, {100, 60, 40, 24}, {200, 120, 80, 48}},
        {"equal ratio keeps the shape", {200, 240}, ScreenFit::EqualRatio, {50, 50, 100, 100}, {300, 100, 200, 200}},
        {"none keeps the pixels", {400, 240}, ScreenFit::None, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"a unit screen: fractions", {1, 1}, ScreenFit::Stretch, {0.25f, 0.5f, 0.5f, 0.25f}, {200, 240, 400, 120}},
    };
    for (const Case& c : cases) {
        SetReferenceScreen(c.reference.x, c.reference.y);
        EXPECT_EQ(ReferenceRectOnScreen(c.given, c.fit), c.expected) << c.what;
    }
    SetReferenceScreen(0, 480);  // not a screen: ignored
    // The last row of the table left a 1 x 1 reference, and the refused call must not disturb it.
    EXPECT_EQ(ReferenceScreen(), Vector2(1, 1));
    // The checks above are EXPECTs, which carry on after a failure, so this line is reached even
    // when a row fails.
    SetReferenceScreen(programs.x, programs.y);
}

// The rectangle spans 350 to 450 across and 100 to 140 up. Its lower bounds are inside and its
// upper bounds outside, so two buttons that touch never both take a point on their shared edge.
TEST_F(ScreenSpace, HitTestTakesLeftAndBottomEdgesOnly) {
    auto& g = GameObject::Create("button");
    g.transform().SetLocalPosition({0.5f, 0.25f, 1});
    g.transform().SetLocalScale({0, 0, 1});
    auto& img = g.AddComponent<ScreenImage>();
    img.pixelInset = {-50, -20, 100, 40};
    struct { Vector2 p; bool inside; } cases[] = {
        {{400, 120}, true}, {{350, 100}, true}, {{449.9f, 139.9f}, true},
        {{450, 120}, false}, {{400, 140}, false}, {{349.9f, 120}, false}, {{400, 99.9f}, false},
    };
    for (auto& c : cases) EXPECT_EQ(img.HitTest(c.p), c.inside) << c.p.x << "," << c.p.y;
}

// The widget's point is (200, 360) and the glyph adds no offset of its own, so the inset gives 200
// + 5 = 205 and 360 - 10 = 350. Depth is the sum of both z values, 2 + 3 = 5.
TEST_F(ScreenSpace, GlyphUnderAWidgetSitsAtTheWidgetsPointAndDepth) {
    auto& widget = GameObject::Create("coins");
    widget.transform().SetLocalPosition({0.25f, 0.75f, 2});
    auto& glyph = GameObject::Create("num1", &widget);
    glyph.transform().SetLocalPosition({0, 0, 3});
    glyph.transform().SetLocalScale({0, 0, 1});
    auto& img = glyph.AddComponent<ScreenImage>();
    img.pixelInset = {5, -10, 20, 30};
    Rect r = img.GetScreenRect();
    EXPECT_FLOAT_EQ(r.x, 205);
    EXPECT_FLOAT_EQ(r.y, 350);
    EXPECT_FLOAT_EQ(img.depth(), 5);
}

// The viewport starts at 0.5 x 800 = 400 and 0.25 x 480 = 120, which moves the inset's (10, 10) to
// (410, 130).
TEST_F(ScreenSpace, CameraRectMovesTheImageByTheViewportOrigin) {
    auto& camObj = GameObject::Create("RenderCam");
    auto& cam = camObj.AddComponent<Camera>();
    cam.rect = {0.5f, 0.25f, 0.5f, 0.5f};
    auto& g = GameObject::Create("card");
    g.transform().SetLocalScale({0, 0, 1});
    auto& img = g.AddComponent<ScreenImage>();
    img.pixelInset = {10, 10, 50, 50};
    Rect r = img.GetScreenRect(&cam);
    EXPECT_FLOAT_EQ(r.x, 410);
    EXPECT_FLOAT_EQ(r.y, 130);
    EXPECT_TRUE(img.HitTest({420, 140}, &cam));
    EXPECT_FALSE(img.HitTest({20, 20}, &cam));
    // Without a camera the same image still covers 10 to 60 on both axes, so a hit test must be
    // given the camera the image is drawn with.
    EXPECT_TRUE(img.HitTest({20, 20}));
}

TEST_F(ScreenSpace, ImageIsDrawnOnlyWhenEnabledActiveAndTextured) {
    auto& g = GameObject::Create("img");
    auto& img = g.AddComponent<ScreenImage>();
    EXPECT_FALSE(img.isDrawn());  // no texture: Hide() leaves nothing on screen
    img.texture = std::make_shared<Texture>(2, 2, Color::white);
    EXPECT_TRUE(img.isDrawn());
    img.enabled = false;
    EXPECT_FALSE(img.isDrawn());
    img.enabled = true;
    g.SetActive(false);
    EXPECT_FALSE(img.isDrawn());
}

// The anchor names the point of the block that sits at (400 + 10, 240 - 4) = (410, 236). With y
// upwards, an upper-left anchor fixes x and yMax, and a lower-right one fixes xMax and y.
TEST_F(ScreenSpace, TextBlockIsPlacedByItsAnchor) {
    auto& g = GameObject::Create("label");
    g.transform().SetLocalPosition({0.5f, 0.5f, 0});
    auto& t = g.AddComponent<ScreenText>();
    t.text = "WRONG DIRECTION!";
    t.fontSize = 20;
    t.pixelOffset = {10, -4};
    Rect ul = t.GetScreenRect();
    ASSERT_GT(ul.width, 100.0f);  // sixteen characters at 20 px
    ASSERT_GT(ul.height, 19.0f);
    EXPECT_FLOAT_EQ(ul.x, 410);
    EXPECT_FLOAT_EQ(ul.yMax(), 236);
    t.anchor = TextAnchor::LowerRight;
    Rect lr = t.GetScreenRect();
    EXPECT_FLOAT_EQ(lr.xMax(), 410);
    EXPECT_FLOAT_EQ(lr.y, 236);
    t.anchor = TextAnchor::MiddleCenter;
    Vector2 c = t.GetScreenRect().center();
    EXPECT_FLOAT_EQ(c.x, 410);
    EXPECT_FLOAT_EQ(c.y, 236);
    EXPECT_TRUE(t.HitTest({410, 236}));
}

TEST_F(ScreenSpace, TextTextureHasInkAndFollowsTheText) {
    auto& g = GameObject::Create("label");
    auto& t = g.AddComponent<ScreenText>();
    EXPECT_EQ(t.texture(), nullptr);
    t.text = "88";
    t.fontSize = 32;
    auto a = t.texture();
    ASSERT_NE(a, nullptr);
    int inked = 0;
    // Starts at byte 3 and steps by 4 to read just the alpha of each RGBA pixel.
    for (std::size_t i = 3; i < a->pixels().size(); i += 4) inked += a->pixels()[i] > 128;
    EXPECT_GT(inked, 50);
    EXPECT_EQ(t.texture(), a);  // unchanged text keeps its picture
    t.text = "888";
    // The first picture stays in a, so its width can still be compared with that of the longer
    // text.
    EXPECT_NE(t.texture(), a);
    EXPECT_GT(t.texture()->width(), a->width());
}

TEST_F(ScreenSpace, UnknownFontFallsBackToTheDefault) {
    auto f = Font::Find("NoSuchFont");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->name(), Font::kDefaultName);
}

}  // namespace

TEST_F(ScreenSpace, AClippedImageDrawsOnlyThePartInsideItsFrame) {
    auto& frameObject = GameObject::Create("frame");
    frameObject.transform().SetLocalScale({0, 0, 1});
    auto& frame = frameObject.AddComponent<ScreenImage>();
    // The frame covers 100 to 300 across and 100 to 200 up.
    frame.pixelInset = {100, 100, 200, 100};
    struct Case {
        const char* name;
        Rect inset;
        bool drawn;
        Rect rect, uv;
    };
    // The uv is the visible share of the image. An image from 75 to 175 loses its first 25 of 100
    // pixels at the frame's edge, so uv starts at 0.25 and spans 0.75; the one from 250 to 350
    // keeps 50 of 100, a span of 0.5.
    const Case cases[] = {
        {"inside", {150, 120, 100, 50}, true, {150, 120, 100, 50}, {0, 0, 1, 1}},
        {"half out to the right", {250, 120, 100, 50}, true, {250, 120, 50, 50}, {0, 0, 0.5f, 1}},
        {"a quarter out at the left and bottom", {75, 75, 100, 100}, true, {100, 100, 75, 75}, {0.25f, 0.25f, 0.75f, 0.75f}},
        {"wholly out", {400, 120, 100, 50}, false, {}, {}},
    };
    for (const Case& c : cases) {
        // The row's name becomes the object's name, which the lookup of "inside" at the end relies
        // on.
        auto& g = GameObject::Create(c.name);
        g.transform().SetLocalScale({0, 0, 1});
        auto& img = g.AddComponent<ScreenImage>();
        img.pixelInset = c.inset;
        img.clipTo = &frame;
        Rect r, uv;
        ASSERT_EQ(img.DrawnRect(r, uv), c.drawn) << c.name;
        // A wholly clipped image has no rectangle to compare.
        if (!c.drawn) continue;
        EXPECT_FLOAT_EQ(r.x, c.rect.x) << c.name;
        EXPECT_FLOAT_EQ(r.width, c.rect.width) << c.name;
        EXPECT_FLOAT_EQ(r.y, c.rect.y) << c.name;
        EXPECT_FLOAT_EQ(uv.x, c.uv.x) << c.name;
        EXPECT_FLOAT_EQ(uv.width, c.uv.width) << c.name;
        EXPECT_FLOAT_EQ(uv.y, c.uv.y) << c.name;
        EXPECT_FLOAT_EQ(uv.height, c.uv.height) << c.name;
    }
    // A frame switched off shows nothing of what it frames.
    frameObject.SetActive(false);
    Rect r, uv;
    EXPECT_FALSE(GameObject::Find("inside")->GetComponent<ScreenImage>()->DrawnRect(r, uv));
}
