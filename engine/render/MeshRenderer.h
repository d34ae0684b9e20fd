#pragma once
#include <memory>
#include <vector>

#include "engine/object/Component.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Holds the mesh a MeshRenderer on the same object draws.
class MeshFilter final : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

/// Draws its object's MeshFilter mesh: submesh i with material i (the last material for the rest).
class MeshRenderer final : public Component {
public:
    std::vector<std::shared_ptr<Material>> materials;
    bool enabled = true;

    /// The first material, or nullptr.
    std::shared_ptr<Material> material() const { return materials.empty() ? nullptr : materials[0]; }
    /// Makes `m` the only material.
    void SetMaterial(std::shared_ptr<Material> m) { materials.assign(1, std::move(m)); }
    /// True when some enabled camera saw it in the last frame drawn (headless runs alike).
    bool isVisible() const;
    /// The mesh's bounds in world axes (empty at the object's position without a mesh).
    Bounds worldBounds() const;
    /// Enabled, on an active object, with a mesh.
    bool isDrawn() const;

protected:
    void OnAttach() override;
    void OnRemove() override;

private:
    friend class RenderSystem;
    mutable bool visible_ = false;
    // Read at least once: a run that skips culling still keeps this one's isVisible current.
    mutable bool watched_ = false;
    unsigned long long attachedAtStep_ = 0;
};

/// Ready-made shapes.
class Primitives {
public:
    /// A unit cube (edges 1, centred on the origin) with normals and uvs, drawn with a "Diffuse" material.
    static GameObject& CreateCube(std::string name = "Cube", GameObject* parent = nullptr);
    /// The shared cube mesh.
    static std::shared_ptr<Mesh> CubeMesh();
    /// A flat square in the xz plane (edges 1) facing up.
    static std::shared_ptr<Mesh> QuadMesh();
};

}  // namespace engine
