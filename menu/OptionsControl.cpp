#include "menu/OptionsControl.h"

#include <algorithm>
#include <cmath>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "engine/input/Input.h"
#include "engine/input/TouchHold.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "menu/OptionScrollView.h"
#include "ui/AudioController.h"

using engine::GameObject;
using engine::Input;
using engine::ScreenImage;
using engine::Touch;
using engine::TouchPhase;
using Type = GameManager::ControlType;

namespace {

// Gives null for an empty reference as well as for an object without an image, so the helpers
// below skip items the scene leaves out.
ScreenImage* ImageOf(const engine::Ref<GameObject>& o) { return o ? o->GetComponent<ScreenImage>() : nullptr; }

}  // namespace

// ---- the slider mapping ----

int OptionsControl::KnobValue(float x, int len) {
    // Also keeps the division below from running on a zero length.
    if (len <= 0) return 0;  // no travel: nothing to read a level from
    const float whole = std::ceil(x);
    const float counted = whole < 10.0f ? 0.0f : whole;
    // On a travel of 200, x 9 gives 0, x 10 gives 12.75 rounded up to 13, x 100 gives 128 and x
    // 200 gives 255.
    return std::clamp(static_cast<int>(std::ceil(counted / static_cast<float>(len) * 255.0f)), 0, 255);
}

// Dividing by 256 and cutting the fraction keeps the knob short of the far end: on a travel of
// 200, value 128 lands at 100 and 255 at 199.
float OptionsControl::KnobX(int value, int len) {
    return static_cast<float>(static_cast<int>(static_cast<float>(value) / 256.0f * static_cast<float>(len)));
}

// ---- opening ----

void OptionsControl::Start() { Open(); }
void OptionsControl::OnEnable() { Open(); }
void OptionsControl::OnDisable() {
    DropHold();
    GameData::Save();  // leaving the screen: nothing it set waits for the quit
}

void OptionsControl::InitScale() {
    screenScaleRec = {800.0f / static_cast<float>(engine::Screen::width()),
                      480.0f / static_cast<float>(engine::Screen::height())};
}

// The order matters: the scheme is corrected first, then the track is measured, then the knobs are
// placed on it. ChangeControl comes last, as it needs both the scheme and the travel.
void OptionsControl::Open() {
    InitScale();
    GameManager::currentType = static_cast<Type>(GameData::ReadControlType());
    const int stored = static_cast<int>(GameManager::currentType);
    if (GameManager::isGalaxyY() && stored >= 2) {
        // No wheel on a low-end device: the same throttle on tilt.
        GameManager::currentType = static_cast<Type>(stored - 2);
        // Subtracting 2 turns wheel scheme 2 into 0 and 3 into 1, and saving it makes the next
        // opening read a tilt scheme directly.
        GameData::SaveControlType(stored - 2);
    }
    largestLen = TrackLength();
    if (largestLen <= 0)
        engine::Debug::LogWarning("[options] the slider track has no width; the sliders read and store 0");
    InitMusic();
    InitQulitySet();
    if (GameManager::currentScence != 0 || GameManager::currentType != Type::G_SENSOR_AUTO_ACC) {
        optionItemCount = 7;
        SetTexture(TurtorialAccFlagUI, nullptr);
        ShowItem(TUTORIAL_BUTTON, false);
    } else {
        optionItemCount = 8;
        InitTurtorial();
    }
    ChangeControl();
}

void OptionsControl::InitMusic() {
    PlaceKnob(SOUND_KNOB, KnobX(GameData::ReadMusic(0), largestLen));
    PlaceKnob(MUSIC_KNOB, KnobX(GameData::ReadMusic(1), largestLen));
}

void OptionsControl::InitQulitySet() {
    PlaceKnob(QUALITY_KNOB, KnobX(std::clamp(GameData::ReadQualitySet(), 0, 255), largestLen));
}

// The reading has the opposite sense to the tick: nonzero from ReadShowTutorials(1) clears it,
// zero sets it.
void OptionsControl::InitTurtorial() {
    // A tick means the tutorials will be shown.
    SetTexture(TurtorialAccFlagUI, GameData::ReadShowTutorials(1) ? nullptr : AutoAccFlagTexture);
}

void OptionsControl::ChangeControl() {
    optionItemCount = 7;
    SetTexture(TurtorialAccFlagUI, nullptr);
    ShowItem(TUTORIAL_BUTTON, false);

    if (GameManager::isGalaxyY() && static_cast<int>(GameManager::currentType) >= 2) {
        // No wheel on a low-end device, whoever asked for it: the same throttle on tilt.
        GameManager::currentType = static_cast<Type>(static_cast<int>(GameManager::currentType) - 2);
    }
    const Type type = GameManager::currentType;
    const bool wheel = type == Type::STEER_AUTO_ACC || type == Type::STEER_MAN_ACC;
    const bool autoAcc = type == Type::G_SENSOR_AUTO_ACC || type == Type::STEER_AUTO_ACC;
    sensitiveType = wheel ? 1 : 0;
    SetTexture(TipsSteerUI, TipsSteerTexture[wheel ? 1 : 0]);
    // The first brake picture goes with tilt and manual throttle only.
    SetTexture(TipsBrakeUI, TipsBrakeTexture[type == Type::G_SENSOR_MAN_ACC ? 0 : 1]);
    SetTexture(AutoAccFlagUI, autoAcc ? AutoAccFlagTexture : nullptr);
    PlaceSelectFrame(wheel ? WHEEL_BUTTON : TILT_BUTTON, SelectPosition[wheel ? 1 : 0]);
    Tint(UIbtton[wheel ? WHEEL_BUTTON : TILT_BUTTON], activeColor);
    Tint(UIbtton[wheel ? TILT_BUTTON : WHEEL_BUTTON], normalColor);

    if (type == Type::G_SENSOR_AUTO_ACC && GameManager::currentScence == 0) {
        optionItemCount = 8;
        ShowItem(TUTORIAL_BUTTON, true);
        InitTurtorial();
    }
    PlaceKnob(SENSITIVE_KNOB, KnobX(GameData::ReadSenstive(sensitiveType), largestLen));
    GameData::SaveControlType(static_cast<int>(type));
    // A choice is on disk as soon as it is made, with the same atomic write as the coins.
    GameData::Save();
    // The scheme carousel shows the same scheme as the rest of the screen.
    if (auto* carousel = gameObject().GetComponentInChildren<OptionScrollView>(true))
        carousel->ShowScheme(static_cast<int>(type));
}

// ---- actions ----

void OptionsControl::OnClickUIBtton(int id) {
    const int type = static_cast<int>(GameManager::currentType);
    switch (id) {
        // Choosing tilt or wheel also resets the throttle to manual, even when automatic was on;
        // AUTO_ACC_BUTTON turns it on again.
        case TILT_BUTTON: GameManager::currentType = Type::G_SENSOR_MAN_ACC; break;
        case WHEEL_BUTTON:
            if (GameManager::isGalaxyY()) GameManager::CallToatst("Sorry!, This option is not supported on this device");
            else GameManager::currentType = Type::STEER_MAN_ACC;
            break;
        case AUTO_ACC_BUTTON:
            // The throttle flips within the steering kind: 0 <-> 1, 2 <-> 3.
            GameManager::currentType = static_cast<Type>(type ^ 1);
            break;
        case TUTORIAL_BUTTON:
            GameData::SaveShowTutorials(GameData::ReadShowTutorials(1) ? 0 : 2);
            InitTurtorial();
            break;
        default: break;
    }
    ChangeControl();
}

// Quality is clamped just as InitQulitySet does, so the value remembered at the press is the one
// the knob was placed from. Ids that are not sliders give -1.
int OptionsControl::StoredValue(int id) const {
    switch (id) {
        case SOUND_KNOB: return GameData::ReadMusic(0);
        case MUSIC_KNOB: return GameData::ReadMusic(1);
        case SENSITIVE_KNOB: return GameData::ReadSenstive(sensitiveType);
        case QUALITY_KNOB: return std::clamp(GameData::ReadQualitySet(), 0, 255);
        default: return -1;
    }
}

void OptionsControl::SaveAdjust(int id) {
    // A knob back where it was pressed keeps the stored value: the pixel mapping does not give every
    // value back, and a tap must not lower it.
    const ScreenImage* held = id >= 0 && id < ITEM_COUNT ? ImageOf(UIbtton[id]) : nullptr;
    const bool unmoved = id == sliderID && pressValue_ >= 0 && held && held->pixelInset.x == rect.x;
    const int v = unmoved ? pressValue_ : KnobValue(KnobXOf(id), largestLen);
    switch (id) {
        case SOUND_KNOB:
            GameData::SaveMusic(v, 0);
            // At 9 or less the sound is off and stays stopped.
            if (v > 9) AudioController::SetSoundVolume();
            break;
        case MUSIC_KNOB:
            GameData::SaveMusic(v, 1);
            if (v > 9) AudioController::SetMusicVolume();
            break;
        case SENSITIVE_KNOB: GameData::SaveSenstive(v, sensitiveType); break;
        case QUALITY_KNOB: GameData::SaveQualitySet(v); break;
        default: break;
    }
}

// ---- touch ----

bool OptionsControl::inArea(const engine::Vector2& p, engine::Rect r) {
    // One short side is enough to grow both: 30 by 60 becomes 50 by 80 around the same centre. The
    // rectangle is a copy, so the image keeps its size.
    if (r.width < 50.0f || r.height < 50.0f) r = {r.x - 10.0f, r.y - 10.0f, r.width + 20.0f, r.height + 20.0f};
    return r.xMin() < p.x && p.x < r.xMax() && r.yMin() < p.y && p.y < r.yMax();
}

bool OptionsControl::inArea(const Touch& touch, const GameObject* area) {
    // A hidden item cannot be pressed, even when its index is within optionItemCount.
    if (!area || !area->activeInHierarchy()) return false;
    const ScreenImage* image = area->GetComponent<ScreenImage>();
    return image && inArea(touch.position, image->GetScreenRect());
}

void OptionsControl::DropHold() {
    if (fingerId == -1) return;
    // A knob let go this way keeps the level its last move stored.
    if (sliderID <= QUALITY_KNOB) GameData::Save();
    Tint(touchObject, normalColor);
    fingerId = -1;
    sliderID = NO_SLIDER;
    touchObject = {};
    pressValue_ = -1;
}

// Cuts the width to whole pixels; a missing track or image gives 0, which makes the sliders read
// 0.
int OptionsControl::TrackLength() const {
    const ScreenImage* track = SliderValue.empty() ? nullptr : ImageOf(SliderValue[0]);
    return track ? static_cast<int>(track->pixelInset.width) : 0;
}

void OptionsControl::Update() {
    // A resize of the window lays the track out again and the knobs move with it: the travel
    // follows, and a knob held meanwhile lets go, its press measured on the old track.
    if (const int len = TrackLength(); len != largestLen) {
        largestLen = len;
        DropHold();
    }
    // A lost hold (cancelled, finger gone unseen) clicks nothing; nor does a lift among other
    // fingers: a two-finger gesture is no press.
    if (const engine::HoldEnd end = engine::HoldEnded(fingerId);
        end == engine::HoldEnd::Lost || (end == engine::HoldEnd::Lifted && Input::touchCount() != 1))
        DropHold();
    if (Input::touchCount() != 1) return;
    const Touch touch = Input::GetTouch(0);
    if (touch.phase == TouchPhase::Began && fingerId == -1) {
        for (int k = 0; k < optionItemCount && k < ITEM_COUNT; ++k) {
            if (!inArea(touch, UIbtton[k].get())) continue;
            fingerId = touch.fingerId;
            touchObject = UIbtton[k];
            Tint(touchObject, activeColor);
            sliderID = k;
            startPosition = touch.position;
            rect = tempRect = ImageOf(UIbtton[k])->pixelInset;
            pressValue_ = k <= QUALITY_KNOB ? StoredValue(k) : -1;
            return;
        }
        return;
    }
    if (fingerId == -1 || touch.fingerId != fingerId) return;
    if (touch.phase == TouchPhase::Moved && sliderID <= QUALITY_KNOB) {
        MoveKnob(touch);
        SaveAdjust(sliderID);
    } else if (engine::HoldEnded(touch) == engine::HoldEnd::Lifted) {
        Tint(touchObject, normalColor);
        if (sliderID > QUALITY_KNOB) {
            if (inArea(touch, touchObject.get())) {
                AudioController::playSound(AUDIO_NAME::ButtonPress);
                OnClickUIBtton(sliderID);
            }
        } else {
            MoveKnob(touch);
            SaveAdjust(sliderID);
            // The knob's moves are kept as they come; its release puts the level on disk.
            GameData::Save();
        }
        fingerId = -1;
        sliderID = NO_SLIDER;
        touchObject = {};
        pressValue_ = -1;
    }
}

void OptionsControl::MoveKnob(const Touch& touch) {
    ScreenImage* knob = ImageOf(UIbtton[sliderID]);
    if (!knob) return;
    // The pixel x at which the knob stands at its track's left end.
    const float zero = knob->pixelInset.x - KnobXOf(sliderID);
    tempRect.x = std::clamp(rect.x + (touch.position.x - startPosition.x), zero, zero + static_cast<float>(std::max(largestLen, 0)));
    knob->pixelInset = tempRect;
}

// ---- helpers ----

void OptionsControl::PlaceKnob(int item, float x) {
    if (ScreenImage* knob = ImageOf(UIbtton[item])) knob->pixelInset.x += x - KnobXOf(item);
}

const ScreenImage* OptionsControl::TrackOf(int item) const {
    if (item >= 0 && item < static_cast<int>(SliderValue.size()))
        if (const ScreenImage* track = ImageOf(SliderValue[static_cast<size_t>(item)])) return track;
    return SliderValue.empty() ? nullptr : ImageOf(SliderValue[0]);
}

float OptionsControl::KnobXOf(int item) const {
    if (item < 0 || item >= ITEM_COUNT) return 0.0f;
    const ScreenImage* knob = ImageOf(UIbtton[item]);
    if (!knob) return 0.0f;
    // Measured on the screen, so the panel may lay its parts out by its point or by their own.
    const ScreenImage* track = TrackOf(item);
    if (!track) return knob->pixelInset.x;
    // To a thousandth of a pixel, so a knob placed on a whole pixel reads that pixel back.
    return std::round((knob->GetScreenRect().center().x - track->GetScreenRect().x) * 1000.0f) / 1000.0f;
}

void OptionsControl::PlaceSelectFrame(int button, const engine::Vector3& fallback) {
    if (!SelectUI) return;
    ScreenImage* frame = ImageOf(SelectUI);
    const ScreenImage* chosen = ImageOf(UIbtton[button]);
    const bool siblings = chosen && SelectUI->transform().parent() == UIbtton[button]->transform().parent();
    if (!frame || !siblings) {
        SelectUI->transform().SetLocalPosition(fallback);
        return;
    }
    // Centred on the chosen button, at the frame's own depth.
    const engine::Vector3 at = UIbtton[button]->transform().localPosition();
    SelectUI->transform().SetLocalPosition({at.x, at.y, SelectUI->transform().localPosition().z});
    const engine::Vector2 centre = chosen->pixelInset.center();
    frame->pixelInset.x = centre.x - frame->pixelInset.width * 0.5f;
    frame->pixelInset.y = centre.y - frame->pixelInset.height * 0.5f;
}

void OptionsControl::Tint(const engine::Ref<GameObject>& item, const engine::Color& c) {
    if (ScreenImage* image = ImageOf(item)) image->color = c;
}

void OptionsControl::SetTexture(const engine::Ref<GameObject>& item, std::shared_ptr<engine::Texture> texture) {
    if (ScreenImage* image = ImageOf(item)) image->texture = std::move(texture);
}

void OptionsControl::ShowItem(int item, bool on) {
    if (UIbtton[item]) UIbtton[item]->SetActiveRecursively(on);
}
