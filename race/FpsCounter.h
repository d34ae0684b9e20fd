#pragma once
#include "engine/object/Behaviour.h"

// Measures the frame rate over one window of uninterrupted play, once per installation; a slow
// window puts the race into the performance-tips state, whose dialog offers a lower quality. The
// race controller switches its object on a second into play while "show_fps_tips" is 0.
class FpsCounter : public engine::Behaviour {
public:
    float updateInterval = 4.0f;  // window length, real seconds
    float accum = 0.0f;           // sum of the per-frame rates in the window
    float frames = 0.0f;          // frames counted in the window
    float timeleft = 0.0f;        // real seconds left in the window
    float fps = 15.0f;            // mean rate of the last window
    float lastSample = 0.0f;      // real time of the last frame seen
    float tipsValue = 20.0f;      // at or below this mean the dialog opens

protected:
    void Start() override;
    void Update() override;

private:
    void RestartWindow(float now);
    // Frame number of lastSample: a second look within one frame has no frame time of its own.
    int lastSampleFrame_ = -1;
};
