/*
 * Turns positions reported on the ground into strips of quads in a single mesh. AddSkidMark stores
 * a section in a ring of maxMarks entries and returns its running number, which the caller hands
 * back as lastIndex to continue the strip. Adding only sets a flag; LateUpdate then rebuilds the
 * whole mesh once, however many sections came in. Numbers keep growing until InitMark restarts
 * them at zero, so adding and drawing both compare a number with numMarks to judge whether its
 * slot still holds that mark.
 */
#include "vehicle/Skidmarks.h"

#include <string>

#include "engine/object/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Debug.h"

using engine::Vec3;
using engine::Vector3;

void Skidmarks::Awake() { EnsureReady(); }

// Called by every entry point that touches the ring or the mesh, so marks can be added before
// Awake has run. When nothing has changed it does no work, but a new maxMarks wipes the stored
// sections.
void Skidmarks::EnsureReady() {
    // The upper bound keeps Rebuild inside its buffers, which are sized for MAX_SKID quads.
    if (maxMarks > MAX_SKID || maxMarks < 1) {
        const int kept = maxMarks < 1 ? 1 : MAX_SKID;
        engine::Debug::LogWarning("[skidmarks] maxMarks " + std::to_string(maxMarks) + " outside 1.." +
                                  std::to_string(MAX_SKID) + "; using " + std::to_string(kept));
        maxMarks = kept;
    }
    if (static_cast<int>(skidmarks.size()) != maxMarks) skidmarks.assign(static_cast<std::size_t>(maxMarks), MarkSection{});
    if (!mesh) {
        engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
        if (!filter) filter = &gameObject().AddComponent<engine::MeshFilter>();
        if (!filter->mesh) filter->mesh = std::make_shared<engine::Mesh>();
        mesh = filter->mesh;
    }
}

int Skidmarks::AddSkidMark(const Vector3& pos, const Vector3& normal, float intensity, int lastIndex) {
    EnsureReady();
    if (intensity > 1.0f) intensity = 1.0f;
    // Written as a negation so that a NaN intensity is refused too. The -1 returned, passed back
    // as lastIndex, starts a new strip.
    if (!(intensity > 0.01f)) return -1;
    // A mark from before the last reset, or one the ring has already reused, is no predecessor:
    // joining it would draw a streak from wherever it lay.
    if (lastIndex < 0 || lastIndex >= numMarks || lastIndex <= numMarks - maxMarks) lastIndex = -1;

    // Once the ring is full this overwrites the oldest mark: with maxMarks 4 and numMarks 6, mark
    // 2 gives up its slot.
    MarkSection& c = skidmarks[static_cast<std::size_t>(Slot(numMarks))];
    c.pos = pos + normal * groundOffset;
    c.normal = normal;
    c.intensity = intensity;
    c.lastIndex = lastIndex;
    // A strip's first section has no direction yet, so its edges wait for the second; until then
    // Rebuild draws nothing for it.
    if (lastIndex != -1) {
        MarkSection& l = skidmarks[static_cast<std::size_t>(Slot(lastIndex))];
        const Vector3 dir = c.pos - l.pos;
        const Vector3 x = Vec3::Normalized(Vec3::Cross(dir, normal));
        c.posl = c.pos + x * markWidth * 0.5f;
        c.posr = c.pos - x * markWidth * 0.5f;
        c.tangent = engine::Vector4(x, 1.0f);
        if (l.lastIndex == -1) {
            // The strip's first section takes its edges from the second one.
            l.tangent = c.tangent;
            l.posl = c.pos + x * markWidth * 0.5f;
            l.posr = c.pos - x * markWidth * 0.5f;
        }
    }
    const int number = numMarks;
    ++numMarks;
    updated = true;
    return number;
}

// The sections stay in the ring, but with numMarks at 0 Rebuild visits none of them. The mesh is
// emptied here, so no rebuild is pending.
void Skidmarks::InitMark() {
    EnsureReady();
    numMarks = 0;
    updated = false;
    if (mesh) mesh->Clear();
}

void Skidmarks::LateUpdate() {
    // The mesh is only pixels: while no frame is drawn, the marks wait for the first one that is.
    if (!updated || !AnythingDraws()) return;
    updated = false;
    Rebuild();
}

void Skidmarks::Rebuild() {
    EnsureReady();
    mesh->Clear();
    int s = 0;
    // Until the ring fills, only the first numMarks slots have been written.
    const int count = numMarks < maxMarks ? numMarks : maxMarks;
    for (int i = 0; i < count; ++i) {
        const MarkSection& c = skidmarks[static_cast<std::size_t>(i)];
        // With maxMarks 4 and numMarks 6, a section linked to mark 3 or 4 is drawn, and one linked
        // to mark 2 or lower is skipped.
        if (c.lastIndex == -1 || c.lastIndex <= numMarks - maxMarks) continue;
        const MarkSection& l = skidmarks[static_cast<std::size_t>(Slot(c.lastIndex))];
        // Counts drawn quads, not slots, so the buffers stay packed: quad 2 takes vertices 8 to 11
        // and indices 12 to 17.
        const int v = 4 * s;
        vertices[v] = l.posl;
        vertices[v + 1] = l.posr;
        vertices[v + 2] = c.posl;
        vertices[v + 3] = c.posr;
        normals[v] = normals[v + 1] = l.normal;
        normals[v + 2] = normals[v + 3] = c.normal;
        tangents[v] = tangents[v + 1] = l.tangent;
        tangents[v + 2] = tangents[v + 3] = c.tangent;
        // The intensity goes into alpha, so a strip fades smoothly from one section to the next.
        colors[v] = colors[v + 1] = engine::Color(0.0f, 0.0f, 0.0f, l.intensity);
        colors[v + 2] = colors[v + 3] = engine::Color(0.0f, 0.0f, 0.0f, c.intensity);
        uvs[v] = engine::Vector2(0.0f, 0.0f);
        uvs[v + 1] = engine::Vector2(1.0f, 0.0f);
        uvs[v + 2] = engine::Vector2(0.0f, 1.0f);
        uvs[v + 3] = engine::Vector2(1.0f, 1.0f);
        const int t = 6 * s;
        // Both triangles wind the same way, so the quad faces one side as a whole.
        triangles[t] = v;
        triangles[t + 1] = v + 2;
        triangles[t + 2] = v + 1;
        triangles[t + 3] = v + 2;
        triangles[t + 4] = v + 3;
        triangles[t + 5] = v + 1;
        ++s;
    }
    // The buffers keep what earlier rebuilds wrote; unused slots collapse to one point so no
    // cleared or reused mark is drawn again.
    for (int t = 6 * s; t < MAX_SKID * 6; ++t) triangles[static_cast<std::size_t>(t)] = 0;

    mesh->SetVertices({vertices.begin(), vertices.end()});
    mesh->SetNormals({normals.begin(), normals.end()});
    mesh->SetTangents({tangents.begin(), tangents.end()});
    mesh->SetTriangles({triangles.begin(), triangles.end()});
    mesh->SetColors({colors.begin(), colors.end()});
    mesh->SetUVs({uvs.begin(), uvs.end()});
}
