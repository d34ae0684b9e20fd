/*
 * Keeps one shared list of what the last recorded frame put on the screen and answers questions
 * about it. Record does nothing until SetRecording(true); then each call clears the list and
 * rebuilds it from the frame: meshes per camera, particles per camera, then the screen images and
 * texts. By and Under return filtered copies, while Last hands out the live list itself, whose
 * contents change with the next Record, Reset or SetRecording(false).
 */
#include "engine/render/DrawnQuery.h"

#include <algorithm>
#include <limits>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/ScreenText.h"

namespace engine {

namespace {
struct State {
    bool on = false;
    std::vector<DrawnItem> items;
};
State& S() {
    static State s;
    return s;
}

// The bits of i pick the corner: i = 5 (binary 101) takes max x, min y and max z. The limits start
// inverted so that the first corner replaces all four.
Rect ProjectedRect(const Camera& cam, const Bounds& b) {
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner(i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y, i & 4 ? b.max().z : b.min().z);
        const Vector3 p = cam.WorldToScreenPoint(corner);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// A mesh without uvs counts as showing the whole picture. Values are not clamped, so uvs running
// from 0 to 3 give a width of 3.
Rect UvBounds(const Mesh& mesh) {
    const auto& uv = mesh.uv();
    if (uv.empty()) return Rect{0, 0, 1, 1};
    float u0 = uv[0].x, u1 = uv[0].x, v0 = uv[0].y, v1 = uv[0].y;
    for (const Vector2& p : uv) u0 = std::min(u0, p.x), u1 = std::max(u1, p.x), v0 = std::min(v0, p.y), v1 = std::max(v1, p.y);
    return Rect{u0, v0, u1 - u0, v1 - v0};
}
}  // namespace

void DrawnQuery::SetRecording(bool on) {
    S().on = on;
    // Switching off drops the items, so a later switch on starts empty until the next Record.
    if (!on) S().items.clear();
}

bool DrawnQuery::recording() { return S().on; }

const std::vector<DrawnItem>& DrawnQuery::Last() { return S().items; }

// The fresh State also has recording off, so it must be switched on again afterwards.
void DrawnQuery::Reset() { S() = State{}; }

std::vector<DrawnItem> DrawnQuery::By(const Camera* camera) {
    std::vector<DrawnItem> out;
    // A null camera selects the screen layer, because its items leave their camera empty.
    for (const DrawnItem& i : S().items)
        if (i.camera.get() == camera) out.push_back(i);
    return out;
}

std::vector<DrawnItem> DrawnQuery::Under(const GameObject* object) {
    std::vector<DrawnItem> out;
    if (!object) return out;
    for (const DrawnItem& i : S().items) {
        // The walk starts at the item's own object, so an exact match counts as well as any
        // ancestor. Items whose object reference is empty are passed over.
        for (const Transform* t = i.object ? &i.object->transform() : nullptr; t; t = t->parent())
            if (&t->gameObject() == object) {
                out.push_back(i);
                break;
            }
    }
    return out;
}

void DrawnQuery::Record(const RenderFrame& frame) {
    State& s = S();
    if (!s.on) return;
    s.items.clear();
    for (Camera* cam : frame.cameras) {
        const Rect px = cam->pixelRect();
        if (px.width < 1.0f || px.height < 1.0f) continue;
        for (MeshRenderer* r : frame.meshes) {
            const int layer = r->gameObject().layer();
            const Bounds b = r->worldBounds();
            if (!cam->Sees(b, layer)) continue;
            DrawnItem item;
            item.camera = cam;
            item.object = &r->gameObject();
            item.layer = layer;
            item.screenRect = ProjectedRect(*cam, b);
            item.material = r->material();
            if (item.material) item.texture = item.material->mainTexture();
            // A renderer without a filter or mesh is still recorded, but with the default uvRect
            // of the whole texture and no vertices.
            if (auto* f = r->GetComponent<MeshFilter>(); f && f->mesh) {
                const Mesh& mesh = *f->mesh;
                item.uvRect = UvBounds(mesh);
                // The counts must match because screenVertices[i] and vertexUvs[i] are read as a
                // pair. A quad with 4 vertices and 4 uvs qualifies; a mesh of 17 vertices leaves
                // both lists empty.
                if (mesh.vertices().size() <= 16 && mesh.uv().size() == mesh.vertices().size()) {
                    const Matrix4x4 model = r->transform().localToWorldMatrix();
                    for (const Vector3& v : mesh.vertices()) {
                        const Vector3 p = cam->WorldToScreenPoint(Vector3(model * Vector4(v, 1.0f)));
                        item.screenVertices.emplace_back(p.x, p.y);
                    }
                    item.vertexUvs = mesh.uv();
                }
            }
            s.items.push_back(std::move(item));
        }
    }
    // A separate pass, so with two cameras the list runs meshes of the first, meshes of the
    // second, particles of the first, particles of the second.
    for (Camera* cam : frame.cameras) {
        const Rect px = cam->pixelRect();
        if (px.width < 1.0f || px.height < 1.0f) continue;
        for (ParticleEmitter* e : frame.particles) {
            const auto* pr = e->GetComponent<ParticleRenderer>();
            const int layer = e->gameObject().layer();
            if (!pr || !pr->enabled || e->particles().empty()) continue;
            // The box of every particle's square, as the camera-facing quads span it.
            const Vector3 origin = e->useWorldSpace ? Vector3(0.0f) : e->transform().position();
            // Seeded with the first particle as a zero-size box; starting from a default box would
            // always take in the world origin. A particle of size 2 at x = 5 then widens it to
            // 4..6.
            Bounds b(origin + e->particles().front().position, Vector3(0.0f));
            for (const Particle& p : e->particles()) {
                const Vector3 half(p.size * 0.5f);
                b.Encapsulate(origin + p.position - half);
                b.Encapsulate(origin + p.position + half);
            }
            if (!cam->Sees(b, layer)) continue;
            DrawnItem item;
            item.camera = cam;
            item.object = &e->gameObject();
            item.layer = layer;
            item.screenRect = ProjectedRect(*cam, b);
            item.material = pr->material;
            if (item.material) item.texture = item.material->mainTexture();
            item.particles = e->particleCount();
            s.items.push_back(std::move(item));
        }
    }
    for (const auto& screen : frame.screen) {
        DrawnItem item;
        if (screen.image) {
            item.object = &screen.image->gameObject();
            // DrawnRect fills both rects of the item, and a false result means the image leaves no
            // entry.
            if (!screen.image->DrawnRect(item.screenRect, item.uvRect)) continue;
            item.texture = screen.image->texture;
        } else if (screen.text) {
            item.object = &screen.text->gameObject();
            item.screenRect = screen.text->GetScreenRect();
            item.texture = screen.text->texture();
            item.text = screen.text->text;
        } else {
            continue;
        }
        // An item without area, such as a text measured at zero width, is not listed.
        if (item.screenRect.width == 0.0f || item.screenRect.height == 0.0f) continue;
        item.layer = item.object->layer();
        s.items.push_back(std::move(item));
    }
}

}  // namespace engine
