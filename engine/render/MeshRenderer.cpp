/*
 * Answers whether a mesh renderer is drawn, where it is and whether a camera saw it, and builds
 * the shared cube and quad meshes. The MeshFilter is looked up on each query, so a mesh swapped on
 * it takes effect at once. Attaching enters the renderer in the render list; the watched list is
 * joined only when visibility is first asked for. Both lists hold raw pointers, so removal must
 * take the renderer out of them.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderSystem.h"

#include "engine/object/GameObject.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

Bounds MeshRenderer::worldBounds() const {
    auto* f = GetComponent<MeshFilter>();
    if (!f || !f->mesh) return Bounds(transform().position(), Vector3(0.0f));
    return f->mesh->bounds.Transformed(transform().localToWorldMatrix());
}

bool MeshRenderer::isVisible() const {
    if (!watched_) {
        watched_ = true;
        detail::WatchedRenderers().push_back(this);
        // Not culled so far: what the cameras see now stands in for the last frame, if there was one.
        if (!RenderSystem::PreparesFrames() && RenderSystem::stepCount() > attachedAtStep_)
            visible_ = RenderSystem::SeenNow(*this);
    }
    return visible_;
}

bool MeshRenderer::isDrawn() const {
    if (!enabled || dying_ || !gameObject().activeInHierarchy()) return false;
    auto* f = GetComponent<MeshFilter>();
    // A mesh without vertices counts as nothing to draw.
    return f && f->mesh && f->mesh->vertexCount() > 0;
}

void MeshRenderer::OnAttach() {
    attachedAtStep_ = RenderSystem::stepCount();
    detail::RenderListAdd(this);
}
void MeshRenderer::OnRemove() {
    detail::RenderListRemove(this);
    if (watched_) std::erase(detail::WatchedRenderers(), this);
}

std::shared_ptr<Mesh> Primitives::CubeMesh() {
    // Built on the first call and then shared, so editing this mesh changes every cube that uses
    // it.
    static std::shared_ptr<Mesh> cube = [] {
        auto m = std::make_shared<Mesh>();
        std::vector<Vector3> v, n;
        std::vector<Vector2> uv;
        std::vector<int> t;
        // One face per axis direction: normal, and two axes spanning it so that (a, b, n) turn clockwise seen from outside.
        const Vector3 faces[6][3] = {
            {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
            {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
            {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        };
        for (auto& f : faces) {
            int base = static_cast<int>(v.size());
            const Vector3 c = f[0] * 0.5f, a = f[1] * 0.5f, b = f[2] * 0.5f;
            // Each face has its own four vertices, 24 in all, because a corner needs a different
            // normal per face. The first face runs (-0.5, -0.5, -0.5), (-0.5, 0.5, -0.5), (0.5,
            // 0.5, -0.5), (0.5, -0.5, -0.5), clockwise seen from -z.
            v.insert(v.end(), {c - a - b, c - a + b, c + a + b, c + a - b});
            n.insert(n.end(), 4, f[0]);
            uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
            t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUVs(std::move(uv));
        m->SetTriangles(std::move(t));
        return m;
    }();
    return cube;
}

std::shared_ptr<Mesh> Primitives::QuadMesh() {
    static std::shared_ptr<Mesh> quad = [] {
        auto m = std::make_shared<Mesh>();
        m->SetVertices({{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}});
        m->SetNormals({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
        m->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        m->SetTriangles({0, 1, 2, 0, 2, 3});
        return m;
    }();
    return quad;
}

GameObject& Primitives::CreateCube(std::string name, GameObject* parent) {
    GameObject& g = GameObject::Create(std::move(name), parent);
    g.AddComponent<MeshFilter>().mesh = CubeMesh();
    // Each cube gets a new material, so recolouring one leaves the others alone although the mesh
    // is shared.
    g.AddComponent<MeshRenderer>().SetMaterial(std::make_shared<Material>("Diffuse"));
    return g;
}

}  // namespace engine
