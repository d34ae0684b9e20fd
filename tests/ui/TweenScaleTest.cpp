#include <gtest/gtest.h>

#include <cmath>

#include "tests/ui/UiTestSupport.h"
#include "ui/TweenScale.h"

using namespace uitest;

namespace {
class Finished : public Behaviour {
public:
    // The name registered here must match the tween's callWhenFinished, or the report finds no
    // handler.
    Finished() { OnMessage("Done", &Finished::Done); }
    void Done(Ref<GameObject> from) {
        ++count;
        sender = from;
    }
    int count = 0;
    Ref<GameObject> sender;
};
}  // namespace

// Known points of each curve: ease-in starts slow (a quarter sine), ease-out starts fast, ease-in-out
// is slow at both ends and symmetric about the middle.
TEST(Tweener, EasesThroughKnownPoints) {
    using M = Tweener::Method;
    struct Case {
        M m;
        float v, expected;
    } cases[] = {
        {M::Linear, 0.0f, 0.0f},
        {M::Linear, 0.3f, 0.3f},
        {M::Linear, 1.0f, 1.0f},
        {M::EaseIn, 0.0f, 0.0f},
        {M::EaseIn, 0.5f, 0.29289322f},  // 1 - sqrt(2)/2
        {M::EaseIn, 1.0f, 1.0f},
        {M::EaseOut, 0.0f, 0.0f},
        {M::EaseOut, 0.5f, 0.70710678f},  // sqrt(2)/2
        {M::EaseOut, 1.0f, 1.0f},
        {M::EaseInOut, 0.0f, 0.0f},
        {M::EaseInOut, 0.25f, 0.09084506f},  // 1/4 - 1/(2 pi)
        {M::EaseInOut, 0.5f, 0.5f},
        {M::EaseInOut, 0.75f, 0.90915494f},  // 3/4 + 1/(2 pi)
        {M::EaseInOut, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Tweener::Ease(c.m, c.v), c.expected, 1e-5f) << static_cast<int>(c.m) << " at " << c.v;
}

TEST(TweenScale, BeginStartsFromWhatTheImageShowsAndFloorsTheRectangle) {
    UiWorld u;
    GameObject& g = MakeImageObject("Btn", {0.5f, 0.5f}, {-37.5f, -20.0f, 75.0f, 40.0f});
    auto* img = g.GetComponent<ScreenImage>();
    TweenScale& t = TweenScale::Begin(g, 0.2f, {-33.75f, -18.0f, 67.5f, 36.0f}, {0.75f, 0.75f, 0.75f, 0.5f});
    EXPECT_EQ(t.from, (Rect{-37.5f, -20.0f, 75.0f, 40.0f}));
    EXPECT_EQ(t.fromColor, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(t.style, Tweener::Style::Once);
    u.Step(6);  // t = 0.1: linear halfway
    EXPECT_NEAR(img->color.r, 0.625f, 1e-4f);
    // Halfway the width is 37.5 + 33.75 = 71.25, shown as 71. Only the rectangle is floored; the
    // colour keeps its fraction.
    EXPECT_EQ(img->pixelInset.width, std::floor(0.5f * 75.0f + 0.5f * 67.5f));
    u.Step(10);
    EXPECT_EQ(img->pixelInset, (Rect{-34.0f, -18.0f, 67.0f, 36.0f}));  // floored towards minus infinity
    EXPECT_FALSE(t.enabled());
    // A second Begin reuses the component and starts from the rectangle shown now.
    TweenScale& again = TweenScale::Begin(g, 0.2f, {-37.5f, -20.0f, 75.0f, 40.0f}, {0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_EQ(&again, &t);
    EXPECT_TRUE(t.enabled());
    // The start is the floored -34, not the earlier target of -33.75, so rounding carries over
    // into the next tween.
    EXPECT_EQ(t.from, (Rect{-34.0f, -18.0f, 67.0f, 36.0f}));
}

TEST(Tweener, LoopAndPingPongStylesWrapTheFactor) {
    UiWorld u;
    GameObject& g = MakeImageObject("T", {0.5f, 0.5f}, {0, 0, 0, 0});
    TweenScale& t = TweenScale::Begin(g, 1.0f, {0, 0, 100, 100}, {0.5f, 0.5f, 0.5f, 0.5f});
    t.SetEnabled(false);  // stepped by hand below
    t.style = Tweener::Style::Loop;
    // A duration of 1 makes the step equal to the change in factor: 1.25 wraps to 0.25.
    t.Step(1.25f);
    EXPECT_NEAR(t.mFactor, 0.25f, 1e-5f);

    t.style = Tweener::Style::PingPong;
    t.mFactor = 0.0f;
    t.Step(1.25f);  // past the end: comes back and runs backwards
    // The overshoot of 0.25 is reflected: 1 - 0.25 = 0.75. The next step reaches 0.75 - 1 = -0.25,
    // which is reflected to 0.25.
    EXPECT_NEAR(t.mFactor, 0.75f, 1e-5f);
    EXPECT_LT(t.mAmountPerDelta, 0.0f);
    t.Step(1.0f);  // below zero: bounces forward again
    EXPECT_NEAR(t.mFactor, 0.25f, 1e-5f);
    EXPECT_GT(t.mAmountPerDelta, 0.0f);
}

TEST(Tweener, AFinishedOnceTweenReportsToItsReceiverAndSwitchesOff) {
    UiWorld u;
    GameObject& g = MakeImageObject("T", {0.5f, 0.5f}, {0, 0, 10, 10});
    GameObject& r = GameObject::Create("Receiver");
    auto& done = r.AddComponent<Finished>();
    TweenScale& t = TweenScale::Begin(g, 0.1f, {0, 0, 20, 20}, {0.5f, 0.5f, 0.5f, 0.5f});
    t.callWhenFinished = "Done";
    t.eventReceiver = Ref<GameObject>(&r);
    // The tween lasts 6 frames, so the spare ones would show up a second report.
    u.Step(10);
    EXPECT_EQ(done.count, 1);
    EXPECT_EQ(done.sender.get(), &g);
    EXPECT_FALSE(t.enabled());
    EXPECT_FLOAT_EQ(t.mFactor, 1.0f);

    // A zero duration finishes on the first step.
    TweenScale& z = TweenScale::Begin(g, 0.0f, {0, 0, 30, 30}, {0.5f, 0.5f, 0.5f, 0.5f});
    // A rate of 1000 stands in for a division by zero. One frame adds 1000 / 60, about 16.7, which
    // is far past the end at 1.
    EXPECT_FLOAT_EQ(z.amountPerDelta(), 1000.0f);
    u.Step();
    EXPECT_EQ(g.GetComponent<ScreenImage>()->pixelInset.width, 30.0f);
}
