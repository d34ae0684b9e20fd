/*
 * Turns touches into presses and clicks: Update first ends a finished hold, then lets a finger
 * that begins inside the image take the button, and a lift inside leads through Click to a delayed
 * message. The methods share touchId, where -1 means free and any other value is the holding
 * finger, which shuts out other fingers. They also share mScale, the rectangle at rest, which
 * Press and setEnable bring up to the current screen size before using it. Start has to come
 * first, because it records that rectangle and the screen size it belongs to.
 */
#include "ui/TouchButton.h"

#include "engine/input/Input.h"
#include "engine/input/TouchHold.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Message.h"
#include "engine/runtime/Time.h"
#include "ui/AudioController.h"
#include "ui/TweenScale.h"

using engine::Rect;

engine::ScreenImage* TouchButton::image() const { return GetComponent<engine::ScreenImage>(); }

void TouchButton::Start() {
    if (!tweenTarget) tweenTarget = engine::Ref<engine::GameObject>(&gameObject());
    // Has to be read before a press changes the image, since every later return to rest uses this
    // copy.
    if (auto* img = image()) mScale = img->pixelInset;
    restWidth_ = engine::Screen::width();
    restHeight_ = engine::Screen::height();
    ResolveTarget();
    init();
}

void TouchButton::init() {
    // Both Start and show come here; the flag lets the first one choose the texture, and later
    // calls leave the image as it is.
    if (isInit) return;
    isInit = true;
    auto* img = image();
    switch (kind_.initTexture) {
        case Kind::Texture::RequireImage:
            if (img) img->texture = normalTexture;
            else
                engine::Debug::LogError("[ui] this button needs a ScreenImage component; add one to " +
                                        gameObject().name());
            break;
        case Kind::Texture::IfImageEmpty:
            if (img && !img->texture) img->texture = normalTexture;
            break;
        case Kind::Texture::Always:
            if (img) img->texture = normalTexture;
            break;
    }
}

void TouchButton::show() {
    SetEnabled(true);
    if (auto* img = image()) img->enabled = true;
    init();
}

void TouchButton::hide() {
    SetEnabled(false);
    if (auto* img = image()) img->enabled = false;
}

void TouchButton::FollowResize() {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    // Until Start has recorded a size, or while a size is not positive, mScale stays paired with
    // the size it was measured for.
    if (restWidth_ <= 0 || restHeight_ <= 0 || w <= 0 || h <= 0 || (w == restWidth_ && h == restHeight_)) return;
    const auto* img = image();
    const engine::Vector2 f =
        engine::ScreenFitFactors(img ? img->fit : engine::ScreenFit::None, static_cast<float>(restWidth_),
                                 static_cast<float>(restHeight_), static_cast<float>(w), static_cast<float>(h));
    // The factors apply to the already scaled rectangle, so the recorded size must advance with
    // it, or the same resize would be applied again on the next call. A horizontal factor of 2
    // turns x 100 and width 50 into 200 and 100.
    mScale = {mScale.x * f.x, mScale.y * f.y, mScale.width * f.x, mScale.height * f.y};
    restWidth_ = w;
    restHeight_ = h;
}

void TouchButton::setEnable(bool enable) {
    FollowResize();
    // Written ahead of the early return, so it holds the state before the latest call even when
    // that call changes nothing. returnEnable passes it by value, so this write does not alter the
    // argument.
    isCacheEnable = isEnable;
    if (enable == isEnable) return;
    isEnable = enable;
    if (auto* img = image()) {
        img->color = enable ? normalColor : disableColor;
        if (enable && kind_.restoreRectOnEnable) img->pixelInset = mScale;
    }
}

bool TouchButton::InsideRect(Rect r, const engine::Vector2& p, bool extendShort) {
    // Moving y down and adding the same amount to the height keeps the top edge in place: a button
    // 40 high at y 100 then covers 90 to 140. A height of exactly 50 is not extended.
    if (extendShort && r.height < 50.0f) {
        r.y -= 10.0f;
        r.height += 10.0f;
    }
    return p.x > r.xMin() && p.x < r.xMax() && p.y > r.yMin() && p.y < r.yMax();
}

bool TouchButton::inArea(const engine::Touch& touch, const engine::GameObject* area) const {
    if (!area) return false;
    auto* img = area->GetComponent<engine::ScreenImage>();
    if (!img) return false;  // no image, no area: such a button never presses
    return InsideRect(img->GetScreenRect(), touch.position, kind_.extendShortArea);
}

Rect TouchButton::Scale(const Rect& d, const Rect& s) { return {d.x * s.x, d.y * s.y, d.width * s.width, d.height * s.height}; }

void TouchButton::Press(bool isPressed) {
    FollowResize();
    auto* img = image();
    // The combined states set the tween flag together with tint or swap, so one press can drive
    // two effects.
    const bool tint = currentState == ActiveState::BLACK || currentState == ActiveState::SCALE_BLACK;
    const bool swap = currentState == ActiveState::CHANGE || currentState == ActiveState::SCALE_CHANGE;
    const bool tween = currentState == ActiveState::SCALE || currentState == ActiveState::SCALE_CHANGE ||
                       currentState == ActiveState::SCALE_BLACK;
    if (img && tint) img->color = isPressed ? activatedColor : normalColor;
    if (img && swap) img->texture = isPressed ? activatedTexture : normalTexture;
    if (tween) {
        engine::GameObject* target = tweenTarget ? tweenTarget.get() : &gameObject();
        // Both targets derive from mScale, not from the image's current rectangle, so repeated
        // presses do not shrink the button step by step. With factors of 0.9, x 100 and width 200
        // become 90 and 180 while held, then 100 and 200 again.
        TweenScale& t = TweenScale::Begin(*target, duration, isPressed ? Scale(mScale, pressed) : mScale,
                                          isPressed ? activatedColor : normalColor);
        t.method = Tweener::Method::EaseInOut;
    }
    isTouchEnter = isPressed;
}

void TouchButton::OnClick() {
    if (kind_.guardDoubleClick) {
        const float now = engine::Time::realtimeSinceStartup();
        // A dropped click leaves presClickTime alone, so the gap counts from the last accepted
        // one: of clicks at 1.0, 1.2 and 1.3 s, the first and third pass. The initial -1 lets a
        // click at time 0 through.
        if (now - presClickTime < 0.25f) return;
        presClickTime = now;
    }
    if (ReciveMessage) StartCoroutine(SendClick());
}

void TouchButton::Click() {
    // The sound is requested before the guard in OnClick, so a click dropped there still asks for
    // it.
    AudioController::playSound(clickSound());
    OnClick();
}

engine::Routine TouchButton::SendClick() {
    // The pause screen runs at time scale 0.00001: deliver on the next frame rather than hours later.
    const float wait = engine::Time::timeScale() < 0.01f ? 0.0f : sendDelay();
    co_await engine::WaitForSeconds{wait};
    // The name is read after the wait, so a rename in the meantime changes the message. An object
    // called Play with the default suffix sends PlayOnClick.
    functionName = gameObject().name() + messageSuffix();
    // A target destroyed during the wait reads empty and the click is dropped.
    if (engine::GameObject* target = ReciveMessage.get()) engine::SendMessage(target, functionName);
}

void TouchButton::Release() {
    Press(false);
    isTouchEnter = false;
    // This frees the button; until then Update returns before looking for a new finger.
    touchId = -1;
}

void TouchButton::EndHold() {
    const engine::HoldEnd end = engine::HoldEnded(touchId);
    if (end == engine::HoldEnd::None) return;
    // Only a finger lifted inside clicks; a cancelled touch (the window lost the focus with the
    // mouse held) or a finger gone unseen lets go without one.
    if (end == engine::HoldEnd::Lifted && isTouchEnter)
        for (const engine::Touch& t : engine::Input::touches())
            if (t.fingerId == touchId && inArea(t, &gameObject())) {
                Click();
                break;
            }
    Release();
}

void TouchButton::OnDisable() {
    // Switched off while held: the hold is lost, and the button shows at rest when it is back.
    if (engine::DropHold(touchId) != engine::HoldEnd::Lost) return;
    // The rest look is set directly because Press(false) would begin a new tween in the scaling
    // states.
    isTouchEnter = false;
    if (auto* img = image()) {
        img->color = isEnable ? normalColor : disableColor;
        if (currentState == ActiveState::CHANGE || currentState == ActiveState::SCALE_CHANGE) img->texture = normalTexture;
    }
    engine::GameObject* target = tweenTarget ? tweenTarget.get() : &gameObject();
    // The tween is stopped before the rectangle is restored, or a later step of it could overwrite
    // mScale's values.
    if (auto* tween = target->GetComponent<TweenScale>()) tween->SetEnabled(false);
    if (currentState == ActiveState::SCALE || currentState == ActiveState::SCALE_CHANGE ||
        currentState == ActiveState::SCALE_BLACK)
        if (auto* shown = target->GetComponent<engine::ScreenImage>()) shown->pixelInset = mScale;
}

void TouchButton::Update() {
    // Comes before the enable and lock check so that mScale keeps up with resizes even while the
    // button takes no touches.
    FollowResize();
    if (!isEnable || locked()) return;
    // The end of a hold first: a finger that lifted unseen and lands again may press anew.
    EndHold();
    const int count = engine::Input::touchCount();
    if (count <= 0 || touchId != -1) return;
    // The first finger to land on a free button takes it; a moving finger changes nothing, so
    // sliding off keeps the pressed look until the lift.
    const int n = kind_.allTouches ? count : 1;
    // When only touch 0 is tried, a second finger landing here while the first rests elsewhere
    // does not press.
    for (int i = 0; i < n; ++i) {
        const engine::Touch t = engine::Input::GetTouch(i);
        // The Began phase is required, so a finger that slides in from outside does not press.
        if (t.phase == engine::TouchPhase::Began && inArea(t, &gameObject())) {
            Press(true);
            touchId = t.fingerId;
            return;
        }
    }
}
