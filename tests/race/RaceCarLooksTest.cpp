// The looks the cars wear on the track: the player's car the choice the shop stored, read as the
// shop and the menu read it; another online player's car the ids its peer sent.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/Content.h"
#include "core/CarLooks.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/GameMode.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Scene.h"
#include "race/CarGameLogic.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/LogLines.h"
#include "vehicle/CarControl.h"

namespace {

using engine::Color;
using engine::GameObject;

struct Look {
    float hue;
    std::string decal;  // texture name; empty for none
    Color window;
};

// What the car's own body and window materials (the renderer's "Body..." and "Tyre...") wear.
Look Worn(const CarControl& car) {
    Look look{-1.0f, "?", Color(0, 0, 0, 0)};
    const engine::MeshRenderer* render = car.render.get();
    if (!render) return look;
    for (const auto& m : render->materials) {
        if (!m) continue;
        if (m->name.find("Body") != std::string::npos) {
            look.hue = m->GetFloat("_HueShift");
            const auto decal = m->GetTexture("_DecalTex");
            look.decal = decal ? decal->name : "";
        } else if (m->name.find("Tyre") != std::string::npos) {
            look.window = m->GetColor("_ChangeColor");
        }
    }
    return look;
}

void ExpectLook(const Look& got, const Look& want) {
    EXPECT_FLOAT_EQ(got.hue, want.hue);
    EXPECT_EQ(got.decal, want.decal);
    EXPECT_EQ(got.window, want.window);
}

// A two-car race on the second track with the player in slot 0 driving `model`.
class RaceCarLooks : public ::testing::Test {
protected:
    testsupport::HeadlessWorld world;
    CarGameLogic* logic = nullptr;

    void Race(int model) {
        GameMode::SetGameMode(GameMode::Mode::NORMAL_MATCH);
        GameManager::trackNum = 1;
        GameManager::isReversalTrack = 0;
        GameManager::numPlayers = GameManager::orginNumPlayers = 2;
        GameManager::myID = 0;
        for (int i = 0; i < 2; ++i) {
            GameManager::AllPlayer[i] = CarPlayer{};
            GameManager::AllPlayer[i].carType = i == 0 ? model : 2;
            GameManager::playerStartPosition[i] = i;
        }
        GameManager::AllPlayer[0].carPerformanceID = model;
        RegisterContent();
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(GameManager::trackName[1]));
        world.Step(1);
        logic = GameObject::FindWithTag("CarGameLogic")->GetComponent<CarGameLogic>();
    }
    CarControl& Car(int slot) { return *GameManager::AllPlayer[slot].carControlScripts.get(); }
};

TEST_F(RaceCarLooks, ThePlayersCarWearsTheStoredChoiceAsTheShopReadsIt) {
    constexpr int model = 1;
    const Color clear(1, 1, 1, 1);
    struct Case {
        int paint, decal, window;  // as stored
        Look want;
    };
    const Case cases[] = {
        {0, 0, 0, {CarLooks::kStockHueShift[model], "", clear}},
        {3, 2, 4, {CarLooks::kPaintHueShift[model][3], "tiehua2", CarLooks::kWindowTint[4]}},
        // The shop offers options 0..4: a stored tint 7 or decal 9 is the stock look in the race too,
        // though the tint table holds ten.
        {2, 9, 7, {CarLooks::kPaintHueShift[model][2], "", clear}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.paint) + "/" + std::to_string(c.decal) + "/" + std::to_string(c.window));
        GameData::SaveSelectCustomze(model, 0, c.paint);
        GameData::SaveSelectCustomze(model, 1, c.decal);
        GameData::SaveSelectCustomze(model, 2, c.window);
        Race(model);
        ASSERT_NE(logic, nullptr);
        ExpectLook(Worn(Car(0)), c.want);
    }
}

TEST_F(RaceCarLooks, AnotherPlayersCarWearsTheIdsItsPeerSentAndStockForIdsOutsideTheTables) {
    Race(0);
    ASSERT_NE(logic, nullptr);
    constexpr int model = 2;  // slot 1's car
    const Color clear(1, 1, 1, 1);
    struct Case {
        int paint, decal, window;  // as received
        Look want;
        int warnings;
    };
    const Case cases[] = {
        // A peer's car may wear any of the ten tints of the table, as the car info's check lets through.
        {4, 4, 9, {CarLooks::kPaintHueShift[model][4], "tiehua4", CarLooks::kWindowTint[9]}, 0},
        {1, 0, 3, {CarLooks::kPaintHueShift[model][1], "", CarLooks::kWindowTint[3]}, 0},
        {5, -1, 10, {CarLooks::kStockHueShift[model], "", clear}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.paint) + "/" + std::to_string(c.decal) + "/" + std::to_string(c.window));
        CarPlayer peer = GameManager::AllPlayer[1];
        peer.paintType = c.paint;
        peer.decalType = c.decal;
        peer.windowsType = c.window;
        ::testing::internal::CaptureStderr();
        logic->ChangeOnlineCustomze(peer);
        const std::string log = ::testing::internal::GetCapturedStderr();
        ExpectLook(Worn(Car(1)), c.want);
        EXPECT_EQ(testsupport::CountLinesWith(log, "is out of range; using stock"), c.warnings) << log;
    }
}

}  // namespace
