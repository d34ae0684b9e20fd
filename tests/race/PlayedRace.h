#pragma once
// A race as content builds it, booted and loaded on the real loop up to the start of play, with
// what the cameras draw recorded each frame.
#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "content/hud/HudContent.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/RaceCommand.h"
#include "core/SceneNames.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Scene.h"
#include "race/CarGameLogic.h"
#include "race/GameInUIShowNum.h"
#include "race/GameScenceState.h"
#include "tests/support/DrawnView.h"
#include "tests/support/HeadlessWorld.h"

namespace racetest {

inline RaceSpec Quick(GameMode::Mode mode, int track = 0) {
    RaceSpec s;
    s.career = false;
    s.mode = mode;
    s.track = track;
    return s;
}

class PlayedRace {
public:
    // `autopilot`: the computer driver keeps the player's wheel.
    explicit PlayedRace(const RaceSpec& spec, int width = 800, int height = 480, bool autopilot = true,
                        int controlType = 0) {
        // A new layout generation, so screen scales made for an earlier window are made again.
        engine::Screen::Resize(width + 1, height);
        engine::Screen::Resize(width, height);
        // A race played before this one left its state behind.
        GameScenceState::currentState = GameScenceState::prevousState = GameScenceState::GameState::GAME_START_ANIMATION_STATE;
        CarGameLogic::autopilot = autopilot;
        engine::Random::InitState(7);
        RegisterContent();
        loaded_ = engine::SceneManager::LoadSceneNow(Scenes::kBoot);
        world_.Step(2);
        GameData::SaveControlType(controlType);
        PrepareRace(spec);
        GameManager::raceLapCount = 3;
        engine::SceneManager::LoadScene(Scenes::kLoader);
    }
    ~PlayedRace() {
        CarGameLogic::autopilot = false;
        engine::Screen::SetSize(800, 480);
    }
    // Steps until play has begun (false after a minute of frames without it).
    bool ToPlay() {
        for (int i = 0; i < 60 * 60; ++i) {
            world_.Step(1);
            if (GameScenceState::GetCurrentState() == GameScenceState::GameState::GAME_PLAY_STATE) return true;
        }
        return false;
    }
    testsupport::HeadlessWorld& world() { return world_; }
    CarGameLogic* logic() { return GameScenceState::carGameLogicSciptsStatic.get(); }
    engine::Camera* uiCamera() {
        CarGameLogic* l = logic();
        return l && l->UICamera ? l->UICamera->GetComponent<engine::Camera>() : nullptr;
    }

private:
    testsupport::HeadlessWorld world_;
    testsupport::WatchDrawn watch_;
    bool loaded_ = false;
};

// The text a HUD number shows on screen: the glyphs painted where its quads sample the atlas,
// through its camera, read left to right.
inline std::string DrawnGlyphs(const GameInUIShowNum* widget) {
    if (!widget) return "<none>";
    std::string text;
    for (const engine::DrawnItem& item : testsupport::LeftToRight(engine::DrawnQuery::Under(&widget->gameObject()))) {
        if (item.camera.get() != widget->LookCamera.get()) continue;
        text += HudGlyphAt(item.uvRect.center());
    }
    return text;
}

}  // namespace racetest
