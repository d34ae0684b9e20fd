/*
 * Checks a component that animates a two-frame picture by moving its material's texture offset
 * between 0 and 0.5, and mirrors it with a negative x scale. Each test sets the static reversal
 * flag before building the component and reads the result back from the shared material.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "engine/render/Material.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ScenceWidgetManger.h"

using namespace uitest;

namespace {
ScenceWidgetManger& MakeFlipper(std::shared_ptr<Material> m, Vector2 scale) {
    BuildScope scope;
    auto& s = GameObject::Create("Widget").AddComponent<ScenceWidgetManger>();
    s.material = std::move(m);
    s.Scale = scale;
    return s;
}
}  // namespace

TEST(ScenceWidgetManger, AlternatesTheTwoFramesEveryPointTwoSeconds) {
    UiWorld u;
    GameManager::isReversalTrack = 0;
    auto m = std::make_shared<Material>();
    MakeFlipper(m, {0.5f, 1.0f});
    u.Step();
    EXPECT_EQ(m->mainTextureScale, Vector2(0.5f, 1.0f));
    EXPECT_FLOAT_EQ(m->mainTextureOffset.x, 0.0f);
    // Started at 1/60 s: flips due at about 0.117, 0.317, 0.517 s; look between them.
    u.Step(4);  // t = 0.083
    EXPECT_FLOAT_EQ(m->mainTextureOffset.x, 0.0f);
    u.Step(8);  // t = 0.2
    EXPECT_FLOAT_EQ(m->mainTextureOffset.x, 0.5f);
    u.Step(12);  // t = 0.4
    EXPECT_FLOAT_EQ(m->mainTextureOffset.x, 0.0f);
    u.Step(12);  // t = 0.6
    EXPECT_FLOAT_EQ(m->mainTextureOffset.x, 0.5f);
    Time::SetTimeScale(0.00001f);  // paused: the picture stands still
    // One second would span five flips at normal speed, but scaled by 0.00001 game time barely
    // advances, so none falls due.
    u.world.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(m->mainTextureOffset.x, 0.5f);
}

TEST(ScenceWidgetManger, MirrorsOnReversedTracks) {
    UiWorld u;
    GameManager::isReversalTrack = 1;
    auto m = std::make_shared<Material>();
    auto& s = MakeFlipper(m, {0.5f, 1.0f});
    u.Step();
    EXPECT_EQ(m->mainTextureScale, Vector2(-0.5f, 1.0f));
    EXPECT_EQ(s.Scale, Vector2(-0.5f, 1.0f));
    // The flag is static and would otherwise stay set for tests that run later.
    GameManager::isReversalTrack = 0;
}
