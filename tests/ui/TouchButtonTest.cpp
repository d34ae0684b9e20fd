/*
 * Drives the three kinds of touch button with scripted fingers and checks when a press starts,
 * when the hold is lost and when a click reaches its target. A finger landing on a button starts
 * the press, its lift there plays a sound, and a message follows 0.2 s of game time later. The
 * controller's `calls` holds the frame number of each message that arrived, so the tests step well
 * past the delay before counting. The dialog locks are static flags shared by the buttons of a
 * class, while touchId and isTouchEnter belong to one button.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Texture.h"
#include "engine/runtime/Scene.h"
#include "tests/support/LogLines.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/DailogButton.h"
#include "ui/MyButton.h"
#include "ui/MySingleTouchPointButton.h"
#include "ui/TweenScale.h"

using namespace uitest;

namespace {

// A button object centred on the screen: rect (350, 220, 100, h) at 800 x 480.
template <class B>
B& MakeButton(UiWorld& u, const std::string& name, float height = 40.0f, Vector2 point = {0.5f, 0.5f}) {
    GameObject& g = MakeImageObject(name, point, {-50.0f, 0.0f, 100.0f, height});
    // The y is fixed here, so only `point.x` moves a button: {0.2, 0.5} gives the rectangle (110,
    // 220, 100, h) with its middle at x = 160, and two buttons with the same x cover each other.
    g.transform().SetLocalPosition({point.x, (220.0f) / 480.0f, 0.0f});
    B& b = g.AddComponent<B>();
    b.ReciveMessage = Ref<GameObject>(&u.controller->gameObject());
    return b;
}

// The landing and the lift each get a frame of their own, so the button sees a press before it
// sees the release. On return the lift has been handled, but at normal time scale the click is
// still waiting out its delay.
void Tap(UiWorld& u, Vector2 p, int finger = 0) {
    u.fingers->Down(finger, p);
    u.Step();
    u.fingers->Lift(finger, p);
    u.Step();
}

}  // namespace

TEST(TouchButtonHitTest, EdgesAreOutsideAndShortButtonsReachLower) {
    const Rect shortRect{350.0f, 220.0f, 100.0f, 40.0f};
    const Rect tallRect{350.0f, 220.0f, 100.0f, 50.0f};
    struct Case {
        Rect r;
        Vector2 p;
        bool extend;
        bool inside;
    } cases[] = {
        {shortRect, {350.0f, 240.0f}, true, false},   // left edge
        {shortRect, {450.0f, 240.0f}, true, false},   // right edge
        {shortRect, {400.0f, 260.0f}, true, false},   // top edge
        {shortRect, {350.5f, 240.0f}, true, true},
        {shortRect, {400.0f, 215.0f}, true, true},    // 5 px below a 40 px button
        {shortRect, {400.0f, 210.0f}, true, false},   // the extended bottom edge
        {shortRect, {400.0f, 215.0f}, false, false},  // the multi-touch kind never reaches lower
        {tallRect, {400.0f, 215.0f}, true, false},    // 50 px is not short
        {tallRect, {400.0f, 220.5f}, true, true},
    };
    // A 40 px button reaches 10 px lower when `extend` is set, from 220 down to 210, and the
    // comparisons are strict: 215 is inside, 210 is not. At 50 px the bottom edge stays at 220, so
    // the same 215 misses.
    for (const Case& c : cases)
        EXPECT_EQ(TouchButton::InsideRect(c.r, c.p, c.extend), c.inside) << c.p.x << "," << c.p.y << " h=" << c.r.height;
}

TEST(TouchButton, ATapInsideSendsTheHandlerAfterTheDelay) {
    UiWorld u;
    auto& b = MakeButton<MySingleTouchPointButton>(u, "Play");
    u.Step();
    Tap(u, {400.0f, 240.0f});
    EXPECT_EQ(u.sounds->played.size(), 1u);
    EXPECT_TRUE(u.controller->calls.empty());
    const int clickFrame = Time::frameCount();
    u.Step(20);
    ASSERT_EQ(u.controller->calls.size(), 1u);
    // 0.2 s of 1/60 s frames (float rounding of 0.2 may cost one frame)
    EXPECT_GE(u.controller->calls[0] - clickFrame, 12);
    EXPECT_LE(u.controller->calls[0] - clickFrame, 13);
    // The message name is the object's name plus the suffix, and it is put together for the click:
    // a button that has not been clicked has an empty functionName.
    EXPECT_EQ(b.functionName, "PlayOnClick");
    EXPECT_FALSE(b.isTouchEnter);
    EXPECT_EQ(b.touchId, -1);
}

TEST(TouchButton, ShortButtonsTakeATouchJustBelowThem) {
    UiWorld u;
    MakeButton<MySingleTouchPointButton>(u, "Play", 40.0f);
    // Same rectangle as Play, so the touch at y = 215 is 5 px below both, and the difference in
    // clicks comes from the kind of button alone.
    MakeButton<MyButton>(u, "Pause", 40.0f, {0.5f, 0.5f});
    u.Step();
    Tap(u, {400.0f, 215.0f});
    u.Step(15);
    EXPECT_EQ(u.controller->calls.size(), 1u);  // only the single-touch button
}

TEST(TouchButton, SlidingOnPressesNothingAndSlidingOffClicksNothing) {
    UiWorld u;
    auto& b = MakeButton<MySingleTouchPointButton>(u, "Play");
    u.Step();
    u.fingers->Down(0, {300.0f, 240.0f});
    u.Step();
    // The finger landed 50 px left of the button. Only a landing inside starts a press, so
    // arriving on it later, or lifting there, does nothing.
    u.fingers->Move(0, {400.0f, 240.0f});
    u.Step();
    EXPECT_FALSE(b.isTouchEnter);
    u.fingers->Lift(0, {400.0f, 240.0f});
    u.Step(15);
    EXPECT_TRUE(u.controller->calls.empty());

    u.fingers->Down(0, {400.0f, 240.0f});
    u.Step();
    auto* img = b.GetComponent<ScreenImage>();
    EXPECT_TRUE(b.isTouchEnter);
    EXPECT_EQ(img->color, b.activatedColor);
    // Now the reverse: the press started inside but the lift lies outside. That ends the hold and
    // restores the colour, with neither sound nor message.
    u.fingers->Move(0, {600.0f, 240.0f});
    u.Step();
    EXPECT_TRUE(b.isTouchEnter);  // sliding off keeps the pressed look
    u.fingers->Lift(0, {600.0f, 240.0f});
    u.Step(15);
    EXPECT_TRUE(u.controller->calls.empty());
    EXPECT_TRUE(u.sounds->played.empty());
    EXPECT_EQ(img->color, b.normalColor);
    EXPECT_EQ(b.touchId, -1);
}

TEST(TouchButton, DoubleClickGuardDropsTheSecondTapButNotItsSound) {
    UiWorld u;
    MakeButton<MySingleTouchPointButton>(u, "Play");
    MakeButton<MyButton>(u, "Left", 40.0f, {0.2f, 0.5f});
    u.Step();
    const Vector2 single{400.0f, 240.0f};
    const Vector2 multi{160.0f, 240.0f};
    Tap(u, single);   // accepted
    u.Step(10);       // 0.2 s after the first lift
    Tap(u, single);   // dropped: inside 0.25 s
    u.Step(30);
    EXPECT_EQ(u.controller->calls.size(), 1u);
    EXPECT_EQ(u.sounds->played.size(), 2u);
    Tap(u, single);   // long after: sent again
    u.Step(15);
    EXPECT_EQ(u.controller->calls.size(), 2u);

    // The multi-touch kind has no guard: every tap sends.
    u.controller->calls.clear();
    // The second tap comes two frames after the first, while the first message is still waiting,
    // so both delays run side by side and neither replaces the other.
    Tap(u, multi, 3);
    Tap(u, multi, 4);
    u.Step(15);
    EXPECT_EQ(u.controller->calls.size(), 2u);
}

TEST(TouchButton, WhilePausedTheClickArrivesOnTheNextFrame) {
    UiWorld u;
    auto& b = MakeButton<MySingleTouchPointButton>(u, "Play");
    b.currentState = TouchButton::ActiveState::SCALE;
    u.Step();
    // At this scale 0.2 s of game time would take 20000 s of real time, so a click that waited it
    // out would not arrive while the game is paused.
    Time::SetTimeScale(0.00001f);
    u.fingers->Down(0, {400.0f, 240.0f});
    u.Step(5);
    auto* img = b.GetComponent<ScreenImage>();
    EXPECT_EQ(img->pixelInset.width, 100.0f);  // the tween barely moves at this time scale
    u.fingers->Lift(0, {400.0f, 240.0f});
    u.Step();
    const int clickFrame = Time::frameCount();
    EXPECT_TRUE(u.controller->calls.empty());
    u.Step();
    ASSERT_EQ(u.controller->calls.size(), 1u);
    EXPECT_EQ(u.controller->calls[0], clickFrame + 1);
}

// A lock freezes a held button; its finger lifted meanwhile is gone when the button looks again,
// so the hold is lost: no click, and the next finger may press it.
TEST(TouchButton, AHeldButtonWhoseFingerLiftedDuringALockLetsGoWithoutAClick) {
    UiWorld u;
    auto& b = MakeButton<MyButton>(u, "Pause");
    u.Step();
    u.fingers->Down(1, {400.0f, 240.0f});
    u.Step();
    ASSERT_EQ(b.touchId, 1);
    MyButton::isDialogState = true;
    u.fingers->Lift(1, {400.0f, 240.0f});
    u.Step(15);
    EXPECT_TRUE(b.isTouchEnter) << "frozen while locked";
    EXPECT_EQ(b.touchId, 1);
    MyButton::isDialogState = false;
    u.Step();
    EXPECT_EQ(b.touchId, -1);
    EXPECT_FALSE(b.isTouchEnter);
    u.fingers->Down(2, {400.0f, 240.0f});
    u.Step();
    EXPECT_EQ(b.touchId, 2) << "a free button takes the next finger";
    u.fingers->Lift(2, {400.0f, 240.0f});
    u.Step(15);
    EXPECT_EQ(u.controller->calls.size(), 1u) << "only the new tap clicks";
    EXPECT_EQ(u.sounds->played.size(), 1u);
}

// A touch the system cancels (the window lost the focus with the mouse held on the button) is a
// lost hold, not a lift: none of the three kinds sounds or clicks, and each shows at rest again.
TEST(TouchButton, ACancelledTouchNeitherSoundsNorClicks) {
    const Vector2 on{400.0f, 240.0f};
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        UiWorld u;
        TouchButton* b = nullptr;
        if (kind == 0) b = &MakeButton<MySingleTouchPointButton>(u, "Play");
        if (kind == 1) b = &MakeButton<MyButton>(u, "Play");
        if (kind == 2) b = &MakeButton<DailogButton>(u, "Play");
        u.Step();
        u.fingers->Down(0, on);
        u.Step();
        ASSERT_TRUE(b->isTouchEnter);
        u.fingers->Cancel(0, on);
        u.Step();
        EXPECT_EQ(b->touchId, -1);
        EXPECT_FALSE(b->isTouchEnter);
        // 20 frames outlast the click delay of 12 to 13, so a message sent by mistake would have
        // arrived before the count is checked.
        u.Step(20);
        EXPECT_TRUE(u.controller->calls.empty());
        EXPECT_TRUE(u.sounds->played.empty());
        EXPECT_EQ(b->GetComponent<ScreenImage>()->color, b->normalColor);
        // The next tap is a plain click.
        Tap(u, on);
        u.Step(20);
        EXPECT_EQ(u.controller->calls.size(), 1u);
    }
}

// Switched off while held (its screen closed under the finger): the hold is lost, the button is
// at rest when it is shown again, and the finger's later lift on it clicks nothing.
TEST(TouchButton, AButtonSwitchedOffWhileHeldIsAtRestAndItsLiftClicksNothing) {
    UiWorld u;
    auto& b = MakeButton<MySingleTouchPointButton>(u, "Play", 60.0f);
    b.currentState = TouchButton::ActiveState::SCALE_BLACK;
    u.Step();
    u.fingers->Down(0, {400.0f, 240.0f});
    u.Step(20);
    auto* img = b.GetComponent<ScreenImage>();
    ASSERT_LT(img->pixelInset.width, 100.0f);
    // The hold is dropped inside SetActive itself: the checks that follow run without a step in
    // between. Likewise the rectangle and colour are back as soon as the object is active,
    // although the tween had shrunk the image.
    b.gameObject().SetActive(false);
    EXPECT_EQ(b.touchId, -1);
    EXPECT_FALSE(b.isTouchEnter);
    b.gameObject().SetActive(true);
    EXPECT_EQ(img->pixelInset, b.mScale);
    EXPECT_EQ(img->color, b.normalColor);
    // Finger 0 has been down since before the switch-off. Its hold is gone and it has not landed
    // again, so this lift has no press to complete.
    u.fingers->Lift(0, {400.0f, 240.0f});
    u.Step(20);
    EXPECT_TRUE(u.controller->calls.empty());
    EXPECT_EQ(img->pixelInset, b.mScale);
}

// A press does not use up the touch: both buttons lie on the same rectangle, both take finger 0,
// and each sends its own message to the one controller.
TEST(TouchButton, OverlappingButtonsBothPressAndBothClick) {
    UiWorld u;
    auto& a = MakeButton<MySingleTouchPointButton>(u, "Left");
    auto& c = MakeButton<MySingleTouchPointButton>(u, "Right");
    u.Step();
    u.fingers->Down(0, {400.0f, 240.0f});
    u.Step();
    EXPECT_TRUE(a.isTouchEnter);
    EXPECT_TRUE(c.isTouchEnter);
    u.fingers->Lift(0, {400.0f, 240.0f});
    u.Step(15);
    EXPECT_EQ(u.controller->calls.size(), 2u);
}

TEST(TouchButton, ASecondFingerNeverPressesASingleTouchButton) {
    UiWorld u;
    auto& b = MakeButton<MySingleTouchPointButton>(u, "Play");
    u.Step();
    // Finger 0 lands away from the button and stays down, so finger 1 is the second touch when it
    // lands on it.
    u.fingers->Down(0, {100.0f, 100.0f});
    u.Step();
    u.fingers->Down(1, {400.0f, 240.0f});
    u.Step();
    EXPECT_FALSE(b.isTouchEnter);
}

TEST(TouchButton, DialogButtonsIgnoreTheLockThatFreezesTheOthers) {
    UiWorld u;
    auto& general = MakeButton<MySingleTouchPointButton>(u, "Left");
    auto& dialog = MakeButton<DailogButton>(u, "Right");
    u.Step();
    // The lock stops `general` but not the dialog button in the same place, which takes the tap.
    // One message in the controller and the empty name below show that the locked button did not
    // send.
    MySingleTouchPointButton::isDialogState = true;
    Tap(u, {400.0f, 240.0f});
    u.Step(15);
    EXPECT_FALSE(general.isTouchEnter);
    EXPECT_EQ(u.controller->calls.size(), 1u);
    EXPECT_EQ(dialog.functionName, "RightOnClick");
    EXPECT_EQ(general.functionName, "");
}

TEST(TouchButton, BothLocksReadClearOnceTheNextSceneStarts) {
    UiWorld u;
    SceneManager::Register("UiLockNext", [] {});
    // A lock holds for the scene in which it was raised. It reads true until the load and false
    // right after, with no assignment in between, so a dialog open at a scene change does not
    // leave the next scene's buttons locked.
    MySingleTouchPointButton::isDialogState = true;
    MyButton::isDialogState = true;
    EXPECT_TRUE(MySingleTouchPointButton::isDialogState);
    SceneManager::LoadSceneNow("UiLockNext");
    EXPECT_FALSE(MySingleTouchPointButton::isDialogState);
    EXPECT_FALSE(MyButton::isDialogState);
    MyButton::isDialogState = true;  // a lock raised in the new scene holds
    EXPECT_TRUE(MyButton::isDialogState);
    MyButton::isDialogState = false;
}

TEST(TouchButton, AClickWhoseButtonOrTargetDiesDuringTheWaitIsDropped) {
    UiWorld u;
    auto& b = MakeButton<MySingleTouchPointButton>(u, "Play");
    GameObject& other = GameObject::Create("Other");
    auto& rec = other.AddComponent<Controller>();
    auto& c = MakeButton<MySingleTouchPointButton>(u, "Left", 40.0f, {0.2f, 0.5f});
    c.ReciveMessage = Ref<GameObject>(&other);
    u.Step();
    Tap(u, {400.0f, 240.0f});
    Tap(u, {160.0f, 240.0f});
    // Both taps have sounded, but neither delay has run out. The first click now loses its button,
    // the second its target; the second must not fall back to the controller either.
    Destroy(&b.gameObject());
    Destroy(&other);
    u.Step(20);
    EXPECT_TRUE(u.controller->calls.empty());
    EXPECT_EQ(u.sounds->played.size(), 2u);
    (void)rec;
}

TEST(TouchButton, PressFeedbackKinds) {
    UiWorld u;
    auto normal = std::make_shared<Texture>(2, 2);
    auto active = std::make_shared<Texture>(2, 2);
    auto& b = MakeButton<MySingleTouchPointButton>(u, "Play", 60.0f);
    b.normalTexture = normal;
    b.activatedTexture = active;
    b.currentState = TouchButton::ActiveState::SCALE_CHANGE;
    u.Step();
    auto* img = b.GetComponent<ScreenImage>();
    EXPECT_EQ(img->texture, normal);  // init put the normal texture on an empty image
    // Press is called directly, without a finger. The texture changes at once, while the rectangle
    // is tweened and needs the steps that follow.
    b.Press(true);
    EXPECT_EQ(img->texture, active);
    u.Step(15);
    // 90 % of (-50, 0, 100, 60), floored to whole pixels, with the pressed tint.
    EXPECT_EQ(img->pixelInset, (Rect{-45.0f, 0.0f, 90.0f, 54.0f}));
    EXPECT_NEAR(img->color.r, 0.75f, 1e-5f);
    b.Press(false);
    u.Step(15);
    EXPECT_EQ(img->texture, normal);
    EXPECT_EQ(img->pixelInset, (Rect{-50.0f, 0.0f, 100.0f, 60.0f}));
    EXPECT_NEAR(img->color.r, 0.5f, 1e-5f);
    EXPECT_FALSE(b.GetComponent<TweenScale>()->enabled());  // done, kept for the next press
}

TEST(TouchButton, MultiTouchButtonsSwellWhileHeld) {
    UiWorld u;
    auto& b = MakeButton<MyButton>(u, "Pause", 60.0f);
    b.currentState = TouchButton::ActiveState::SCALE_BLACK;
    u.Step();
    u.fingers->Down(0, {400.0f, 240.0f});
    u.Step(20);
    auto* img = b.GetComponent<ScreenImage>();
    // This kind grows where the single-touch kind shrinks: 110 % of (-50, 0, 100, 60). The offset
    // is scaled with the size, -50 to -55, which keeps the button centred sideways.
    EXPECT_EQ(img->pixelInset, (Rect{-55.0f, 0.0f, 110.0f, 66.0f}));
    EXPECT_NEAR(img->color.r, 0.671875f, 1e-5f);
}

TEST(TouchButton, EnableAndDisable) {
    UiWorld u;
    auto& b = MakeButton<MySingleTouchPointButton>(u, "Play");
    u.Step();
    auto* img = b.GetComponent<ScreenImage>();
    b.setEnable(false);
    // The second call is there for the cache: the first stored true, the second overwrites it with
    // false, so returnEnable brings back false and the button stays off.
    b.setEnable(false);
    EXPECT_EQ(img->color, b.disableColor);
    b.returnEnable();  // the cache holds the value before the last call
    EXPECT_FALSE(b.getEnable());
    Tap(u, {400.0f, 240.0f});
    u.Step(15);
    EXPECT_TRUE(u.controller->calls.empty());

    // Enabling a held button restores tint and rectangle but keeps it held.
    b.setEnable(true);
    u.fingers->Down(0, {400.0f, 240.0f});
    u.Step();
    // A wrong rectangle on purpose; only a real restore from mScale can make the comparison below
    // hold.
    img->pixelInset = {0.0f, 0.0f, 1.0f, 1.0f};
    b.setEnable(false);
    b.setEnable(true);
    EXPECT_EQ(img->pixelInset, b.mScale);
    EXPECT_EQ(img->color, b.normalColor);
    EXPECT_TRUE(b.isTouchEnter);
    EXPECT_EQ(b.touchId, 0);

    // Switches the button off without the disabled colour, unlike setEnable(false), so the look
    // does not tell the state.
    b.setEnableAndAppearanceNotChange(false);
    EXPECT_FALSE(b.getEnable());
    EXPECT_EQ(img->color, b.normalColor);
}

TEST(TouchButton, MultiTouchButtonWithoutAnImageNeverPressesAndLogsOnce) {
    UiWorld u;
    testing::internal::CaptureStderr();
    GameObject& g = GameObject::Create("Pause");
    auto& b = g.AddComponent<MyButton>();
    b.ReciveMessage = Ref<GameObject>(&u.controller->gameObject());
    u.Step();
    b.show();
    b.init();  // a second set-up says nothing more
    Tap(u, {400.0f, 240.0f});
    u.Step(15);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(b.isInit);
    EXPECT_EQ(testsupport::CountLinesWith(log, "[ui] this button needs a ScreenImage component; add one to Pause"), 1)
        << log;
    // The wider search also catches a second message in other words.
    EXPECT_EQ(testsupport::CountLinesWith(log, "ScreenImage"), 1) << log;
    EXPECT_FALSE(b.isTouchEnter);
    EXPECT_TRUE(u.controller->calls.empty());
}

TEST(TouchButton, SuffixTargetFallbackAndNoTarget) {
    UiWorld u;
    auto& custom = MakeButton<MySingleTouchPointButton>(u, "Play");
    custom.suffix = "Tap";
    GameObject& back = MakeImageObject("OptionsBackButtonUI", {0.2f, 220.0f / 480.0f}, {-50.0f, 0.0f, 100.0f, 40.0f});
    auto& fallback = back.AddComponent<MySingleTouchPointButton>();
    GameObject& lone = MakeImageObject("Lonely", {0.8f, 220.0f / 480.0f}, {-50.0f, 0.0f, 100.0f, 40.0f});
    auto& untargeted = lone.AddComponent<MySingleTouchPointButton>();
    u.Step();
    // Neither `back` nor `lone` was given a target. After the first step `fallback` has the
    // controller, while the click of `untargeted` reaches nobody, hence three sounds but two
    // calls.
    EXPECT_EQ(fallback.ReciveMessage.get(), &u.controller->gameObject());
    Tap(u, {400.0f, 240.0f});
    Tap(u, {160.0f, 240.0f});
    Tap(u, {640.0f, 240.0f});
    u.Step(15);
    EXPECT_EQ(custom.functionName, "PlayTap");
    EXPECT_EQ(u.controller->calls.size(), 2u);
    EXPECT_EQ(u.sounds->played.size(), 3u);  // the untargeted click still sounds
    EXPECT_GT(untargeted.presClickTime, 0.0f);
}

TEST(TouchButton, ChangeTextureGroupsStayInsideTheirArrays) {
    UiWorld u;
    auto& b = MakeButton<MySingleTouchPointButton>(u, "Play");
    auto n0 = std::make_shared<Texture>(1, 1);
    auto a0 = std::make_shared<Texture>(1, 1);
    std::vector<GameObject*> group;
    for (int i = 0; i < 3; ++i) {
        group.push_back(&MakeImageObject("look" + std::to_string(i), {0.1f, 0.1f}, {0.0f, 0.0f, 10.0f, 10.0f}));
        b.changeTexture.emplace_back(group.back());
    }
    b.changeNormaleTexture = {n0};         // shorter than the group
    b.changeActiveTexture = {a0, a0, a0};
    u.Step();
    b.setChangeTextureEnable(false);
    EXPECT_FALSE(b.getEnable());
    // Disabled, the first object is hidden and takes the active texture, while the last is shown.
    // group[1] stays without a texture although changeActiveTexture has an entry for it.
    EXPECT_EQ(group[0]->GetComponent<ScreenImage>()->texture, a0);
    EXPECT_EQ(group[1]->GetComponent<ScreenImage>()->texture, nullptr);
    EXPECT_FALSE(group[0]->activeSelf());
    EXPECT_TRUE(group[2]->activeSelf());
    b.setChangeTextureEnable(true);
    EXPECT_EQ(group[0]->GetComponent<ScreenImage>()->texture, n0);
    EXPECT_TRUE(group[0]->activeSelf());
    EXPECT_FALSE(group[2]->activeSelf());

    // A group of one ends switched to the opposite of `enable`.
    b.changeTexture = {Ref<GameObject>(group[1])};
    // The one object is first and last at once. As first it would be shown when enabled, as last
    // hidden, and the last one's rule wins.
    b.setChangeTextureEnable(true);
    EXPECT_FALSE(group[1]->activeSelf());
}
