/*
 * Draws a fading ribbon behind a moving object. LateUpdate drops expired sections from a ring,
 * adds one when the object has moved far enough, then rebuilds the mesh from newest to oldest. In
 * the ring, rear is the oldest section, front the next slot to write and len the number in use.
 */
#include "vehicle/TrailLender.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Time.h"

using engine::Vec3;
using engine::Vector3;

void TrailLender::Awake() {
    engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = &gameObject().AddComponent<engine::MeshFilter>();
    if (!filter->mesh) filter->mesh = std::make_shared<engine::Mesh>();
    mesh = filter->mesh;
}

void TrailLender::LateUpdate() {
    const engine::Transform& t = transform();
    const Vector3 p = t.position();
    now = engine::Time::time();

    // Sections are stored in time order, so the search can stop at the first one still alive.
    while (len > 0 && now > sections[static_cast<std::size_t>(rear)].time + time) {
        rear = (rear + 1) % MAX_SECTION;
        --len;
    }

    const int newest = Before(front);
    // While the object stays within minDistance, the newest section keeps its old time, so the
    // trail of a standing object still runs out.
    if (len > 0 && Vec3::SqrMagnitude(sections[static_cast<std::size_t>(newest)].point - p) <= minDistance * minDistance) {
        currentSection = newest;
    } else {
        TronTrailSection& s = sections[static_cast<std::size_t>(front)];
        s.point = p;
        // The side direction is stored with the section, so older parts of the ribbon do not twist
        // when the object turns.
        s.upDir = alwaysUp ? Vec3::right : t.TransformDirection(Vec3::right);
        s.time = now;
        const int oldLen = len;
        ++len;
        currentSection = front;
        front = (front + 1) % MAX_SECTION;
        if (front == rear) {
            // Full: the oldest section gives way.
            len = oldLen;
            // One slot stays free, so that front equal to rear is left to mean an empty ring.
            rear = (front + 1) % MAX_SECTION;
        }
    }

    if (len < 2) return;

    // Sections are kept in world space but the mesh is local to the object; converting them again
    // each frame holds the ribbon in place while the object moves.
    localSpaceTransform = t.worldToLocalMatrix();
    const std::size_t n = static_cast<std::size_t>(len) * 2;
    std::vector<Vector3> verts(n);
    std::vector<engine::Color> cols(n);
    std::vector<engine::Vector2> uvs(n);
    int index = currentSection;
    for (int i = 0; i < len; ++i) {
        const TronTrailSection& s = sections[static_cast<std::size_t>(index)];
        // Age as a share of the lifetime: with time 2, a section 0.5 s old gets 0.25, a quarter of
        // the way from startColor to endColor. The newest is pinned to 0.
        const float u = i == 0 ? 0.0f : engine::Mathf::Clamp01((now - s.time) / time);
        tempVector3 = s.upDir * width * 0.5f;
        const std::size_t v = static_cast<std::size_t>(i) * 2;
        verts[v] = Vector3(localSpaceTransform * engine::Vector4(s.point - tempVector3, 1.0f));
        verts[v + 1] = Vector3(localSpaceTransform * engine::Vector4(s.point + tempVector3, 1.0f));
        uvs[v] = engine::Vector2(u, 0.0f);
        uvs[v + 1] = engine::Vector2(u, 1.0f);
        tempColor = engine::Color::Lerp(startColor, endColor, u);
        cols[v] = cols[v + 1] = tempColor;
        previousSection = index;
        index = Before(index);
    }
    std::vector<int> tris;
    tris.reserve(static_cast<std::size_t>(len - 1) * 6);
    for (int j = 0; j < len - 1; ++j) {
        const int a = 2 * j;
        // Joins the vertex pairs of two neighbouring sections: j = 1 gives triangles 2, 3, 4 and
        // 4, 3, 5.
        tris.insert(tris.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
    mesh->Clear();
    mesh->SetVertices(std::move(verts));
    mesh->SetColors(std::move(cols));
    mesh->SetUVs(std::move(uvs));
    mesh->SetTriangles(std::move(tris));
}
