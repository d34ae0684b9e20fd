/*
 * Keeps the state of the running application and drives one frame at a time through a fixed order
 * of phases. Start resets the run, RunFrame advances it and Shutdown ends it; Quit only raises a
 * flag, which the caller's loop reads through quitRequested. All of it shares one AppState, whose
 * hooks and screen size survive a new Start.
 */
#include "engine/runtime/Application.h"

#include "engine/android/Bridge.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/store/Prefs.h"

namespace engine {

namespace {
struct AppState {
    std::unique_ptr<Clock> clock;
    FrameHooks hooks;
    double fixedClock = 0.0;
    bool quit = false;
    bool background = false;
    int width = 800;
    int height = 480;
    int screenGeneration = 0;
};
AppState& S() {
    // Built on first use, so it is ready even for calls made during static initialisation.
    static AppState s;
    return s;
}

// Runs before Time::BeginFrame, so receivers act before this frame's time and input are taken.
void DeliverHostCallbacks() {
    android::Bridge::Poll();
    for (auto& cb : android::Bridge::TakeCallbacks()) SendMessage(GameObject::Find(cb.object), cb.method, cb.argument);
}
}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
void Screen::SetSize(int width, int height) {
    // Clamping to at least 1 keeps later size ratios free of division by zero.
    S().width = width > 0 ? width : 1;
    S().height = height > 0 ? height : 1;
}
int Screen::generation() { return S().screenGeneration; }
void Screen::Resize(int width, int height) {
    const int oldW = S().width, oldH = S().height;
    SetSize(width, height);
    // Compared after clamping, so asking for 0x0 on a 1x1 screen counts as no change.
    if (S().width == oldW && S().height == oldH) return;
    ++S().screenGeneration;
    detail::RescaleScreenLayer(oldW, oldH, S().width, S().height);
}

FrameHooks& Application::hooks() { return S().hooks; }
Clock* Application::clock() { return S().clock.get(); }

void Application::Start(std::unique_ptr<Clock> clock) {
    World::Get().Clear();
    // A scene change asked for by an earlier run must not land in this one.
    SceneManager::CancelPendingLoad();
    S().clock = clock ? std::move(clock) : std::make_unique<ManualClock>();
    S().fixedClock = 0.0;
    S().quit = false;
    S().background = false;
    // Time gets a plain pointer, so the clock must already be stored in the state that owns it.
    Time::Reset(S().clock.get());
    Time::SetTimeScale(1.0f);
    Physics::Install();
    Audio::Install();
}

void Application::RunFrame() {
    World& world = World::Get();
    DeliverHostCallbacks();
    Time::BeginFrame();
    Input::NewFrame(Time::frameCount(), Time::unscaledDeltaTime());
    if (Input::quitRequested()) S().quit = true;

    world.RunPendingStarts();
    const double step = Time::fixedDeltaTime();
    // Catches up in whole steps and carries the rest over. With a step of 0.02 and time at 0.05,
    // it runs for 0.02 and 0.04; a short frame may run none.
    while (World::Reached(Time::preciseTime(), S().fixedClock + step)) {
        S().fixedClock += step;
        Time::BeginFixedStep(S().fixedClock);
        world.RunFixedUpdate();
        if (S().hooks.physicsStep) S().hooks.physicsStep(static_cast<float>(step));
        Time::EndFixedStep();
    }
    // Repeated so that objects created during the fixed steps start before their first update.
    world.RunPendingStarts();
    world.RunUpdate();
    world.RunTimersAndRoutines();
    if (S().hooks.animate) S().hooks.animate();
    world.RunLateUpdate();
    if (S().hooks.render) S().hooks.render();

    world.FlushDestroyQueue();
    if (!SceneManager::pendingScene().empty()) {
        // Copied so the load can change the pending scene without altering its own argument.
        std::string next = SceneManager::pendingScene();
        SceneManager::LoadSceneNow(next);
    }
    if (S().hooks.endOfFrame) S().hooks.endOfFrame();
}

void Application::Quit() { S().quit = true; }
bool Application::quitRequested() { return S().quit; }

void Application::Shutdown() {
    // Broadcast first, while the objects that receive it still exist.
    World::Get().BroadcastApplicationQuit();
    World::Get().Clear();
}

void Application::SetPaused(bool paused) {
    // Set before the broadcast, so handlers that ask inBackground see the new state.
    S().background = paused;
    World::Get().BroadcastApplicationPause(paused);
}

bool Application::inBackground() { return S().background; }

void Application::SetFocus(bool focused) {
    World::Get().BroadcastApplicationFocus(focused);
    // Saving after the broadcast includes preferences that handlers write on losing focus.
    if (!focused) Prefs::Save();
}

}  // namespace engine
