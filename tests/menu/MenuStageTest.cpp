// The main screen's backdrop as the menu scene builds it: the player's car under the track sky, in
// the looks the shop gives it, drawn by a camera below the buttons and seen through the backdrop image.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "content/CarModels.h"
#include "core/CarLooks.h"
#include "core/GameData.h"
#include "core/SceneNames.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawnQuery.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "shop/ShopScreenManger.h"
#include "tests/menu/MainMenuFixture.h"
#include "tests/support/DrawnView.h"

using engine::DrawnItem;
using engine::GameObject;
using engine::Rect;

namespace {

Rect Union(const std::vector<DrawnItem>& items) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const DrawnItem& i : items) {
        x0 = std::min(x0, i.screenRect.x);
        y0 = std::min(y0, i.screenRect.y);
        x1 = std::max(x1, i.screenRect.x + i.screenRect.width);
        y1 = std::max(y1, i.screenRect.y + i.screenRect.height);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class MenuStageTest : public menutest::MainMenuFixture {
protected:
    testsupport::WatchDrawn watch;
    void TearDown() override { GameData::playerSelectCar = 0; }
};

}  // namespace

TEST_F(MenuStageTest, TheMainCameraDrawsTheSelectedCarBehindTheButtonsThroughAClearBackdrop) {
    for (int model : {0, 3}) {
        SCOPED_TRACE(model);
        GameData::SaveOwnCar(0xFF);  // a car the player owns
        GameData::SaveSelectCar(model);
        Boot(10);
        GameObject* car = GameObject::Find("MenuCar");
        ASSERT_NE(car, nullptr);
        engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);

        const std::vector<DrawnItem> drawn = engine::DrawnQuery::Under(car);
        ASSERT_FALSE(drawn.empty());
        bool body = false;
        for (const DrawnItem& item : drawn) {
            EXPECT_EQ(item.camera.get(), camera);
            if (item.material == engine::Materials::Find("Body" + carmodels::NumberName(model))) body = true;
        }
        EXPECT_TRUE(body) << "the car is not the selected model";

        // On the screen, beside and under the button column: a good part of it shows.
        const Rect screen{0, 0, camera->pixelWidth(), camera->pixelHeight()};
        const Rect carRect = Union(drawn);
        EXPECT_TRUE(Overlap(carRect, screen));
        EXPECT_GT(carRect.width, screen.width * 0.15f);
        bool behindAButton = false;
        for (const char* name : {"CareerButtonUI", "QuickRaceButtonUI", "MultiPlayerButtonUI"}) {
            const auto buttons = engine::DrawnQuery::Under(GameObject::Find(name));
            ASSERT_FALSE(buttons.empty()) << name;
            EXPECT_TRUE(buttons.front().screenLayer());
            behindAButton = behindAButton || Overlap(carRect, buttons.front().screenRect);
        }
        EXPECT_TRUE(behindAButton);

        // The backdrop image over the camera leaves the car's middle clear.
        const auto backdrop = engine::DrawnQuery::Under(GameObject::Find("BackGroundUI"));
        ASSERT_EQ(backdrop.size(), 1u);
        ASSERT_TRUE(backdrop[0].texture);
        const engine::Texture& veil = *backdrop[0].texture;
        const Rect& at = backdrop[0].screenRect;
        const float u = (carRect.x + carRect.width * 0.5f - at.x) / at.width;
        const float v = (carRect.y + carRect.height * 0.5f - at.y) / at.height;
        EXPECT_LT(veil.GetPixel(static_cast<int>(u * (veil.width() - 1)), static_cast<int>(v * (veil.height() - 1))).a, 0.1f);
    }
}

TEST_F(MenuStageTest, TheCameraCirclesTheCarUnderTheTrackSky) {
    Boot(10);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::Skybox);
    EXPECT_GT(camera->fogDensity, 0.0f);
    GameObject* car = GameObject::Find("MenuCar");
    ASSERT_NE(car, nullptr);
    GameObject* road = GameObject::Find("MenuRoad");
    ASSERT_NE(road, nullptr);
    // Where the camera stands as the car and the road see it.
    auto seenFromCar = [&] { return car->transform().InverseTransformPoint(camera->transform().position()); };
    const engine::Vector3 roadBefore = road->transform().position();
    const engine::Vector3 before = seenFromCar();
    const Rect carBefore = Union(engine::DrawnQuery::Under(car));
    world.StepSeconds(5.0);
    const engine::Vector3 after = seenFromCar();
    EXPECT_EQ(road->transform().position(), roadBefore);
    // A slow turn about the car: the distance stays, the bearing moves by some degrees.
    auto flat = [](const engine::Vector3& p) { return std::hypot(p.x, p.z); };
    EXPECT_NEAR(flat(after), flat(before), 0.01f);
    float turned = std::abs(std::atan2(after.x, after.z) - std::atan2(before.x, before.z));
    if (turned > 3.1416f) turned = 6.2832f - turned;
    EXPECT_GT(turned * 57.3f, 10.0f);
    EXPECT_LT(turned * 57.3f, 90.0f);
    // The car keeps its place on the screen while the world turns behind it.
    const Rect carAfter = Union(engine::DrawnQuery::Under(car));
    EXPECT_NEAR(carAfter.x + carAfter.width * 0.5f, carBefore.x + carBefore.width * 0.5f, carBefore.width * 0.25f);
}

namespace {

// The paint, decal and window tint a car is drawn with.
struct Look {
    float hue = 0.0f;
    std::shared_ptr<engine::Texture> decal;
    engine::Color windows;
};

// The look of the body drawn under `car`: its paint material and, next to it, its windows.
std::optional<Look> DrawnLook(const GameObject* car, int model) {
    for (const DrawnItem& item : engine::DrawnQuery::Under(car)) {
        if (item.material != engine::Materials::Find("Body" + carmodels::NumberName(model))) continue;
        const auto* renderer = item.object->GetComponent<engine::MeshRenderer>();
        if (!renderer || renderer->materials.size() < 2 || !renderer->materials[1]) return std::nullopt;
        return Look{item.material->GetFloat("_HueShift"), item.material->GetTexture("_DecalTex"),
                    renderer->materials[1]->GetColor("_ChangeColor")};
    }
    return std::nullopt;
}

}  // namespace

TEST_F(MenuStageTest, TheCarWearsThePaintDecalAndWindowTintTheShopShowsOnIt) {
    for (int model : {0, 5}) {
        SCOPED_TRACE(model);
        RegisterContent();  // the cars' materials in their stock looks again
        GameData::SaveOwnCar(1 << model);  // a selected car is raced and shown only when owned
        GameData::SaveSelectCar(model);
        GameData::SaveSelectCustomze(model, 0, 3);
        GameData::SaveSelectCustomze(model, 1, 2);
        GameData::SaveSelectCustomze(model, 2, 4);
        Boot(10);
        const std::optional<Look> menu = DrawnLook(GameObject::Find("MenuCar"), model);
        ASSERT_TRUE(menu);
        EXPECT_NE(menu->hue, CarLooks::kStockHueShift[model]);
        EXPECT_TRUE(menu->decal);
        EXPECT_NE(menu->windows, engine::Color(1, 1, 1, 1));

        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(Scenes::kShop));
        world.Step(3);
        auto* shop = GameObject::FindObjectOfType<ShopScreenManger>();
        ASSERT_NE(shop, nullptr);
        ASSERT_EQ(shop->nowSelectCar, model);
        const std::optional<Look> shown = DrawnLook(shop->showCar[model].get(), model);
        ASSERT_TRUE(shown);
        EXPECT_EQ(menu->hue, shown->hue);
        EXPECT_EQ(menu->decal, shown->decal);
        EXPECT_EQ(menu->windows, shown->windows);
    }
}
