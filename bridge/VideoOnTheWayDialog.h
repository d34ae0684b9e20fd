#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

// The dialog shown while no video is ready: it tests once a second and plays the video as soon as
// one is ready, or closes itself 6 s after it opened; closing tells the button that opened it.
class VideoOnTheWayDialog : public engine::Behaviour {
public:
    static constexpr float OPEN_SECONDS = 6.0f;
    static constexpr const char* NO_VIDEO_TEXT = "video not available on this device";

    engine::Ref<engine::GameObject> tempObject;  // the object that opened it
    float time = -1.0f;                          // game time at which it closes itself
    float time2 = 0.0f;                          // seconds to the next ready test

    VideoOnTheWayDialog();
    // Its OK button (and the back key): closes it, saying that no video came.
    void VideoOnTheWayOKOnClick();
    void InitParent(engine::GameObject* theObject);

protected:
    void Update() override;

private:
    void Close(bool videoPlays);
    bool closed_ = false;
};
