#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

// The dialog that tells the player a watched video was rewarded; its OK pays through the button
// that opened it.
class VideoRewardDialog : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> tempObject;  // the object that opened it

    VideoRewardDialog();
    void VideoRewardOKOnClick();
    void InitParent(engine::GameObject* theObject) { tempObject = theObject; }

private:
    bool closed_ = false;
};
