// The window backend's light: sun and shade, the sky's gradient and the haze. Skipped without a display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Scene.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/ScreenPicture.h"
#ifdef TORVANE_WINDOW
#include "engine/render/sdl/GameWindow.h"
#endif

using namespace engine;

namespace {

#ifdef TORVANE_WINDOW
using Shot = testsupport::ScreenPicture;

// Sums the differences of the three colour channels and ignores alpha, so it runs from 0 for equal
// colours to 3 for black against white.
float Distance(const Color& a, const Color& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }
// A plain unweighted sum from 0 to 3, enough to compare two faces of the same grey.
float Brightness(const Color& c) { return c.r + c.g + c.b; }

// The two sky colours are 1.6 apart by Distance, so a sample is easily told to belong to one or
// the other. The horizon colour is also what distant things are expected to fade into.
const Color kHorizon{0.90f, 0.60f, 0.30f, 1.0f};
const Color kTop{0.10f, 0.20f, 0.70f, 1.0f};

// Builds a light grey cube with a material of its own. A yaw of 45 degrees turns an upright edge
// to the camera, so two side faces show at once, one to the left and one to the right.
GameObject& Block(const char* name, const Vector3& at, float size, float yaw) {
    GameObject& g = Primitives::CreateCube(name);
    g.transform().SetPosition(at);
    g.transform().SetEulerAngles({0.0f, yaw, 0.0f});
    g.transform().SetLocalScale(Vector3(size));
    auto m = std::make_shared<Material>("Diffuse");
    m->SetColor({0.8f, 0.8f, 0.8f, 1.0f});
    g.GetComponent<MeshRenderer>()->SetMaterial(m);
    return g;
}
#endif

}  // namespace

TEST(RenderLight, SunShadesTheFacesTheSkyFadesUpAndTheHazeTakesTheDistance) {
#ifndef TORVANE_WINDOW
    GTEST_SKIP() << "built without the window";
#else
    // Checked before the window is opened, so a machine without a display skips the test instead
    // of failing it.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
    // The fixed sample points below rely on this size, with y counted from the bottom: 478 is near
    // the top edge and 245 just above the middle, where a level camera sees the horizon.
    Screen::SetSize(800, 480);
    testsupport::HeadlessWorld world;
    std::string why;
    auto window = GameWindow::Open("torvane test", nullptr, &why);
    ASSERT_TRUE(window) << why;
    SceneManager::Register("LightTest", [] {
        GameObject& camObj = GameObject::Create("Main Camera");
        camObj.SetTag("MainCamera");
        camObj.transform().SetPosition({0.0f, 1.5f, -10.0f});
        camObj.transform().LookAt({0.0f, 1.5f, 0.0f});
        Camera& cam = camObj.AddComponent<Camera>();
        cam.fieldOfView = 50.0f;
        cam.clearFlags = CameraClearFlags::Skybox;
        cam.backgroundColor = kHorizon;
        cam.skyTopColor = kTop;
        // The blocks are 6 and 70 units ahead of the camera, so density times distance is 0.12 for
        // the near one and 1.4 for the far one.
        cam.fogDensity = 0.02f;
        Block("Near", {-2.0f, 1.0f, -4.0f}, 1.5f, 45.0f);
        // Standing to the right keeps this block clear of the near one in the picture.
        Block("Far", {9.0f, 3.0f, 60.0f}, 6.0f, 45.0f);
    });
    ASSERT_TRUE(SceneManager::LoadSceneNow("LightTest"));
    Shot shot;
    ASSERT_TRUE(shot.Shoot(world, "light-test"));
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);

    // Deep blue overhead, the horizon's orange just above it, where nothing stands.
    const Color top = shot.ColorAt(100, 478), low = shot.ColorAt(100, 245), below = shot.ColorAt(100, 100);
    EXPECT_LT(Distance(top, kTop), Distance(top, kHorizon)) << "overhead";
    EXPECT_LT(Distance(low, kHorizon), 0.15f) << "at the horizon";
    EXPECT_LT(Distance(below, kHorizon), 0.35f) << "below the horizon the haze goes on";

    // The face turned to the sun (which shines from above, the left and behind the camera) is the bright one.
    const Vector3 nearCentre = GameObject::Find("Near")->transform().position();
    // A cube of edge 1.5 has its face centres 0.75 from the middle, which at 45 degrees is 0.53
    // along x and z. The factor 0.9 pulls the point slightly inwards, so its projection lands well
    // within the face. The next point mirrors it on the right face.
    const Vector3 lit = cam->WorldToScreenPoint(nearCentre + Vector3(-0.53f, 0.0f, -0.53f) * 0.9f);
    const Vector3 shade = cam->WorldToScreenPoint(nearCentre + Vector3(0.53f, 0.0f, -0.53f) * 0.9f);
    const Color litColour = shot.ColorAt(lit.x, lit.y), shadeColour = shot.ColorAt(shade.x, shade.y);
    // Both samples come from one block and one material at the same depth, so the difference is
    // the sun's.
    EXPECT_GT(Brightness(litColour), Brightness(shadeColour) + 0.2f);
    EXPECT_GT(Distance(shadeColour, kHorizon), 0.3f) << "the near block is not lost in the haze";

    // The same block 60 m further off has nearly the haze's colour.
    const Vector3 far = cam->WorldToScreenPoint(GameObject::Find("Far")->transform().position() + Vector3(-2.1f, 0.0f, -2.1f));
    const Color farColour = shot.ColorAt(far.x, far.y);
    // The far sample is taken on the left face too, so shading is alike and distance makes the
    // difference. Comparing with the near face avoids fixing an absolute colour for the haze.
    EXPECT_LT(Distance(farColour, kHorizon), 0.5f * Distance(litColour, kHorizon));
#endif
}
