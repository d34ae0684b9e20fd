#include "race/FpsCounter.h"

#include "core/GameData.h"
#include "core/GameMode.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Time.h"
#include "race/GameScenceState.h"

using State = GameScenceState::GameState;
using engine::Time;

void FpsCounter::Start() {
    timeleft = updateInterval;
    lastSample = Time::realtimeSinceStartup();
    lastSampleFrame_ = Time::frameCount();
    // Online frame times depend on the peers as much as on this device.
    if (GameMode::GetGameMode() == GameMode::Mode::ONLINE_MATCH) gameObject().SetActive(false);
}

void FpsCounter::RestartWindow(float now) {
    timeleft = updateInterval;
    lastSample = now;
    lastSampleFrame_ = Time::frameCount();
    accum = 0.0f;
    frames = 0.0f;
}

void FpsCounter::Update() {
    const float now = Time::realtimeSinceStartup();
    // Pause, crash reset or a dialog: only uninterrupted play counts.
    if (GameScenceState::GetCurrentState() != State::GAME_PLAY_STATE) {
        RestartWindow(now);
        return;
    }
    const float dt = now - lastSample;
    const bool sameFrame = Time::frameCount() == lastSampleFrame_;
    lastSample = now;
    lastSampleFrame_ = Time::frameCount();
    // A frame without time of its own (the frame the check started in) has no rate; 1 / 0 would
    // swamp the mean and hide a slow device for good.
    if (dt <= 0.0f || sameFrame) return;
    frames += 1.0f;
    timeleft -= dt;
    accum += 1.0f / dt;
    if (timeleft > 0.0f) return;

    // The mean of the per-frame rates, not frames over time.
    fps = accum / frames;
    RestartWindow(now);
    if (fps <= tipsValue) GameScenceState::SetCurrentState(State::GAME_PERFORMANCE_TIPS_STATE);
    gameObject().SetActive(false);
    GameData::SaveFpsTips();
}
