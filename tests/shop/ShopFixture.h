#pragma once
#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/GameMode.h"
#include "core/SceneNames.h"
#include "core/ShopMessenger.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "engine/store/Prefs.h"
#include "shop/ShopScreenManger.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/PlayScript.h"
#include "ui/MySingleTouchPointButton.h"
#include "ui/ShowNum.h"

// The real shop scene on the real loop with the in-memory store. Set the store, then Open().
class ShopFixture : public ::testing::Test {
protected:
    testsupport::HeadlessWorld world;
    ShopScreenManger* shop = nullptr;

    void SetUp() override {
        RegisterContent();
        // Touches are written in pixels of the reference screen.
        engine::Screen::SetSize(800, 480);
        GameManager::InitScreenScale(800, 480);
        // Statics left changed by an earlier test of the same process.
        ShopScreenManger::isDialogState = false;
        MySingleTouchPointButton::isDialogState = false;
        GameManager::isgalaxyY = false;
        GameMode::SetGameMode(GameMode::Mode::NORMAL_MATCH);
    }

    void Open(int inShopType) {
        GameManager::inShopType = inShopType;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(Scenes::kShop));
        world.Step(2);
        shop = engine::GameObject::FindObjectOfType<ShopScreenManger>();
        ASSERT_NE(shop, nullptr);
    }

    // Opens the shop and walks the showcase to `car` with the right arrow, as a player shows a car
    // that is not owned (the stored selection is always an owned car).
    // From the main menu the cars are browsed on the car page, and back leads to the main page.
    void OpenOn(int inShopType, int car) {
        Open(inShopType);
        if (inShopType == 0) shop->ShopCarButtonUIOnClick();
        for (int i = 0; i < ShopScreenManger::MAX_CAR && shop->nowSelectCar != car; ++i) {
            shop->SelectRightButtonUIOnClick();
            world.Step(70);
        }
        ASSERT_EQ(shop->nowSelectCar, car);
        ASSERT_FALSE(shop->isSwitching());
        if (inShopType == 0) shop->ShopBackButtonUIOnClick();
        world.Step(2);
    }

    static void Coins(int coins) { engine::Prefs::SetInt(GameData::PLAYER_CONIS, coins); }
    static int StoredCoins() { return engine::Prefs::GetInt(GameData::PLAYER_CONIS, -1); }
    static SHOPSTATE State() { return ShopMessenger::GetCurrentState(); }

    static bool On(const ShopScreenManger::Obj& g) { return g && g->activeInHierarchy(); }
    static std::string Shown(const engine::Ref<ShowNum>& n) { return n ? n->showNum : "<none>"; }

    // Plays input lines whose frame numbers count from the next frame ("0 touch 0 10 10").
    void Play(const std::string& lines) { testsupport::PlayScriptFrom(engine::Time::frameCount() + 1, lines); }

    // The centre of an object's screen image, in pixels.
    static engine::Vector2 Centre(const engine::GameObject& g) {
        const auto* img = g.GetComponent<engine::ScreenImage>();
        EXPECT_NE(img, nullptr) << g.name();
        if (!img) return {0, 0};
        const engine::Rect r = img->GetScreenRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }

    // A tap on the object's picture, then enough frames for the button's delayed message.
    void Tap(const engine::GameObject& g) {
        const engine::Vector2 p = Centre(g);
        Play("0 touch 0 " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n2 lift 0\n");
        world.Step(20);
    }
    void Tap(const std::string& name) {
        engine::GameObject* g = engine::GameObject::Find(name);
        ASSERT_NE(g, nullptr) << name;
        Tap(*g);
    }

    void BackKey() {
        Play("0 key Escape down\n1 key Escape up\n");
        world.Step(2);
    }
};
