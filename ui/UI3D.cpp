/*
 * Projects a screen rectangle into the world in front of a camera and builds a two-triangle mesh
 * there, textured from an atlas. Start runs Init and then lays the quad; LateUpdate scales and
 * lays it again when the screen's generation number changes. Init has to precede the builders,
 * which write to the mesh it sets and read the UIShowRect it computes. The corners come from the
 * camera's pose at build time, and camera movement alone does not rebuild them.
 */
#include "ui/UI3D.h"

#include <utility>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"

using engine::Vector2;
using engine::Vector3;

void UI3D::Start() {
    Init();
    GenerateMeshPart1();
}

void UI3D::LateUpdate() {
    if (screenGeneration_ == engine::Screen::generation() || !mesh) return;
    ScaleToScreen();
    screenGeneration_ = engine::Screen::generation();
    GenerateMeshPart();
}

void UI3D::ScaleToScreen() { ScaleQuadToScreen(*this); }

void UI3D::Init() {
    engine::GameObject& g = gameObject();
    auto* filter = g.GetComponent<engine::MeshFilter>();
    if (!filter) filter = &g.AddComponent<engine::MeshFilter>();
    auto* renderer = g.GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = &g.AddComponent<engine::MeshRenderer>();
    if (!filter->mesh) filter->mesh = std::make_shared<engine::Mesh>();
    // A mesh already on the filter is reused and cleared in place, so any other holder of the same
    // mesh sees the change.
    mesh = filter->mesh;
    mesh->Clear();
    // A camera assigned beforehand is kept; the lookup by name is the fallback.
    if (!LookCamera) {
        if (engine::GameObject* ui = engine::GameObject::Find("Camera_UI"))
            LookCamera = engine::Ref<engine::Camera>(ui->GetComponent<engine::Camera>());
    }
    renderer->SetMaterial(material);
    ScaleToScreen();
    screenGeneration_ = engine::Screen::generation();
}

std::array<Vector2, 4> UI3D::ImageUVs(const engine::Rect& image, const Vector2& panel, bool xRever, bool yRever) {
    float u1 = 0.0f, u2 = 1.0f, v1 = 0.0f, v2 = 1.0f;  // a panel without a size shows the whole atlas
    if (panel.x > 0.0f && panel.y > 0.0f) {
        // In a 256 by 256 panel, x 64 and width 32 give u 0.25 to 0.375, while y 0 and height 64
        // give v 0 to 0.25, returned as 1 and 0.75.
        u1 = image.x / panel.x;
        u2 = (image.x + image.width) / panel.x;
        v1 = image.y / panel.y;
        v2 = (image.y + image.height) / panel.y;
    }
    // Swapping the ends mirrors the picture without touching corners or triangle order, so the
    // quad still faces the same way.
    if (xRever) std::swap(u1, u2);
    if (yRever) std::swap(v1, v2);
    // Atlas rows count from the top, texture coordinates from the bottom.
    return {Vector2{u1, 1.0f - v1}, Vector2{u2, 1.0f - v1}, Vector2{u1, 1.0f - v2}, Vector2{u2, 1.0f - v2}};
}

bool UI3D::BuildCorners(float distance, std::vector<Vector3>& vertices) {
    ScaleScreenFourPoint = ScreenQuadCorners(UIShowRect, distance);
    engine::Camera* cam = LookCamera.get();
    // A true result guarantees both the camera and the mesh, which the builders then use without a
    // check. On false they return and the mesh keeps its content.
    if (!cam || !mesh) {
        engine::Debug::LogWarning("[ui] UI3D on '" + gameObject().name() + "' has no camera to face; no quad built");
        return false;
    }
    vertices.clear();
    for (const Vector3& p : ScaleScreenFourPoint) vertices.push_back(cam->ScreenToWorldPoint(p));
    return true;
}

void UI3D::GenerateMeshPart() {
    std::vector<Vector3> vertices;
    if (!BuildCorners(depth, vertices)) return;
    const Vector3 back = -LookCamera->transform().forward();
    mesh->SetVertices(std::move(vertices));
    // The triangles share the diagonal between corners 2 and 1, and both run counterclockwise on
    // the screen.
    mesh->SetTriangles({0, 2, 1, 2, 3, 1});
    mesh->SetNormals({back, back, back, back});
    const auto uv = ImageUVs(UIImageRect, PanelSize, isXRever, isYRever);
    x1 = uv[0].x;
    x2 = uv[1].x;
    // Undoes the flip, so y1 and y2 are fractions from the atlas top, in swapped order when
    // isYRever is set.
    y1 = 1.0f - uv[0].y;
    y2 = 1.0f - uv[2].y;
    mesh->SetUVs({uv[0], uv[1], uv[2], uv[3]});
    // Recomputes the normals from the triangles, so the index order decides their direction.
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
}

void UI3D::GenerateMesh() {
    std::vector<Vector3> vertices;
    if (!BuildCorners(1.0f, vertices)) return;
    const Vector3 back = -LookCamera->transform().forward();
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles({0, 2, 1, 2, 3, 1});
    mesh->SetNormals({back, back, back, back});
    // Here u falls from 1 at the left to 0 at the right, the mirror image of an unreversed
    // GenerateMeshPart.
    mesh->SetUVs({Vector2{1.0f, 1.0f}, Vector2{0.0f, 1.0f}, Vector2{1.0f, 0.0f}, Vector2{0.0f, 0.0f}});
}
