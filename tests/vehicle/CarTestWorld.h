/*
 * A single player car stands on the test ground of a headless engine, with its controls scripted
 * by the test. Hold and Steer write into a key state, HeldInput hands that state to the engine at
 * each poll, and the car reacts when the test steps the world. Sounds end up in a recorder that
 * stands in for the real audio.
 */
#pragma once
#include <memory>
#include <vector>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputBackend.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Scene.h"
#include "race/GameScenceState.h"
#include "race/UserControlInput.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/AudioController.h"
#include "vehicle/CarControl.h"

void RegisterCarContent();

namespace cartest {

using namespace engine;

// Device state the test sets between frames.
class HeldInput : public InputBackend {
public:
    // Keeps a pointer and not a copy, so a change the test makes between frames is seen at the
    // next poll.
    explicit HeldInput(RawInput* state) : state_(state) {}
    void Poll(int, RawInput& raw) override { raw = *state_; }

private:
    RawInput* state_;
};

// Counts the sounds played and stopped.
class RecordingAudios : public Audios {
public:
    std::vector<AUDIO_NAME> played, stopped;
    void playSound(AUDIO_NAME id) override { played.push_back(id); }
    void stopSound(AUDIO_NAME id) override { stopped.push_back(id); }
    int Count(const std::vector<AUDIO_NAME>& list, AUDIO_NAME id) const {
        int n = 0;
        for (AUDIO_NAME a : list) n += a == id;
        return n;
    }
};

// The test ground with the player's controls and one player car of the built-in row 0, racing.
class CarWorld {
public:
    explicit CarWorld(int controlType = 0, Quaternion rotation = Quat::identity, Vector3 position = {0, 0.6f, 0}) {
        RegisterCarContent();
        SceneManager::LoadSceneNow("TestGround");
        Input::SetBackend(std::make_unique<HeldInput>(&keys));
        GameData::SaveControlType(controlType);
        GameObject& sound = GameObject::Create("Sound");
        audios = &sound.AddComponent<RecordingAudios>();
        AudioController::init(audios);
        GameObject& c = GameObject::Create("Controls");
        c.SetTag("UserControlInput");
        controls = &c.AddComponent<UserControlInput>();
        GameManager::myID = 0;
        GameManager::AllPlayer[0].nitro = 0;
        GameObject* carObject = Instantiate("TestCar", position, rotation);
        car = carObject->GetComponent<CarControl>();
        // Slot, role and performance row are filled in before the test's first step.
        car->carID = 0;
        car->isAI = false;
        car->SetCarPerformanceParameter(GameManager::carPerformanceParameter[0]);
        GameScenceState::currentState = GameScenceState::GameState::GAME_PLAY_STATE;
    }

    // A car standing with its throttle closed (a car starts with the throttle wide open).
    void CloseThrottle() {
        car->carThrottle = 0;
        car->accelKey = false;
    }
    // In the car's own axes z is the speed forwards and x the sideways slide, whichever way the
    // car faces.
    Vector3 LocalVelocity() const {
        return car->transform().InverseTransformDirection(car->GetComponent<Rigidbody>()->velocity());
    }
    // Wrapped around zero, so a heading of 350 degrees reads as -10 and a turn to the left comes
    // out negative.
    float Yaw() const { return Mathf::DeltaAngle(0.0f, car->transform().eulerAngles().y); }
    void Hold(KeyCode key, bool held) { keys.SetKey(key, held); }
    // The value stays in force over the following frames until it is set again.
    void Steer(float value) { keys.axisOverrides["Horizontal"] = value; }

    testsupport::HeadlessWorld world;
    RawInput keys;
    RecordingAudios* audios = nullptr;
    UserControlInput* controls = nullptr;
    CarControl* car = nullptr;
};

}  // namespace cartest
