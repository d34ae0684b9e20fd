#pragma once
#include <memory>
#include <string>

#include "engine/input/InputTypes.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/runtime/Routine.h"
#include "ui/AUDIO_NAME.h"

namespace engine {
class Texture;
class ScreenImage;
}  // namespace engine

// What the three touch-button kinds share: a screen image on the same object, watched every frame;
// a finger that lands inside presses the button, and lifting that finger inside clicks it, which
// sends "<object name><suffix>" to ReciveMessage a moment later. The kinds differ in the details
// their constructors fix (see MyButton, MySingleTouchPointButton, DailogButton).
class TouchButton : public engine::Behaviour {
public:
    enum class ActiveState { SCALE = 0, BLACK = 1, CHANGE = 2, SCALE_CHANGE = 3, SCALE_BLACK = 4 };

    std::shared_ptr<engine::Texture> normalTexture;
    std::shared_ptr<engine::Texture> activatedTexture;
    engine::Color activatedColor{0.75f, 0.75f, 0.75f, 0.5f};
    engine::Color disableColor{0.28125f, 0.28125f, 0.28125f, 0.5f};
    engine::Color normalColor{0.5f, 0.5f, 0.5f, 0.5f};
    bool isTouchEnter = false;
    engine::Rect pressed{0.9f, 0.9f, 0.9f, 0.9f};  // factors on x, y, width, height while held
    float duration = 0.2f;
    engine::Ref<engine::GameObject> tweenTarget;
    engine::Rect mScale;  // the unpressed pixel rectangle, taken at start
    bool isEnable = true;
    bool isCacheEnable = false;
    bool isInit = false;
    int touchId = -1;
    engine::Ref<engine::GameObject> ReciveMessage;
    std::string functionName;
    ActiveState currentState = ActiveState::BLACK;
    // Real time of the last accepted click (the kinds with the double-click guard).
    float presClickTime = -1.0f;

    void init();
    void show();
    void hide();
    bool getEnable() const { return isEnable; }
    void setEnable(bool enable);
    void returnEnable() { setEnable(isCacheEnable); }
    void setEnableAndAppearanceNotChange(bool enable) { isEnable = enable; }
    // The touch lies strictly inside the screen rectangle of `area`'s image.
    bool inArea(const engine::Touch& touch, const engine::GameObject* area) const;
    void Press(bool isPressed);
    // Component-wise product of two rectangles.
    static engine::Rect Scale(const engine::Rect& dscale, const engine::Rect& sscale);
    void OnClick();
    // What a finger lifted inside does: the click sound, then OnClick. Also the way a computer
    // player taps a button, so it takes the same path as a finger.
    void Click();

    // The hit rule on a screen rectangle: edges are outside; `extendShort` lets a rectangle under
    // 50 px high reach 10 px further down.
    static bool InsideRect(engine::Rect r, const engine::Vector2& p, bool extendShort);

protected:
    struct Kind {
        bool allTouches = false;        // every touch, or touch 0 only
        bool extendShortArea = true;    // the 10 px reach below short buttons
        bool guardDoubleClick = true;   // 0.25 s of real time between accepted clicks
        bool restoreRectOnEnable = true;
        enum class Texture { IfImageEmpty, Always, RequireImage } initTexture = Texture::IfImageEmpty;
    };
    explicit TouchButton(Kind kind) : kind_(kind) {}

    void Start() override;
    void Update() override;
    void OnDisable() override;

    // The modal lock of the kind (none by default).
    virtual bool locked() const { return false; }
    virtual AUDIO_NAME clickSound() const { return AUDIO_NAME::ButtonPress; }
    virtual std::string messageSuffix() const { return "OnClick"; }
    // Game seconds between the click and the message.
    virtual float sendDelay() const { return duration; }
    virtual void ResolveTarget() {}

private:
    engine::ScreenImage* image() const;
    // Ends the hold as its finger ended it: a lift inside clicks, anything else only lets go.
    void EndHold();
    void Release();
    engine::Routine SendClick();
    // Keeps mScale in step with a resize of the window, as the screen layer keeps the image.
    void FollowResize();

    Kind kind_;
    int restWidth_ = 0, restHeight_ = 0;  // the screen size mScale belongs to
};
