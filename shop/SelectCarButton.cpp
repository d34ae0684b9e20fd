/*
 * Follows one finger from its press on an arrow to its lift and sends that arrow's message if it
 * lifts inside. Update first drops a hold that was lost, then reads the single touch; touchId
 * marks a held arrow, while index and tempObject tell which one. A held arrow's images stand still
 * and lit, and both a click and CancelPress set them moving again and put touchId back to -1.
 */
#include "shop/SelectCarButton.h"

#include "engine/animation/Animation.h"
#include "engine/input/Input.h"
#include "engine/input/TouchHold.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Message.h"
#include "ui/AudioController.h"
#include "ui/MySingleTouchPointButton.h"
#include "ui/TouchButton.h"

using engine::Color;
using engine::GameObject;

namespace {
const Color kLit{0.5f, 0.5f, 0.5f, 0.7f};
const Color kDark{0.2f, 0.2f, 0.2f, 0.7f};
}  // namespace

bool SelectCarButton::inArea(const engine::Touch& touch, const GameObject* mArea) {
    if (!mArea) return false;
    auto* img = mArea->GetComponent<engine::ScreenImage>();
    if (!img) return false;
    return TouchButton::InsideRect(img->GetScreenRect(), touch.position, true);
}

// An index outside the list is ignored, so an arrow may lack images. A null tint leaves the colour
// alone.
void SelectCarButton::Animate(int i, bool play, const Color* tint) {
    if (i < 0 || i >= static_cast<int>(animationPlayObject.size())) return;
    GameObject* g = animationPlayObject[i].get();
    if (!g) return;
    if (auto* anim = g->GetComponent<engine::Animation>()) {
        if (play) anim->Play();
        else anim->Stop();
    }
    if (tint)
        if (auto* img = g->GetComponent<engine::ScreenImage>()) img->color = *tint;
}

void SelectCarButton::setEnable(bool enable) {
    // Without this test a repeated call would restart the running animations.
    if (enable == isEnable) return;
    isEnable = enable;
    for (int i = 0; i < static_cast<int>(animationPlayObject.size()); ++i) Animate(i, enable, enable ? &kLit : &kDark);
}

void SelectCarButton::CancelPress() {
    // With no finger held there is nothing to undo; otherwise switching off would start the images
    // of whichever arrow index last named.
    if (touchId == -1) return;
    Animate(2 * index, true, nullptr);
    Animate(2 * index + 1, true, nullptr);
    touchId = -1;
}

void SelectCarButton::OnDisable() { CancelPress(); }

void SelectCarButton::Update() {
    const int count = engine::Input::touchCount();
    // A cancelled touch or a finger gone unseen ends the press without a click; so does a lift
    // outside the one-finger frames, whose release is never read, or it would swallow the next tap.
    if (const engine::HoldEnd end = engine::HoldEnded(touchId);
        end == engine::HoldEnd::Lost || (end == engine::HoldEnd::Lifted && count != 1))
        CancelPress();
    if (!isEnable || count != 1) return;
    const engine::Touch t = engine::Input::GetTouch(0);
    if (t.phase == engine::TouchPhase::Began) {
        // A prompt over the shop holds every button of the page, the arrows too.
        if (MySingleTouchPointButton::isDialogState) return;
        for (int i = 0; i < static_cast<int>(acceptEventObject.size()); ++i) {
            // An arrow already held is not exchanged for another. For arrow 1 the images are 2 and
            // 3.
            if (touchId == -1 && inArea(t, acceptEventObject[i].get())) {
                index = i;
                Animate(2 * i, false, &kLit);
                Animate(2 * i + 1, false, &kLit);
                tempObject = acceptEventObject[i];
                touchId = t.fingerId;
                break;
            }
        }
    } else if (engine::HoldEnded(t) == engine::HoldEnd::Lifted && t.fingerId == touchId) {
        Animate(2 * index, true, nullptr);
        Animate(2 * index + 1, true, nullptr);
        // The prompt flag is tested again, since a prompt may have opened during the hold.
        if (!MySingleTouchPointButton::isDialogState && inArea(t, tempObject.get()) && index >= 0 && index < static_cast<int>(clickName.size())) {
            engine::SendMessage(ReciveMessage.get(), clickName[index]);
            AudioController::playSound(AUDIO_NAME::Button_ChangeCars);
        }
        touchId = -1;
    }
}
