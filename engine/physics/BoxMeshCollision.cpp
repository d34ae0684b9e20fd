/*
 * Makes the contacts between a box and a triangle mesh for Bullet, taking over that pair of shapes
 * in the dispatcher. Ahead of time, a mesh is searched for edges and corners that stand out,
 * giving one byte of flags per triangle, which a collision reads through the shape's user pointer.
 * In a collision the triangles near the box are moved into the box's axes, where contacts come
 * from box corners on a face and from flagged mesh corners and edges. Edges inside a flat surface
 * are left out, so a sliding box does not catch on them.
 */
#include "engine/physics/BoxMeshCollision.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "engine/physics/MeshQuery.h"

namespace engine {

namespace {

constexpr float kWeld = 1e-4f;
constexpr float kFlatCos = 0.99985f;  // cos 1 degree
// Bits 0 to 2 flag the edges, bits 3 to 5 the corners; edge e runs from corner e to corner (e + 1)
// % 3.
constexpr std::uint8_t kAllFeatures = 0x3F;

struct EdgeRecord {
    int lo, hi;  // welded vertex ids, lo < hi
    int triangle;
    int slot;
    bool forward;  // the triangle walks the edge lo -> hi
};

// Returns one id per vertex, shared by vertices that round to the same grid cell, so triangles
// with their own copies of a corner still count as neighbours. An x of 1.00002 gives cell 10000,
// as 1.0 does. Ids stay below the vertex count.
std::vector<int> WeldVertices(const std::vector<Vector3>& vertices) {
    struct KeyHash {
        size_t operator()(const std::array<long long, 3>& k) const {
            return static_cast<size_t>(k[0] * 73856093LL ^ k[1] * 19349663LL ^ k[2] * 83492791LL);
        }
    };
    std::unordered_map<std::array<long long, 3>, int, KeyHash> ids;
    std::vector<int> weld(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vector3& v = vertices[i];
        std::array<long long, 3> key{std::llround(v.x / kWeld), std::llround(v.y / kWeld), std::llround(v.z / kWeld)};
        weld[i] = ids.emplace(key, static_cast<int>(ids.size())).first->second;
    }
    return weld;
}

// ---- the contacts of one box with the triangles under it ----

// Four lanes of the same single-precision operations the scalar code makes, one lane each: the
// results are the scalar ones bit for bit.
typedef float Lanes __attribute__((vector_size(16)));

typedef int LaneMask __attribute__((vector_size(16)));

inline Lanes Splat(btScalar f) { return Lanes{f, f, f, f}; }

// Whether all four lanes of a comparison hold.
inline bool AllInside(LaneMask m) {
#if defined(__SSE__)
    return __builtin_ia32_movmskps(reinterpret_cast<Lanes>(m)) == 0xF;
#else
    return m[0] && m[1] && m[2] && m[3];
#endif
}

// Turns triangles into contacts for one box and mesh pair. It works in the box's axes with the
// centre at the origin, and holds references to the box transform and the result, which must
// outlive it.
class Contacts final : public btTriangleCallback {
public:
    Contacts(const btTransform& boxWorld, const btTransform& meshToBox, const btVector3& half, btScalar threshold,
             const std::vector<std::uint8_t>* features, btManifoldResult& out, bool swapped)
        : boxWorld_(boxWorld), h_(half), thr_(threshold), limit_(half + btVector3(threshold, threshold, threshold)),
          features_(features), out_(out), swapped_(swapped) {
        // Rows of the basis laid out as columns: lane i of x * column 0 + y * column 1 + z * column 2
        // is row i's dot product with (x, y, z), summed in the dot product's order.
        const btMatrix3x3& b = meshToBox.getBasis();
        for (int k = 0; k < 3; ++k) column_[k] = Lanes{b[0][k], b[1][k], b[2][k], 0.0f};
        const btVector3& o = meshToBox.getOrigin();
        origin_ = Lanes{o.x(), o.y(), o.z(), 0.0f};
    }

    void processTriangle(btVector3* triangle, int part, int index) override { Test(triangle, part, index); }

    void Test(const btVector3* triangle, int part, int index) {
        const btVector3 p[3] = {ToBox(triangle[0]), ToBox(triangle[1]), ToBox(triangle[2])};
        // Apart along one of the box's axes?
        for (int k = 0; k < 3; ++k) {
            const btScalar lo = std::min({p[0][k], p[1][k], p[2][k]});
            const btScalar hi = std::max({p[0][k], p[1][k], p[2][k]});
            if (lo > limit_[k] || hi < -limit_[k]) return;
        }
        const btVector3 edge[3] = {p[1] - p[0], p[2] - p[1], p[0] - p[2]};
        btVector3 face = edge[0].cross(p[2] - p[0]);
        const btScalar area2 = face.length2();
        // Skips triangles without area, which have no normal; written this way round it also drops
        // NaN.
        if (!(area2 > 1e-20f)) return;
        face /= std::sqrt(area2);
        // Faces push towards the side the box's centre is on.
        btVector3 n = face;
        // The box's centre is the origin, so this is its height over the triangle's plane. A floor
        // 0.4 below the centre gives 0.4.
        btScalar centre = -n.dot(p[0]);
        if (centre < 0.0f) {
            n = -n;
            centre = -centre;
        }
        // The dot product is how far the box reaches along the normal: at height 0.6 with half
        // size 0.5 a flat-lying box leaves a gap of 0.1.
        if (centre - h_.dot(n.absolute()) > thr_) return;
        part_ = part;
        index_ = index;
        haveNormal_ = false;

        // A corner's height over the face, term by term as the dot product with the corner sums
        // it: a sign flip of a product is exact.
        const btScalar ax = n.x() * h_.x(), ay = n.y() * h_.y(), az = n.z() * h_.z();
        const btScalar xy[4] = {-ax + -ay, ax + -ay, -ax + ay, ax + ay};
        // The three edge tests side by side; the fourth lane always passes.
        Lanes ex, ey, ez, px, py, pz, tolerance;
        bool edgesReady = false;
#pragma GCC unroll 8
        for (int c = 0; c < 8; ++c) {
            // Signed height of corner c, whose bits 0, 1 and 2 choose the positive x, y and z
            // sides. With the centre 0.4 over a floor and half size 0.5, the lower corners get
            // -0.1, sunk in, and the upper ones 0.9.
            const btScalar depth = (xy[c & 3] + ((c & 4) ? az : -az)) + centre;
            if (depth >= thr_) continue;
            if (!edgesReady) {
                ex = Lanes{edge[0].x(), edge[1].x(), edge[2].x(), 0.0f};
                ey = Lanes{edge[0].y(), edge[1].y(), edge[2].y(), 0.0f};
                ez = Lanes{edge[0].z(), edge[1].z(), edge[2].z(), 0.0f};
                px = Lanes{p[0].x(), p[1].x(), p[2].x(), 0.0f};
                py = Lanes{p[0].y(), p[1].y(), p[2].y(), 0.0f};
                pz = Lanes{p[0].z(), p[1].z(), p[2].z(), 0.0f};
                // The edge test gives edge length times distance, so scaling by the length allows
                // a corner the same 1e-4 outside any edge.
                tolerance = Lanes{-1e-4f * edge[0].length(), -1e-4f * edge[1].length(), -1e-4f * edge[2].length(), 0.0f};
                edgesReady = true;
            }
            const btVector3 corner((c & 1) ? h_.x() : -h_.x(), (c & 2) ? h_.y() : -h_.y(), (c & 4) ? h_.z() : -h_.z());
            const btVector3 onFace = corner - n * depth;
            // Per edge: edge x (onFace - start), dotted with the face's normal.
            const Lanes dx = Splat(onFace.x()) - px, dy = Splat(onFace.y()) - py, dz = Splat(onFace.z()) - pz;
            const Lanes cx = ey * dz - ez * dy, cy = ez * dx - ex * dz, cz = ex * dy - ey * dx;
            // Uses the unflipped normal, which fits the order of the corners; with n, points
            // inside the triangle would count as outside whenever n was flipped.
            const Lanes side = (cx * Splat(face.x()) + cy * Splat(face.y())) + cz * Splat(face.z());
            if (AllInside(side >= tolerance)) AddOnFace(n, onFace, depth);
        }

        std::uint8_t f = kAllFeatures;
        // The flags are looked up by triangle index alone, so they must be in the order of the
        // mesh's triangles; without an entry, all edges and corners are used.
        if (features_) f = index >= 0 && index < static_cast<int>(features_->size()) ? (*features_)[index] : kAllFeatures;
        for (int v = 0; v < 3; ++v)
            if (f & (8 << v)) FeaturePoint(p[v]);
        for (int e = 0; e < 3; ++e)
            if (f & (1 << e)) FeatureEdge(p[e], p[(e + 1) % 3]);
    }

private:
    btVector3 ToBox(const btVector3& v) const {
        const Lanes r = ((Splat(v.x()) * column_[0] + Splat(v.y()) * column_[1]) + Splat(v.z()) * column_[2]) + origin_;
        return btVector3(r[0], r[1], r[2]);
    }

    // A mesh point inside the box (or within the threshold of it) pushes the box out through the
    // nearest face.
    void FeaturePoint(const btVector3& m) {
        // Depth behind the nearer face on each axis, negative outside. For half size 0.5 and the
        // point (0.1, -0.45, 0) it is (0.4, 0.05, 0.5), so y is nearest: the box is pushed along
        // +y with depth -0.05.
        const btVector3 pen(h_.x() - std::abs(m.x()), h_.y() - std::abs(m.y()), h_.z() - std::abs(m.z()));
        if (pen.x() < -thr_ || pen.y() < -thr_ || pen.z() < -thr_) return;
        const int k = pen.minAxis();
        btVector3 outward(0.0f, 0.0f, 0.0f);
        outward[k] = m[k] >= 0.0f ? 1.0f : -1.0f;
        Add(-outward, m, -pen[k]);
    }

    // The middle of the part of an edge that lies in the box.
    void FeatureEdge(const btVector3& a, const btVector3& b) {
        const btVector3 d = b - a;
        // Clips the edge against the grown box one axis at a time, keeping the stretch from t0 to
        // t1. For x running from -1 to 3 with a limit of 0.5 that is 0.125 to 0.375, and the
        // middle, 0.25, is at x 0.
        btScalar t0 = 0.0f, t1 = 1.0f;
        for (int k = 0; k < 3; ++k) {
            const btScalar limit = limit_[k];
            if (std::abs(d[k]) < 1e-9f) {
                if (std::abs(a[k]) > limit) return;
                continue;
            }
            btScalar ta = (-limit - a[k]) / d[k];
            btScalar tb = (limit - a[k]) / d[k];
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
            if (t0 > t1) return;
        }
        FeaturePoint(a + d * ((t0 + t1) * 0.5f));
    }

    // A corner on the face: every one of a triangle's shares the face's normal.
    void AddOnFace(const btVector3& normal, const btVector3& point, btScalar depth) {
        if (depth > thr_) return;
        if (!haveNormal_) {
            // Turned to world space once per triangle; Test clears the flag, so all calls in
            // between must pass the same normal.
            faceNormal_ = boxWorld_.getBasis() * normal;
            haveNormal_ = true;
        }
        Report(faceNormal_, boxWorld_ * point, depth);
    }

    // normal: from the mesh towards the box; point: on the mesh; both in the box's axes.
    void Add(const btVector3& normal, const btVector3& point, btScalar depth) {
        if (depth > thr_) return;
        Report(boxWorld_.getBasis() * normal, boxWorld_ * point, depth);
    }

    void Report(const btVector3& normal, const btVector3& onMesh, btScalar depth) {
        // The identifiers follow the pair's order, the point and normal the manifold's (box first).
        if (swapped_) out_.setShapeIdentifiersA(part_, index_);
        else out_.setShapeIdentifiersB(part_, index_);
        out_.addContactPoint(normal, onMesh, depth);
    }

    const btTransform& boxWorld_;
    Lanes column_[3];
    Lanes origin_;
    const btVector3 h_;
    const btScalar thr_;
    const btVector3 limit_;  // the box grown by the threshold
    const std::vector<std::uint8_t>* features_;
    btManifoldResult& out_;
    const bool swapped_;
    int part_ = 0;
    int index_ = 0;
    bool haveNormal_ = false;
    btVector3 faceNormal_;
};

// Bullet's algorithm object for one pair. It owns the manifold that keeps the pair's contacts from
// one step to the next; swapped_ means that the mesh comes first in the pair.
class BoxMeshAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    BoxMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                     const btCollisionObjectWrapper* body1, bool swapped)
        : btActivatingCollisionAlgorithm(ci, body0, body1), swapped_(swapped) {}

    ~BoxMeshAlgorithm() override {
        if (manifold_) m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo&, btManifoldResult* out) override {
        const btCollisionObjectWrapper* boxSide = swapped_ ? body1 : body0;
        const btCollisionObjectWrapper* meshSide = swapped_ ? body0 : body1;
        // Made on first use and box first whichever way the pair came, so Contacts can give its
        // normals one meaning, from the mesh to the box.
        if (!manifold_) manifold_ = m_dispatcher->getNewManifold(boxSide->getCollisionObject(), meshSide->getCollisionObject());
        out->setPersistentManifold(manifold_);

        const auto* box = static_cast<const btBoxShape*>(boxSide->getCollisionShape());
        const auto* mesh = static_cast<const btConcaveShape*>(meshSide->getCollisionShape());
        const btTransform& boxWorld = boxSide->getWorldTransform();
        const btTransform meshToBox = boxWorld.inverseTimes(meshSide->getWorldTransform());
        const btTransform boxToMesh = meshToBox.inverse();
        const btVector3 half = box->getHalfExtentsWithMargin();
        const btScalar threshold = manifold_->getContactBreakingThreshold();
        // Half size of the grown box's bounds in the mesh's axes. Turned by 45 degrees about z, a
        // half size of 0.5 with no threshold needs 0.707 on x and y.
        const btVector3 reach = boxToMesh.getBasis().absolute() * (half + btVector3(threshold, threshold, threshold));
        // The shape's user pointer must be null or point to a flags vector that is still alive;
        // the cast cannot check it.
        const auto* features = static_cast<const std::vector<std::uint8_t>*>(mesh->getUserPointer());

        Contacts contacts(boxWorld, meshToBox, half, threshold, features, *out, swapped_);
        const btVector3 lo = boxToMesh.getOrigin() - reach, hi = boxToMesh.getOrigin() + reach;
        if (meshquery::Supports(*mesh)) {
            for (const meshquery::Triangle* t : meshquery::Overlapping(*static_cast<const btBvhTriangleMeshShape*>(mesh), lo, hi)) {
                contacts.Test(t->corner, t->part, t->index);
            }
        } else {
            mesh->processAllTriangles(&contacts, lo, hi);
        }
        out->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;  // bodies sweep against the world themselves
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_) manifolds.push_back(manifold_);
    }

    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override {
            // The block comes from the dispatcher and goes back to it, so the object must not be
            // deleted directly.
            void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxMeshAlgorithm));
            return new (memory) BoxMeshAlgorithm(ci, body0, body1, m_swapped);
        }
    };

private:
    btPersistentManifold* manifold_ = nullptr;
    bool swapped_;
};

// The dispatcher's pool holds blocks the size of Bullet's largest algorithm.
static_assert(sizeof(BoxMeshAlgorithm) <= sizeof(btConvexConcaveCollisionAlgorithm));

}  // namespace

// Flags an edge when it is open, shared by more than two triangles, or bent by more than about 1
// degree, and a corner when such an edge ends there. A flat square on its own, cut into triangles
// 0 1 2 and 0 2 3, gives 0x3B and 0x3E: only the diagonal is left out.
std::vector<std::uint8_t> FindMeshFeatures(const std::vector<Vector3>& vertices, const std::vector<int>& triangles) {
    const size_t count = triangles.size() / 3;
    std::vector<std::uint8_t> flags(count, 0);
    const std::vector<int> weld = WeldVertices(vertices);
    const int n = static_cast<int>(vertices.size());
    std::vector<Vector3> normals(count, Vector3(0.0f));
    std::vector<EdgeRecord> edges;
    edges.reserve(count * 3);
    for (size_t t = 0; t < count; ++t) {
        const int* c = &triangles[3 * t];
        // Must come before any lookup by these indices. Such a triangle gets every flag and adds
        // no edges.
        if (c[0] < 0 || c[0] >= n || c[1] < 0 || c[1] >= n || c[2] < 0 || c[2] >= n) {
            flags[t] = kAllFeatures;
            continue;
        }
        Vector3 normal = glm::cross(vertices[c[1]] - vertices[c[0]], vertices[c[2]] - vertices[c[0]]);
        const float length = glm::length(normal);
        // A triangle without area keeps a zero normal, so its dot products are 0 and its edges
        // count as features.
        normals[t] = length > 0.0f ? normal / length : Vector3(0.0f);
        for (int e = 0; e < 3; ++e) {
            const int a = weld[c[e]], b = weld[c[(e + 1) % 3]];
            edges.push_back({std::min(a, b), std::max(a, b), static_cast<int>(t), e, a < b});
        }
    }
    std::sort(edges.begin(), edges.end(),
              [](const EdgeRecord& x, const EdgeRecord& y) { return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi; });
    std::vector<bool> featureVertex(vertices.size(), false);
    for (size_t i = 0; i < edges.size();) {
        size_t j = i;
        while (j < edges.size() && edges[j].lo == edges[i].lo && edges[j].hi == edges[i].hi) ++j;
        bool feature = j - i != 2;
        if (!feature) {
            const EdgeRecord& x = edges[i];
            const EdgeRecord& y = edges[i + 1];
            // Neighbours wound alike walk their shared edge in opposite directions.
            const float facing = glm::dot(normals[static_cast<size_t>(x.triangle)], normals[static_cast<size_t>(y.triangle)]);
            // Wound the other way, the neighbour's normal is reversed, so the sign is turned
            // before comparing. Level faces give 1 and pass as flat; a right angle, inward or
            // outward, gives 0 and is a feature.
            feature = (x.forward != y.forward ? facing : -facing) < kFlatCos;
        }
        if (feature)
            for (size_t k = i; k < j; ++k) {
                flags[static_cast<size_t>(edges[k].triangle)] |= static_cast<std::uint8_t>(1 << edges[k].slot);
                featureVertex[static_cast<size_t>(edges[k].lo)] = featureVertex[static_cast<size_t>(edges[k].hi)] = true;
            }
        i = j;
    }
    // A second pass, since a corner's flag may come from an edge of another triangle and needs all
    // edges done.
    for (size_t t = 0; t < count; ++t) {
        // Only triangles with bad indices have every flag by now, and theirs must not reach the
        // lookup below.
        if (flags[t] == kAllFeatures) continue;
        for (int v = 0; v < 3; ++v)
            if (featureVertex[static_cast<size_t>(weld[triangles[3 * t + v]])]) flags[t] |= static_cast<std::uint8_t>(8 << v);
    }
    return flags;
}

void RegisterBoxMeshCollision(btCollisionDispatcher& dispatcher) {
    // The dispatcher keeps the pointers without owning them, so these must outlive it; one
    // function serves each order of the pair.
    static BoxMeshAlgorithm::CreateFunc straight;
    static BoxMeshAlgorithm::CreateFunc swapped;
    swapped.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE, &straight);
    dispatcher.registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &swapped);
}

}  // namespace engine
