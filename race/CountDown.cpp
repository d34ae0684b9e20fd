/*
 * Steps the countdown once for each "Clock" message, swapping the picture, playing the matching
 * sound and starting the race at GO. PlayAnimation sets the counter to 3 before the clip runs.
 * Clock, hide and Cover share a flag that remembers whether the picture belongs on screen while it
 * is covered.
 */
#include "race/CountDown.h"

#include "engine/animation/Animation.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "race/GameScenceState.h"
#include "ui/AudioController.h"

using State = GameScenceState::GameState;

CountDown::CountDown() { OnMessage("Clock", &CountDown::Clock); }

void CountDown::PlayAnimation() {
    countDown = 3;
    if (auto* anim = GetComponent<engine::Animation>()) anim->Play();
}

void CountDown::StopAnimation() {
    if (auto* anim = GetComponent<engine::Animation>()) anim->Stop();
    hide();
}

void CountDown::hide() {
    // Cleared as well as the image, or lifting the cover would bring the picture back.
    shownUnderCover_ = false;
    if (auto* image = GetComponent<engine::ScreenImage>()) image->enabled = false;
}

void CountDown::Cover(bool covered) {
    auto* image = GetComponent<engine::ScreenImage>();
    // A repeated Cover(true) must stop here: the image is already off, and reading it again would
    // lose the remembered state.
    if (!image || covered == covered_) return;
    covered_ = covered;
    if (covered) {
        shownUnderCover_ = image->enabled;
        image->enabled = false;
    } else {
        image->enabled = shownUnderCover_;
    }
}

void CountDown::Clock() {
    auto* image = GetComponent<engine::ScreenImage>();
    switch (countDown) {
        case 3:
            if (image) {
                // Only this step switches the picture on; the later ones just change its texture
                // and so cannot show it through the cover.
                shownUnderCover_ = true;
                image->enabled = !covered_;
                image->texture = third;
            }
            AudioController::playSound(AUDIO_NAME::Ready3);
            break;
        case 2:
            if (image) image->texture = Two;
            AudioController::playSound(AUDIO_NAME::Ready2);
            break;
        case 1:
            if (image) image->texture = one;
            AudioController::playSound(AUDIO_NAME::Ready1);
            break;
        case 0:
            if (image) image->texture = GO;
            AudioController::playSound(AUDIO_NAME::Go);
            // A late clip event (after a pause or a crash) must not drag the race back into play.
            if (GameScenceState::GetCurrentState() == State::GAME_READGO_ANIMATION_STATE)
                GameScenceState::SetCurrentState(State::GAME_PLAY_STATE);
            break;
        case -2:
            hide();
            break;
        default:
            break;
    }
    // Step -1 has no case, so GO stays up until -2 hides it.
    --countDown;
}
