// Buttons that remember their unpressed rectangle (to restore it when enabled again, or to tween
// a press around it) follow a live resize of the window as the screen layer rescales them.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/ScreenImage.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ImageEqualRatioScale.h"
#include "ui/ImageScale.h"
#include "ui/MySingleTouchPointButton.h"
#include "ui/TweenScale.h"

using namespace uitest;

namespace {

enum class Adapt { Stretch, EqualRatio };

// A 100 x 40 reference-pixel button centred on the screen, adapted to the screen as content does.
MySingleTouchPointButton& AdaptedButton(UiWorld& u, Adapt adapt) {
    GameObject& g = MakeImageObject("Go", {0.5f, 0.5f}, {-50.0f, -20.0f, 100.0f, 40.0f});
    if (adapt == Adapt::Stretch)
        g.AddComponent<ImageScale>();
    else
        g.AddComponent<ImageEqualRatioScale>();
    auto& b = g.AddComponent<MySingleTouchPointButton>();
    b.ReciveMessage = Ref<GameObject>(&u.controller->gameObject());
    return b;
}

}  // namespace

TEST(TouchButtonResize, ReEnablingOrPressingAfterAResizeKeepsTheNewSize) {
    struct Case {
        Adapt adapt;
        int w, h;
        Rect expected;  // the unpressed rectangle on the new screen
        const char* what;
    };
    const Case cases[] = {
        {Adapt::Stretch, 1600, 960, {-100.0f, -40.0f, 200.0f, 80.0f}, "stretched, twice the size"},
        {Adapt::Stretch, 1600, 480, {-100.0f, -20.0f, 200.0f, 40.0f}, "stretched, twice as wide"},
        {Adapt::EqualRatio, 1920, 700, {-72.916664f, -29.166666f, 145.83333f, 58.333332f}, "equal ratio, wide window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiWorld u;
        ImageScale::isInit = false;
        ImageEqualRatioScale::isInit = false;
        auto& b = AdaptedButton(u, c.adapt);
        u.Step();
        auto* img = b.GetComponent<ScreenImage>();
        ASSERT_EQ(img->pixelInset, (Rect{-50.0f, -20.0f, 100.0f, 40.0f}));
        Screen::Resize(c.w, c.h);
        u.Step();
        const Rect resized = img->pixelInset;
        EXPECT_NEAR(resized.width, c.expected.width, 1e-3f);
        EXPECT_NEAR(resized.height, c.expected.height, 1e-3f);

        // Switched off and on again (a carousel's GO button): the size the resize gave it.
        b.setEnable(false);
        b.setEnable(true);
        EXPECT_NEAR(img->pixelInset.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(img->pixelInset.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(img->pixelInset.width, c.expected.width, 1e-3f);
        EXPECT_NEAR(img->pixelInset.height, c.expected.height, 1e-3f);

        // A press that tweens: around the new size.
        b.currentState = TouchButton::ActiveState::SCALE;
        u.fingers->Down(0, {static_cast<float>(c.w) * 0.5f, static_cast<float>(c.h) * 0.5f});
        u.Step(30);
        EXPECT_NEAR(img->pixelInset.width, c.expected.width * b.pressed.width, 1.0f);
        EXPECT_NEAR(img->pixelInset.height, c.expected.height * b.pressed.height, 1.0f);
        u.fingers->Lift(0, {static_cast<float>(c.w) * 0.5f, static_cast<float>(c.h) * 0.5f});
        u.Step(30);
        EXPECT_NEAR(img->pixelInset.width, c.expected.width, 1.0f);  // the tween lands on whole pixels
        Screen::SetSize(800, 480);
    }
}
