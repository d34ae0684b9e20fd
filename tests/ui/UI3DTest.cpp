/*
 * Checks that a UI3D component turns a rectangle laid out for the interface into a textured quad
 * in front of a camera. Each scene test builds a world, adds a camera or leaves it out, makes the
 * quad and steps one frame, after which the mesh can be inspected. Projecting the vertices back
 * through the camera tests the result on screen, whatever the camera's position. The texture
 * arithmetic is also called directly, without a scene.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/UI3D.h"

using namespace uitest;

namespace {
// The caller still has to step a frame before reading the mesh. The atlas is 512 x 512, so a 256 x
// 128 picture covers half its width and a quarter of its height.
UI3D& MakeQuad(const Rect& screenRect, const Rect& imageRect, bool xRever = false) {
    UI3D* q = nullptr;
    BuildScope scope;
    GameObject& g = GameObject::Create("Tip");
    q = &g.AddComponent<UI3D>();
    q->UIScreenRect = screenRect;
    q->UIImageRect = imageRect;
    q->PanelSize = {512.0f, 512.0f};
    q->isXRever = xRever;
    q->depth = 2.0f;
    q->material = std::make_shared<Material>();
    return *q;
}
}  // namespace

TEST(UI3D, CoversTheScaledScreenRectangleInFrontOfTheInterfaceCamera) {
    UiWorld u(1280, 720);
    GameObject& camObj = GameObject::Create("Camera_UI");
    auto& cam = camObj.AddComponent<Camera>();
    camObj.transform().SetPosition({3.0f, 1.0f, -4.0f});
    UI3D& q = MakeQuad({100, 50, 200, 100}, {0, 0, 256, 128});
    u.Step();
    EXPECT_EQ(q.LookCamera.get(), &cam);  // found by name
    // The layout is 800 x 480, scaled separately on each axis: 1280 / 800 = 1.6 and 720 / 480 =
    // 1.5, so x 100 becomes 160 and y 50 becomes 75.
    EXPECT_EQ(q.UIShowRect, (Rect{160, 75, 320, 150}));
    ASSERT_TRUE(q.mesh);
    ASSERT_EQ(q.mesh->vertexCount(), 4);
    // The upper edge comes first, left before right, at y = 75 + 150 = 225. The z value is the
    // quad's depth of 2 from the camera.
    const Vector3 expected[4] = {{160, 225, 2}, {480, 225, 2}, {160, 75, 2}, {480, 75, 2}};
    for (int i = 0; i < 4; ++i) {
        Vector3 s = cam.WorldToScreenPoint(q.mesh->vertices()[i]);
        EXPECT_NEAR(s.x, expected[i].x, 1e-2f) << i;
        EXPECT_NEAR(s.y, expected[i].y, 1e-2f) << i;
        EXPECT_NEAR(s.z, expected[i].z, 1e-4f) << i;
    }
    EXPECT_EQ(q.mesh->triangles(), (std::vector<int>{0, 2, 1, 2, 3, 1}));
    // Recalculated from that winding, which the camera sees anticlockwise: every normal points
    // along the view, so a flipped winding turns them round.
    const Vector3 along = cam.transform().forward();
    ASSERT_EQ(q.mesh->normals().size(), 4u);
    for (const Vector3& n : q.mesh->normals()) {
        EXPECT_NEAR(n.x, along.x, 1e-4f);
        EXPECT_NEAR(n.y, along.y, 1e-4f);
        EXPECT_NEAR(n.z, along.z, 1e-4f);
    }
    auto* renderer = q.GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->material(), q.material);
    EXPECT_EQ(q.GetComponent<MeshFilter>()->mesh, q.mesh);
}

TEST(UI3D, TextureCoordinatesOfTheAtlasPictureAndTheirMirrors) {
    struct Case {
        bool x, y;
        std::array<Vector2, 4> uv;
    } cases[] = {
        {false, false, {Vector2{0, 1}, Vector2{0.5f, 1}, Vector2{0, 0.75f}, Vector2{0.5f, 0.75f}}},
        {true, false, {Vector2{0.5f, 1}, Vector2{0, 1}, Vector2{0.5f, 0.75f}, Vector2{0, 0.75f}}},
        {false, true, {Vector2{0, 0.75f}, Vector2{0.5f, 0.75f}, Vector2{0, 1}, Vector2{0.5f, 1}}},
    };
    // The picture's y counts from the top while v counts from the bottom, so the lower edge is 1 -
    // 128 / 512 = 0.75. A mirror swaps coordinates and leaves the vertices alone.
    for (const Case& c : cases) EXPECT_EQ(UI3D::ImageUVs({0, 0, 256, 128}, {512, 512}, c.x, c.y), c.uv);
    // An atlas without a size shows the whole texture instead of dividing by zero.
    EXPECT_EQ(UI3D::ImageUVs({0, 0, 256, 128}, {0, 0}, false, false),
              (std::array<Vector2, 4>{Vector2{0, 1}, Vector2{1, 1}, Vector2{0, 0}, Vector2{1, 0}}));

    UiWorld u;
    GameObject::Create("Camera_UI").AddComponent<Camera>();
    UI3D& q = MakeQuad({0, 0, 10, 10}, {0, 0, 256, 128}, true);
    u.Step();
    EXPECT_EQ(q.mesh->uv()[0], Vector2(0.5f, 1.0f));
    EXPECT_FLOAT_EQ(q.x1, 0.5f);
    EXPECT_FLOAT_EQ(q.x2, 0.0f);
    // y2 keeps the distance from the top, 128 / 512 = 0.25, where the mesh's v is 0.75.
    EXPECT_FLOAT_EQ(q.y2, 0.25f);
}

// The mesh must exist even when it is empty, so other code can read it without a null check.
TEST(UI3D, WithoutAnyCameraNoQuadIsBuilt) {
    UiWorld u;
    UI3D& q = MakeQuad({0, 0, 10, 10}, {0, 0, 10, 10});
    u.Step();
    ASSERT_TRUE(q.mesh);
    EXPECT_EQ(q.mesh->vertexCount(), 0);
}
