/*
 * Keeps one of four race modes chosen in selectID and paints its item with the active texture.
 * Update either advances a running random roll or, with exactly one touch on the screen, hands
 * over to TouchStep. Taps and rolls both write selectID before calling ChangeSelect, which only
 * repaints.
 */
#include "menu/QuickRaceModeSelect.h"

#include "engine/input/Input.h"
#include "engine/input/TouchHold.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "ui/AudioController.h"

using engine::Input;
using engine::Time;
using engine::TouchPhase;

namespace {

bool StrictlyInside(const engine::GameObject* o, const engine::Vector2& p) {
    if (!o || !o->activeInHierarchy()) return false;
    const auto* image = o->GetComponent<engine::ScreenImage>();
    if (!image) return false;
    const engine::Rect r = image->GetScreenRect();
    return r.xMin() < p.x && p.x < r.xMax() && r.yMin() < p.y && p.y < r.yMax();
}

}  // namespace

void QuickRaceModeSelect::Start() {
    if (selectID < 0 || selectID >= MODE_COUNT) {
        engine::Debug::LogWarning("[quickrace] start mode " + std::to_string(selectID) + " is unknown, using 0");
        selectID = 0;
    }
    ChangeSelect(selectID);
}

// An index outside 0..3 matches no item and leaves them all on the normal texture, which is why
// Start replaces such a value first.
void QuickRaceModeSelect::ChangeSelect(int select) {
    for (int m = 0; m < MODE_COUNT; ++m)
        if (ModeItem[m])
            if (auto* image = ModeItem[m]->GetComponent<engine::ScreenImage>())
                image->texture = m == select ? activeTexture : normalTexture;
}

void QuickRaceModeSelect::RandomSelect(float time) {
    isRandoming = true;
    randomEndTime = Time::time() + time;
    // Starting the interval now holds the first change back until more than `speed` seconds have
    // passed.
    lastRandomTime = Time::time();
    engine::Random::InitState(static_cast<int>(Time::time()));
}

void QuickRaceModeSelect::Update() {
    if (isRandoming) {
        const float now = Time::time();
        if (now <= randomEndTime) {
            if (now - lastRandomTime > speed) {
                selectID = engine::Random::Range(0, MODE_COUNT);
                ChangeSelect(selectID);
                lastRandomTime = now;
            }
        } else {
            // The first frame past the end draws nothing, so the last mode drawn stays selected.
            isRandoming = false;
        }
        return;  // no taps while a roll runs
    }
    if (Input::touchCount() == 1) TouchStep();
}

void QuickRaceModeSelect::TouchStep() {
    // A cancelled touch or a finger gone unseen chooses no mode.
    if (engine::HoldEnded(fingerId) == engine::HoldEnd::Lost) fingerId = -1;
    const engine::Touch touch = Input::GetTouch(0);
    // A press only remembers the item and the finger; the selection changes on the lift.
    if (touch.phase == TouchPhase::Began && fingerId == -1) {
        for (int m = 0; m < MODE_COUNT; ++m) {
            if (!StrictlyInside(ModeItem[m].get(), touch.position)) continue;
            tempModeObject = ModeItem[m];
            index = m;
            fingerId = touch.fingerId;
            return;
        }
    } else if (fingerId != -1 && engine::HoldEnded(touch) == engine::HoldEnd::Lifted) {
        // The hold ends before the hit test, so a lift outside the pressed item frees the finger
        // and keeps the old mode.
        fingerId = -1;
        if (StrictlyInside(tempModeObject.get(), touch.position)) {
            selectID = index;
            AudioController::playSound(AUDIO_NAME::ButtonPress);
            ChangeSelect(selectID);
        }
    }
}
