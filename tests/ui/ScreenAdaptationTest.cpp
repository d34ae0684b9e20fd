/*
 * Checks how interface objects adapt to the screen: image insets scaled from an 800 x 480
 * reference, a font chosen by screen width, and an object placed through a camera at a fixed share
 * of the screen. The components do their work as they wake, so most results are read without
 * stepping the world. The image factors are static and computed once, so tests that depend on them
 * clear them before creating their world.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/ScreenText.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/FontSelect.h"
#include "ui/ImageEqualRatioScale.h"
#include "ui/ImageScale.h"
#include "ui/ScalMap.h"

using namespace uitest;

namespace {
// Both the flag and the factor are cleared: the flag lets the next component compute again, and
// the zero shows whether it has.
void ResetFactors() {
    ImageScale::isInit = false;
    ImageScale::screenScale = {0.0f, 0.0f};
    ImageEqualRatioScale::isInit = false;
    ImageEqualRatioScale::screenScale = {0.0f, 0.0f};
}
}  // namespace

TEST(ScreenAdaptation, FactorsAndScaledRectanglesBySize) {
    // At 1280 x 720 the ratios are 1280 / 800 = 1.6 and 720 / 480 = 1.5. Stretching uses both, so
    // a width of 100 becomes 160; the equal ratio uses 1.5 on both axes, giving 150. In these rows
    // 1.5 and 1.125 are both the height ratio and the smaller one.
    struct Case {
        int w, h;
        Vector2 stretch;
        float equal;
        Rect stretched, equalRatio;
    } cases[] = {
        {800, 480, {1.0f, 1.0f}, 1.0f, {-50, -20, 100, 40}, {-50, -20, 100, 40}},
        {1280, 720, {1.6f, 1.5f}, 1.5f, {-80, -30, 160, 60}, {-75, -30, 150, 60}},
        {960, 540, {1.2f, 1.125f}, 1.125f, {-60, -22.5f, 120, 45}, {-56.25f, -22.5f, 112.5f, 45}},
    };
    for (const Case& c : cases) {
        ResetFactors();
        UiWorld u(c.w, c.h);
        EXPECT_EQ(ImageScale::screenScale, Vector2(0.0f, 0.0f));  // nothing computed yet
        GameObject& a = MakeImageObject("Stretch", {0.5f, 0.5f}, {-50, -20, 100, 40});
        GameObject& b = MakeImageObject("Equal", {0.5f, 0.5f}, {-50, -20, 100, 40});
        {
            BuildScope scope;
            a.AddComponent<ImageScale>();
            b.AddComponent<ImageEqualRatioScale>();
        }
        EXPECT_NEAR(ImageScale::screenScale.x, c.stretch.x, 1e-6f);
        EXPECT_NEAR(ImageScale::screenScale.y, c.stretch.y, 1e-6f);
        EXPECT_NEAR(ImageEqualRatioScale::screenScale.x, c.equal, 1e-6f);
        EXPECT_NEAR(ImageEqualRatioScale::screenScale.y, c.equal, 1e-6f);
        const Rect sa = a.GetComponent<ScreenImage>()->pixelInset;
        const Rect sb = b.GetComponent<ScreenImage>()->pixelInset;
        EXPECT_NEAR(sa.x, c.stretched.x, 1e-4f);
        EXPECT_NEAR(sa.y, c.stretched.y, 1e-4f);
        EXPECT_NEAR(sa.width, c.stretched.width, 1e-4f);
        EXPECT_NEAR(sa.height, c.stretched.height, 1e-4f);
        EXPECT_NEAR(sb.x, c.equalRatio.x, 1e-4f);
        EXPECT_NEAR(sb.width, c.equalRatio.width, 1e-4f);
        EXPECT_NEAR(sb.height, c.equalRatio.height, 1e-4f);
    }
}

TEST(ScreenAdaptation, FactorsAreComputedOnceAndNeverFollowTheScreen) {
    ResetFactors();
    UiWorld u(1280, 720);
    MakeImageObject("First", {0.5f, 0.5f}, {0, 0, 10, 10}).AddComponent<ImageScale>();
    Screen::SetSize(800, 480);
    GameObject& later = MakeImageObject("Later", {0.5f, 0.5f}, {0, 0, 10, 10});
    later.AddComponent<ImageScale>();
    // The factor 1280 / 800 = 1.6 from the first image still applies, so 10 becomes 16;
    // recomputing at 800 would have left 10.
    EXPECT_FLOAT_EQ(later.GetComponent<ScreenImage>()->pixelInset.width, 16.0f);
}

TEST(ScreenAdaptation, FontSelectThresholdsByWidthOnly) {
    // Each limit belongs to the smaller class: 400 is still mini and 401 is small.
    struct Case {
        int w;
        int expected;
    } cases[] = {{320, FontSelect::FONT_MINI},   {400, FontSelect::FONT_MINI},   {401, FontSelect::FONT_SMALL},
                 {500, FontSelect::FONT_SMALL},  {501, FontSelect::FONT_MIDDLE}, {800, FontSelect::FONT_MIDDLE},
                 {801, FontSelect::FONT_LARGE},  {1920, FontSelect::FONT_LARGE}};
    for (const Case& c : cases) EXPECT_EQ(FontSelect::SizeClassFor(c.w), c.expected) << c.w;

    // One pixel past the last limit, with a very low height that must not affect the choice.
    UiWorld u(801, 100);
    ScreenText* text = nullptr;
    FontSelect* f = nullptr;
    {
        BuildScope scope;
        GameObject& g = GameObject::Create("Caption");
        text = &g.AddComponent<ScreenText>();
        f = &g.AddComponent<FontSelect>();
        // Only the large slot is filled, so the name and size checked below can come from no other
        // class. It must be set before the scope ends and the component wakes.
        f->fonts[FontSelect::FONT_LARGE] = {"DejaVuSans-Bold", 30};
    }
    EXPECT_EQ(f->textSize, FontSelect::FONT_LARGE);
    EXPECT_EQ(text->font, "DejaVuSans-Bold");
    EXPECT_EQ(text->fontSize, 30);
}

TEST(ScreenAdaptation, ScalMapPinsTheObjectToItsScreenPoint) {
    UiWorld u(1280, 720);
    GameObject& camObj = GameObject::Create("Camera_UI");
    auto& cam = camObj.AddComponent<Camera>();
    ScalMap* map = nullptr;
    {
        BuildScope scope;
        map = &GameObject::Create("Map").AddComponent<ScalMap>();
        // The camera has to be assigned inside the scope, because the object's position is worked
        // out through it on waking.
        map->UICamera = Ref<Camera>(&cam);
    }
    const ScalMap& m = *map;
    GameObject& g = map->gameObject();
    EXPECT_NEAR(m.temp.x, 0.163f * 1280.0f, 1e-3f);
    EXPECT_NEAR(m.temp.y, 0.62645835f * 720.0f, 1e-3f);
    // Projecting the world position back through the same camera must return the pinned point,
    // about (208.64, 451.05) here, at depth 1.
    const Vector3 back = cam.WorldToScreenPoint(g.transform().position());
    EXPECT_NEAR(back.x, m.temp.x, 1e-2f);
    EXPECT_NEAR(back.y, m.temp.y, 1e-2f);
    EXPECT_NEAR(back.z, 1.0f, 1e-4f);
}
