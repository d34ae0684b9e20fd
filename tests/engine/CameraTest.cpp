/*
 * Pins down the camera's arithmetic with worked numbers, then what is seen and when frames are
 * gathered for drawing. The fixture fixes an 800 x 480 screen and a null render backend, because
 * the expected pixels and the skipped frames depend on them. Conversion, ray and box tests ask the
 * camera directly, while the visibility and backend tests need world steps, since a step is what
 * refreshes a renderer's answer and hands frames to a backend. Tests that swap the backend call
 * RenderSystem::Reset first, and teardown resets it again.
 */
#include <gtest/gtest.h>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawnQuery.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

// Absolute and applied to each component alike, so it means a thousandth of a pixel in screen
// space and a thousandth of a unit in world space.
constexpr float kTol = 1e-3f;

void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, kTol) << what;
    EXPECT_NEAR(a.y, b.y, kTol) << what;
    EXPECT_NEAR(a.z, b.z, kTol) << what;
}

class CameraFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(800, 480);
        RenderSystem::Install(nullptr);
    }
    void TearDown() override { RenderSystem::Reset(); }
    // The tag is what lets Camera::main() find this camera. The default field of view of 90
    // degrees keeps the sums simple: tan 45 is 1, so half the view height equals the distance.
    Camera& MakeCamera(Vector3 pos, Vector3 euler, float fov = 90.0f) {
        auto& g = GameObject::Create("Main Camera");
        g.SetTag("MainCamera");
        g.transform().SetPosition(pos);
        g.transform().SetEulerAngles(euler);
        auto& c = g.AddComponent<Camera>();
        c.fieldOfView = fov;
        return c;
    }
    testsupport::HeadlessWorld world;
};

// 800 x 480 (aspect 5/3), fov 90: at distance d the view is 2d high and 10d/3 wide.
TEST_F(CameraFixture, PerspectiveWorldToScreenWorkedValues) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    // The z of viewport and screen points is the distance ahead in world units. For {2, -1, 4} the
    // view is 8 high and 40/3 wide, so x = 0.5 + 2 / (40/3) = 0.65 and y = 0.5 - 1/8 = 0.375,
    // which are pixels 520 and 180.
    struct { Vector3 world, viewport, screen; } cases[] = {
        {{0, 0, 10}, {0.5f, 0.5f, 10}, {400, 240, 10}},
        {{0, 5, 10}, {0.5f, 0.75f, 10}, {400, 360, 10}},
        {{50.0f / 3.0f, 10, 10}, {1, 1, 10}, {800, 480, 10}},
        {{-50.0f / 3.0f, -10, 10}, {0, 0, 10}, {0, 0, 10}},
        {{2, -1, 4}, {0.65f, 0.375f, 4}, {520, 180, 4}},
    };
    for (auto& c : cases) {
        ExpectNear(cam.WorldToViewportPoint(c.world), c.viewport, "viewport");
        ExpectNear(cam.WorldToScreenPoint(c.world), c.screen, "screen");
        // The way back starts from the table's values, not from the results above, so matching
        // errors in the two directions cannot cancel out.
        ExpectNear(cam.ViewportToWorldPoint(c.viewport), c.world, "back from viewport");
        ExpectNear(cam.ScreenToWorldPoint(c.screen), c.world, "back from screen");
    }
}

TEST_F(CameraFixture, TurnedCameraLooksAlongItsForwardWithRightAtMinusZ) {
    // Turned 90 degrees about up: forward +x, right -z (left-handed axes).
    Camera& cam = MakeCamera({1, 2, 3}, {0, 90, 0});
    ExpectNear(cam.WorldToViewportPoint({11, 2, 3}), {0.5f, 0.5f, 10}, "ahead");
    // The offset from the camera is 10 ahead and 5 along -z, its right. The view there is 100/3
    // wide, so x = 0.5 + 5 / (100/3) = 0.65.
    ExpectNear(cam.WorldToViewportPoint({11, 2, -2}), {0.65f, 0.5f, 10}, "to the right");
    // At depth 0 a perspective x and y have no useful value, so the product keeps z alone. They
    // must still be finite, as infinity or NaN times 0 is NaN and fails the comparison.
    ExpectNear(cam.WorldToViewportPoint({1, 2, 3}) * Vector3(0, 0, 1), {0, 0, 0}, "on the camera plane");
    ExpectNear(cam.WorldToViewportPoint({-9, 2, 3}), {0.5f, 0.5f, -10}, "behind: negative z");
}

TEST_F(CameraFixture, OrthographicUsesHalfHeightSize) {
    Camera& cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    cam.orthographic = true;
    cam.orthographicSize = 5;
    // Size 5 is half the height, so half the width is 5 * 5/3 = 25/3, whatever the depth. In the
    // next check y = 0.5 - 2.5/10 = 0.25, pixel 120, and the depth is 30 + 10 = 40.
    ExpectNear(cam.WorldToViewportPoint({25.0f / 3.0f, 5, 0}), {1, 1, 10}, "corner");
    ExpectNear(cam.WorldToScreenPoint({0, -2.5f, 30}), {400, 120, 40}, "depth does not shrink");
    Ray r = cam.ScreenPointToRay({800, 480, 0});
    ExpectNear(r.direction, {0, 0, 1}, "parallel rays");
    ExpectNear(r.origin, {25.0f / 3.0f, 5, -10 + cam.nearClipPlane}, "from the near plane");
}

TEST_F(CameraFixture, RaysStartOnTheNearPlaneThroughTheScreenPoint) {
    Camera& cam = MakeCamera({0, 1, 0}, {0, 0, 0});
    Ray centre = cam.ScreenPointToRay({400, 240, 0});
    ExpectNear(centre.origin, {0, 1, 0.3f}, "centre origin");
    ExpectNear(centre.direction, {0, 0, 1}, "centre direction");
    Ray top = cam.ScreenPointToRay({400, 480, 0});
    ExpectNear(top.direction, glm::normalize(Vector3(0, 1, 1)), "top edge at 45 degrees");
    // GetPoint measures from the near plane, not from the camera, so the stretch already covered,
    // from the camera to {0, 1.3, 0.3}, is taken off the full distance. The camera's own height of
    // 1 makes the end y 11.
    ExpectNear(top.GetPoint(glm::length(Vector3(0, 10, 10)) - glm::length(Vector3(0, 0.3f, 0.3f))), {0, 11, 10},
               "the ray meets the projected point");
}

TEST_F(CameraFixture, ViewportRectMapsScreenPixelsIntoTheCamera) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam.rect = {0.5f, 0.0f, 0.5f, 1.0f};  // the right half: 400 x 480
    EXPECT_FLOAT_EQ(cam.aspect(), 400.0f / 480.0f);
    // The rect is in fractions of the screen, while screen points stay in whole-screen pixels: 400
    // for the left edge plus half of 400 gives 600.
    ExpectNear(cam.WorldToScreenPoint({0, 0, 5}), {600, 240, 5}, "centre of the right half");
    ExpectNear(cam.ScreenToViewportPoint({400, 0, 1}), {0, 0, 1}, "left edge of the viewport");
    Rect px = cam.pixelRect();
    EXPECT_FLOAT_EQ(px.x, 400);
    EXPECT_FLOAT_EQ(px.width, 400);
}

TEST_F(CameraFixture, MainIsTheEnabledTaggedCameraAndAllCamerasSortByDepth) {
    Camera& a = MakeCamera({0, 0, 0}, {0, 0, 0});
    a.depth = 2;
    // This camera is left untagged, so it sorts ahead of the other by its lower depth but cannot
    // become main, even once the tagged one is disabled.
    auto& ui = GameObject::Create("Camera_UI");
    Camera& b = ui.AddComponent<Camera>();
    b.depth = -1;
    EXPECT_EQ(Camera::main(), &a);
    auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], &b);
    a.enabled = false;
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

// Camera at the origin looking +z, fov 60, near 0.3, far 100: a unit box at z = 10 reaches
// z = 10.5, where the view is +-6.062 high and +-10.104 wide.
TEST_F(CameraFixture, FrustumVisibilityOfBoxes) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0}, 60.0f);
    cam.farClipPlane = 100;
    cam.layerCullDistances[8] = 50;
    // The second Bounds argument is the full size, so each box reaches 0.5 from its centre. On the
    // right, 10.5 - 0.5 = 10 is inside 10.104 but 10.7 - 0.5 = 10.2 is not; at the top, 6.0 and
    // 6.1 fall either side of 6.062. The box at z = -0.3 ends at 0.2, short of the near plane at
    // 0.3.
    struct { const char* name; Vector3 centre; int layer; bool visible; } cases[] = {
        {"ahead", {0, 0, 10}, 0, true},
        {"behind", {0, 0, -10}, 0, false},
        {"beyond far", {0, 0, 101}, 0, false},
        {"straddles far", {0, 0, 100.4f}, 0, true},
        {"inside the near plane only", {0, 0, -0.3f}, 0, false},
        {"reaching in from the right", {10.5f, 0, 10}, 0, true},
        {"just past the right side", {10.7f, 0, 10}, 0, false},
        {"reaching in from the top", {0, 6.5f, 10}, 0, true},
        {"just past the top", {0, 6.6f, 10}, 0, false},
        {"layer culled at 50", {0, 0, 60}, 8, false},
        {"layer culled at 50, nearer", {0, 0, 40}, 8, true},
        {"other layer at 60", {0, 0, 60}, 9, true},
    };
    for (auto& c : cases) {
        Bounds b(c.centre, {1.0f, 1.0f, 1.0f});
        EXPECT_EQ(cam.Sees(b, c.layer), c.visible) << c.name;
    }
    // The table has just shown a box on layer 9 at z = 60 to be visible, so the cleared mask bit
    // is the sole reason for the change.
    cam.cullingMask = ~(1 << 9);
    EXPECT_FALSE(cam.Sees(Bounds({0, 0, 60}, {1.0f, 1.0f, 1.0f}), 9)) << "masked layer";
}

TEST_F(CameraFixture, RendererVisibilityFollowsTheCamerasEachFrame) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0}, 60.0f);
    GameObject& cube = Primitives::CreateCube("Cube");
    cube.transform().SetPosition({0, 0, 10});
    auto* r = cube.GetComponent<MeshRenderer>();
    EXPECT_FALSE(r->isVisible()) << "nothing drawn yet";
    world.Step();
    EXPECT_TRUE(r->isVisible());
    cam.transform().SetEulerAngles({0, 180, 0});
    world.Step();
    EXPECT_FALSE(r->isVisible()) << "camera turned away";
    // Each cause is undone before the next is tried, so every false answer below has one
    // explanation.
    cam.transform().SetEulerAngles({0, 0, 0});
    cube.transform().SetLocalScale({1, 1, 1});
    r->enabled = false;
    world.Step();
    EXPECT_FALSE(r->isVisible()) << "disabled renderer";
    r->enabled = true;
    cam.enabled = false;
    world.Step();
    EXPECT_FALSE(r->isVisible()) << "no enabled camera";
    cam.enabled = true;
    cube.SetLayer(4);
    cam.cullingMask = ~(1 << 4);
    world.Step();
    EXPECT_FALSE(r->isVisible()) << "layer not drawn by the camera";
    // -1 has all bits set, so the cube's layer 4 is drawn again. Scaled to 60, the cube spans x
    // from -5 to 55 and crosses the view axis, although its centre at 25 lies outside the
    // half-width of about 9.6 at z = 10.
    cam.cullingMask = -1;
    cube.transform().SetLocalScale({60, 1, 1});
    cube.transform().SetPosition({25, 0, 10});  // centre outside, but its bounds reach in
    world.Step();
    EXPECT_TRUE(r->isVisible());
}

}  // namespace

namespace {
// Counts what it is given, like a drawing backend would use it.
struct CountingBackend : RenderBackend {
    int frames = 0;
    // Holds the latest frame's count, not a running total, so two frames of one cube leave it at
    // 1.
    size_t meshes = 0;
    void Draw(const RenderFrame& f) override {
        ++frames;
        meshes = f.meshes.size();
    }
};
}  // namespace

// Nothing to draw, nothing gathered: a run on the null backend skips the frame unless a picture is
// asked for, while a drawing backend gets every frame.
TEST_F(CameraFixture, OnlyARunThatDrawsGathersItsFrames) {
    MakeCamera({0, 0, 0}, {0, 0, 0});
    Primitives::CreateCube("Cube").transform().SetPosition({0, 0, 10});
    EXPECT_FALSE(RenderSystem::PreparesFrames()) << "null backend";
    // The pending request alone changes the answer; no step runs before the Reset below.
    RenderSystem::RequestScreenshot("/nonexistent-dir/shot.png");
    EXPECT_TRUE(RenderSystem::PreparesFrames()) << "a screenshot was asked for";
    RenderSystem::Reset();
    auto counting = std::make_unique<CountingBackend>();
    // Install takes ownership and empties the unique_ptr, so the raw pointer is taken first. It is
    // valid only while that backend stays installed.
    CountingBackend* seen = counting.get();
    RenderSystem::Install(std::move(counting));
    EXPECT_TRUE(RenderSystem::PreparesFrames());
    world.Step(2);
    EXPECT_EQ(seen->frames, 2);
    EXPECT_EQ(seen->meshes, 1u);
}

namespace {
// What a behaviour is told each frame about drawing.
struct DrawProbe : Behaviour {
    // One entry per Update, so the length also shows that no frame was missed.
    std::vector<bool> told;
    void Update() override { told.push_back(AnythingDraws()); }
};
}  // namespace

// A behaviour is told that something draws exactly when the render step gathers the frame: on a
// drawing backend (the window's), for a picture or a draw query; not on the null backend (the
// headless program) or with no backend at all.
TEST_F(CameraFixture, BehavioursAreToldWhetherTheFrameIsDrawn) {
    enum class Setup { NoBackend, NullBackend, Screenshot, DrawQuery, DrawingBackend };
    struct Case {
        Setup setup;
        bool draws;
    } cases[] = {{Setup::NoBackend, false}, {Setup::NullBackend, false}, {Setup::Screenshot, true},
                 {Setup::DrawQuery, true},  {Setup::DrawingBackend, true}};
    MakeCamera({0, 0, 0}, {0, 0, 0});
    Primitives::CreateCube("Cube").transform().SetPosition({0, 0, 10});
    auto& probe = GameObject::Create("Probe").AddComponent<DrawProbe>();
    for (const Case& c : cases) {
        // Also removes the null backend installed by SetUp; without this the NoBackend case would
        // really run with one.
        RenderSystem::Reset();
        CountingBackend* counting = nullptr;
        switch (c.setup) {
            case Setup::NoBackend: break;
            case Setup::NullBackend: RenderSystem::Install(nullptr); break;
            case Setup::Screenshot:
                RenderSystem::Install(nullptr);
                // True is expected in all three steps, so the request has to count beyond the
                // first frame.
                RenderSystem::RequestScreenshot("/nonexistent-dir/shot.png");
                break;
            case Setup::DrawQuery:
                RenderSystem::Install(nullptr);
                DrawnQuery::SetRecording(true);
                break;
            case Setup::DrawingBackend: {
                auto backend = std::make_unique<CountingBackend>();
                counting = backend.get();
                RenderSystem::Install(std::move(backend));
                break;
            }
        }
        // The probe outlives the cases, so entries left from the previous one would make the
        // vector too long.
        probe.told.clear();
        world.Step(3);
        const int setup = static_cast<int>(c.setup);
        EXPECT_EQ(probe.told, std::vector<bool>(3, c.draws)) << "setup " << setup;
        // Set only in the DrawingBackend case, where being told of a frame must also mean that the
        // backend receives it.
        if (counting) {
            EXPECT_EQ(counting->frames, 3) << "setup " << setup;
        }
        if (c.setup == Setup::DrawQuery) {
            EXPECT_FALSE(DrawnQuery::Last().empty()) << "the query saw the frame it was told of";
            // Switched off only after Last() has been read, as this case alone turned recording
            // on.
            DrawnQuery::SetRecording(false);
        }
    }
}

// A renderer first read after frames were skipped answers for the cameras as they stand, and from
// then on follows them frame by frame.
TEST_F(CameraFixture, ARendererReadLateInASkippingRunStillFollowsTheCameras) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    GameObject& cube = Primitives::CreateCube("Cube");
    cube.transform().SetPosition({0, 0, 10});
    // Nothing reads the renderer during these steps, so the read below is its first.
    world.Step(3);
    auto* r = cube.GetComponent<MeshRenderer>();
    EXPECT_TRUE(r->isVisible());
    cam.transform().SetEulerAngles({0, 180, 0});
    EXPECT_TRUE(r->isVisible()) << "still the last frame's answer";
    world.Step();
    EXPECT_FALSE(r->isVisible());
    cube.SetActive(false);
    // The camera faces the cube again, so only its inactive state can explain the false answer.
    cam.transform().SetEulerAngles({0, 0, 0});
    world.Step();
    EXPECT_FALSE(r->isVisible()) << "inactive";
}
