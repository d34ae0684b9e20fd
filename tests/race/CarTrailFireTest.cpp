/*
 * Tests the exhaust flame, which scrolls its material's texture offset on a timer and starts the
 * animations of its flame parts on request. The timer belongs to the active object: it runs once
 * the object is switched on and stops when it is switched off. The flame parts are started by a
 * message sent to the object by name.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/runtime/Message.h"
#include "race/CarTrailFire.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using namespace engine;

TEST(CarTrailFire, TheFlameStepsThroughTheAtlasAndReturnsEveryFifthOfASecond) {
    testsupport::HeadlessWorld world(0.05);  // one frame per flame step
    GameObject& g = GameObject::Create("TrailFire");
    // The object stays inactive until the material is set, so the flame does not begin without
    // one.
    g.SetActive(false);
    auto& fire = g.AddComponent<CarTrailFire>();
    fire.animMaterial = std::make_shared<Material>("Particles/Additive");
    g.SetActive(true);
    // Each step moves x by 0.5 and flips y between 0 and 0.5. After four steps, 0.2 s, the offset
    // is back at the start.
    const Vector2 expected[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 0.0f}, {1.5f, 0.5f}, {0.0f, 0.0f}, {0.5f, 0.5f}};
    for (const Vector2& e : expected) {
        world.Step();
        EXPECT_FLOAT_EQ(fire.animMaterial->mainTextureOffset.x, e.x);
        EXPECT_FLOAT_EQ(fire.animMaterial->mainTextureOffset.y, e.y);
    }
    // Switched off, the steps stop.
    g.SetActive(false);
    EXPECT_FALSE(fire.IsInvoking("TextureAnimation"));
    const int index = fire.index;
    world.Step(4);
    EXPECT_EQ(fire.index, index);
}

TEST(CarTrailFire, PlayAnimationPlaysEveryFlamePart) {
    testsupport::HeadlessWorld world;
    GameObject& g = GameObject::Create("TrailFire");
    auto& fire = g.AddComponent<CarTrailFire>();
    std::vector<Animation*> parts;
    for (int i = 0; i < 2; ++i) {
        GameObject& part = GameObject::Create("PartFire", &g);
        AnimationClip clip("Flicker");
        clip.SetCurve("localScale.z", AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 2.0f));
        auto& a = part.AddComponent<Animation>();
        a.AddClip(clip);
        a.clip = "Flicker";
        parts.push_back(&a);
        fire.PartFire.emplace_back(&part);
    }
    fire.PartFire.emplace_back();  // an empty slot is passed over
    SendMessage(&g, "PlayAnimation");
    // No frame is stepped after the message, so it must have started the clips itself.
    for (Animation* a : parts) EXPECT_TRUE(a->IsPlaying("Flicker"));
}

}  // namespace
