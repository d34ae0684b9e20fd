/*
 * Spawns a car with two sounds, then looks at the first touch each frame; a lifted one sets up the
 * race, saves and leaves through the loader.
 */
#include "core/dev/Test.h"

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/LoadScence.h"
#include "engine/input/Input.h"
#include "engine/input/TouchHold.h"
#include "engine/math/Math.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Scene.h"
#include "ui/AudioController.h"

void Test::Start() {
    t = engine::Ref<engine::GameObject>(
        engine::Instantiate("CarOne", engine::Vector3(0.0f), engine::Quat::Euler(0.0f, 95.0f, 0.0f)));
    AudioController::playSound(AUDIO_NAME::Music_Menu);
    AudioController::playSound(AUDIO_NAME::CarShow_Up);
}

void Test::Update() {
    // Frames without a touch leave here, before GetTouch(0) asks for the first one.
    if (engine::Input::touchCount() == 0) return;
    // A lift races; a cancelled touch does nothing.
    if (engine::HoldEnded(engine::Input::GetTouch(0)) != engine::HoldEnd::Lifted) return;
    // Has to run before GoTo, which takes nextLoadScence as its argument.
    GameManager::GoRaceIng();  // names the race's track as the loader's target
    GameData::Save();
    LoadScence::GoTo(GameManager::nextLoadScence);
}
