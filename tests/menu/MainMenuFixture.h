#pragma once
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "content/Content.h"
#include "core/GameManager.h"
#include "core/Messenger.h"
#include "core/SceneNames.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "menu/MainScreenManger.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/PlayScript.h"

namespace menutest {

// The real game content on the real loop: the boot scene hands over to the menu scene.
class MainMenuFixture : public ::testing::Test {
protected:
    testsupport::HeadlessWorld world;

    void SetUp() override { RegisterContent(); }

    // Boots into "MainMenu" and lets its first state settle.
    void Boot(int frames = 5) {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(Scenes::kBoot));
        world.Step(frames);
        ASSERT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
    }

public:
    static MainScreenManger& Manager() {
        engine::GameObject* g = engine::GameObject::Find("ScreenManger");
        EXPECT_NE(g, nullptr);
        return *g->GetComponent<MainScreenManger>();
    }

    static STATE State() { return Messenger::GetCurrentState(); }

protected:

    // Plays `text` ("<frame offset> <command>" lines) from the next frame on.
    static void Play(const std::string& text) { testsupport::PlayScriptFrom(engine::Time::frameCount(), text); }

    // A finger down at (x, y) pixels from the bottom-left and up again three frames later; the
    // button's message follows 0.2 s after the lift.
    void Tap(float x, float y) {
        Play("1 touch 0 " + std::to_string(x) + " " + std::to_string(y) + "\n4 lift 0\n");
        world.Step(25);
    }

    // Taps the centre of a button object's screen rectangle.
    void TapObject(const std::string& path) {
        engine::GameObject* g = engine::GameObject::Find(path);
        ASSERT_NE(g, nullptr) << path;
        auto* image = g->GetComponent<engine::ScreenImage>();
        ASSERT_NE(image, nullptr) << path;
        const engine::Vector2 c = image->GetScreenRect().center();
        Tap(c.x, c.y);
    }

    void BackKey() {
        Play("1 key Escape down\n3 key Escape up\n");
        world.Step(5);
    }
};

}  // namespace menutest
