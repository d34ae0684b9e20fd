// ActiveGameObject on the real loop: at start its objects come on with their children and its
// material draws with the interface shader; a low-end device keeps the scene as built.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ActiveGameObject.h"
#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawnQuery.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Scene.h"
#include "tests/support/DrawnView.h"
#include "tests/support/HeadlessWorld.h"

using engine::GameObject;
using engine::SceneManager;

namespace {

// A camera looking at two switched-off panels (each with a switched-off child) and the object
// carrying ActiveGameObject, which lists the panels and the panels' material.
class ActiveGameObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::isgalaxyY = false;
        // The builder may outlive this fixture in the registry: it holds what it makes itself.
        SceneManager::Register("ActiveObjects", [scene = scene] {
            GameObject& camera = GameObject::Create("Main Camera");
            camera.AddComponent<engine::Camera>();
            auto& active = GameObject::Create("ActiveGameObject").AddComponent<ActiveGameObject>();
            for (const char* name : {"PanelA", "PanelB"}) {
                GameObject& panel = engine::Primitives::CreateCube(name);
                panel.transform().SetPosition({name[5] == 'A' ? -2.0f : 2.0f, 0, 10});
                panel.GetComponent<engine::MeshRenderer>()->SetMaterial(scene->material);
                GameObject& child = engine::Primitives::CreateCube(std::string(name) + "Child");
                child.transform().SetParent(&panel.transform(), false);
                child.transform().SetLocalPosition({0, 1.5f, 0});
                child.SetActive(false);
                panel.SetActive(false);
                active.activeGameObject.push_back(&panel);
                scene->panels.push_back(&panel);
                scene->built.push_back(&panel);
                scene->built.push_back(&child);
            }
            active.materials = scene->material;
        });
    }
    void TearDown() override { GameManager::isgalaxyY = false; }
    void LoadAndPlay() {
        ASSERT_TRUE(SceneManager::LoadSceneNow("ActiveObjects"));
        world.Step(2);
    }

    testsupport::HeadlessWorld world;
    testsupport::WatchDrawn drawn;
    struct Scene {
        std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>("Diffuse");
        std::vector<engine::Ref<GameObject>> panels, built;  // built: each panel, then its child
    };
    std::shared_ptr<Scene> scene = std::make_shared<Scene>();
    const std::shared_ptr<engine::Material>& material = scene->material;
    const std::vector<engine::Ref<GameObject>>& panels = scene->panels;
    const std::vector<engine::Ref<GameObject>>& built = scene->built;
};

}  // namespace

TEST_F(ActiveGameObjectTest, AtStartItsObjectsComeOnWithTheirChildrenAndDrawWithTheInterfaceShader) {
    LoadAndPlay();
    ASSERT_EQ(built.size(), 4u);
    for (const auto& g : built) EXPECT_TRUE(g && g->activeInHierarchy() && g->activeSelf()) << (g ? g->name() : "gone");
    ASSERT_NE(material->shader(), nullptr);
    EXPECT_EQ(material->shader()->name(), "Unlit/MyGameUI");
    EXPECT_EQ(material->shader()->kind(), engine::Shader::Kind::Unlit);
    for (const auto& panel : panels) {
        const engine::DrawnItem* item = testsupport::Drawn(panel.get());
        ASSERT_NE(item, nullptr) << panel->name() << " is not drawn";
        EXPECT_EQ(item->material, material) << panel->name();
    }
}

TEST_F(ActiveGameObjectTest, OnALowEndDeviceTheSceneStaysAsBuilt) {
    GameManager::isgalaxyY = true;
    LoadAndPlay();
    ASSERT_EQ(built.size(), 4u);
    for (const auto& g : built) EXPECT_FALSE(g->activeSelf()) << g->name();
    EXPECT_EQ(material->shader()->name(), "Diffuse");
    for (const auto& panel : panels) EXPECT_EQ(testsupport::Drawn(panel.get()), nullptr) << panel->name();
}

// A listed object destroyed before the start and a scene without the material: the others still
// come on, and nothing fails.
TEST_F(ActiveGameObjectTest, AGoneObjectOrNoMaterialLeavesTheRestToBeSwitchedOn) {
    SceneManager::Register("ActiveObjectsGaps", [] {
        auto& active = GameObject::Create("ActiveGameObject").AddComponent<ActiveGameObject>();
        GameObject& gone = GameObject::Create("Gone");
        GameObject& kept = GameObject::Create("Kept");
        gone.SetActive(false);
        kept.SetActive(false);
        active.activeGameObject = {&gone, &kept};
        engine::DestroyImmediate(&gone);
    });
    ASSERT_TRUE(SceneManager::LoadSceneNow("ActiveObjectsGaps"));
    world.Step(2);
    EXPECT_NE(GameObject::Find("Kept"), nullptr) << "switched on";
}
