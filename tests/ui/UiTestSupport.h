#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputBackend.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Scene.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/AudioController.h"
#include "ui/Audios.h"

namespace uitest {

using namespace engine;

// Fingers the test puts down, moves and lifts between frames.
class Fingers : public InputBackend {
public:
    void Down(int id, Vector2 p) { down_[id] = p; }
    void Move(int id, Vector2 p) { down_[id] = p; }
    // Lifts at p on the next frame.
    void Lift(int id, Vector2 p) {
        down_.erase(id);
        lifted_[id] = p;
    }
    // The system takes the finger away at p on the next frame (the window lost the focus).
    void Cancel(int id, Vector2 p) {
        down_.erase(id);
        canceled_[id] = p;
    }
    void Poll(int, RawInput& raw) override {
        for (auto& [id, p] : down_) raw.touches.push_back(RawTouch{id, p, RawTouch::State::Down});
        for (auto& [id, p] : lifted_) raw.touches.push_back(RawTouch{id, p, RawTouch::State::Lifted});
        for (auto& [id, p] : canceled_) raw.touches.push_back(RawTouch{id, p, RawTouch::State::Canceled});
        lifted_.clear();
        canceled_.clear();
    }

private:
    std::map<int, Vector2> down_;
    std::map<int, Vector2> lifted_;
    std::map<int, Vector2> canceled_;
};

// A list on a drag engine (Scroll, SpringScroll) that steps the engine every frame and records
// each Press with the positions it saw.
template <class Engine>
class RecordingList : public Engine {
public:
    struct Call {
        bool isPress;
        float current;
        float smooth;
    };
    std::vector<Call> calls;
    void Press(bool isPress) override { calls.push_back({isPress, this->currentValue, this->smoothValue}); }

protected:
    void Update() override { this->MyUpdate(); }
};

// Counts the click sounds.
class SoundLog : public Audios {
public:
    void playSound(AUDIO_NAME id) override { played.push_back(id); }
    std::vector<AUDIO_NAME> played;
};

// A screen controller that records the handlers it is sent, with the frame of each.
class Controller : public Behaviour {
public:
    Controller() {
        for (const char* n : {"PlayOnClick", "PlayTap", "LeftOnClick", "RightOnClick", "OptionsBackButtonUIOnClick",
                              "PauseOnClick"})
            OnMessage(n, &Controller::Record);
    }
    void Record() { calls.push_back(Time::frameCount()); }
    std::vector<int> calls;
};

// A headless world with a test finger source, an 800 x 480 screen and a sound recorder.
struct UiWorld {
    explicit UiWorld(int width = 800, int height = 480) {
        Screen::SetSize(width, height);
        auto f = std::make_unique<Fingers>();
        fingers = f.get();
        Input::SetBackend(std::move(f));
        GameObject& a = GameObject::Create("AudioController");
        sounds = &a.AddComponent<SoundLog>();
        AudioController::init(sounds);
        GameObject& c = GameObject::Create("ScreenManger");
        controller = &c.AddComponent<Controller>();
    }
    ~UiWorld() { Screen::SetSize(800, 480); }
    void Step(int n = 1) { world.Step(n); }

    testsupport::HeadlessWorld world;
    Fingers* fingers = nullptr;
    SoundLog* sounds = nullptr;
    Controller* controller = nullptr;
};

// A screen image centred on a screen point given as fractions, sized by its pixel rect alone.
inline GameObject& MakeImageObject(const std::string& name, Vector2 screenPoint, Rect inset, float depth = 0.0f) {
    GameObject& g = GameObject::Create(name);
    g.transform().SetLocalPosition({screenPoint.x, screenPoint.y, depth});
    g.transform().SetLocalScale({0.0f, 0.0f, 1.0f});
    g.AddComponent<ScreenImage>().pixelInset = inset;
    return g;
}

// Puts finger 0 down at `from`, moves it evenly to `to` over `frames` frames, then keeps it still
// for `hold` frames (more than 0.2 s of stillness leaves no speed for the release).
inline void DragTo(UiWorld& u, Vector2 from, Vector2 to, int frames, int hold) {
    u.fingers->Down(0, from);
    u.Step();
    for (int i = 1; i <= frames; ++i) {
        u.fingers->Move(0, from + (to - from) * (static_cast<float>(i) / frames));
        u.Step();
    }
    for (int i = 0; i < hold; ++i) u.Step();
}

// Lifts finger 0 at `at` and steps the frame that sees it.
inline void Release(UiWorld& u, Vector2 at) {
    u.fingers->Lift(0, at);
    u.Step();
}

}  // namespace uitest
