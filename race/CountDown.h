#pragma once
#include <memory>

#include "engine/object/Behaviour.h"

namespace engine {
class Texture;
}

// The 3-2-1-GO pictures before the start. Sits on a screen image that also carries the countdown
// clip; the clip's six "Clock" events step it, and the GO step puts the race into play.
class CountDown : public engine::Behaviour {
public:
    std::shared_ptr<engine::Texture> third, Two, one, GO;
    int countDown = 1;  // the next step to show

    CountDown();
    // Offline, on entering the countdown state: from 3, and the clip plays.
    void PlayAnimation();
    // Stops the clip and hides the picture.
    void StopAnimation();
    // One step of the clip: 3, 2, 1, GO (and play), then nothing, then the picture is hidden.
    void Clock();
    void hide();
    // The pause menu covers the race: the picture steps on unseen under it and shows again after.
    void Cover(bool covered);

private:
    bool covered_ = false;
    bool shownUnderCover_ = false;
};
