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
constexpr std::uint8_t kAllFeatures = 0x3F;

struct EdgeRecord {
    int lo, hi;  // welded vertex ids, lo < hi
    int triangle;
    int slot;
    bool forward;  // the triangle walks the edge lo -> hi
};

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

class Contacts final : public btTriangleCallback {
public:
    Contacts(const btTransform& boxWorld, const btTransform& meshToBox, const btVector3& half, btScalar threshold,
             const std::vector<std::uint8_t>* features, btManifoldResult& out, bool swapped)
        : boxWorld_(boxWorld), meshToBox_(meshToBox), h_(half), thr_(threshold), features_(features), out_(out),
          swapped_(swapped) {}

    void processTriangle(btVector3* triangle, int part, int index) override {
        const btVector3 p[3] = {meshToBox_(triangle[0]), meshToBox_(triangle[1]), meshToBox_(triangle[2])};
        // Apart along one of the box's axes?
        for (int k = 0; k < 3; ++k) {
            const btScalar lo = std::min({p[0][k], p[1][k], p[2][k]});
            const btScalar hi = std::max({p[0][k], p[1][k], p[2][k]});
            if (lo > h_[k] + thr_ || hi < -h_[k] - thr_) return;
        }
        btVector3 face = (p[1] - p[0]).cross(p[2] - p[0]);
        const btScalar area2 = face.length2();
        if (!(area2 > 1e-20f)) return;
        face /= std::sqrt(area2);
        // Faces push towards the side the box's centre is on.
        btVector3 n = face;
        btScalar centre = -n.dot(p[0]);
        if (centre < 0.0f) {
            n = -n;
            centre = -centre;
        }
        if (centre - h_.dot(n.absolute()) > thr_) return;
        part_ = part;
        index_ = index;

        btScalar edgeLength[3];
        for (int e = 0; e < 3; ++e) edgeLength[e] = (p[(e + 1) % 3] - p[e]).length();
        for (int c = 0; c < 8; ++c) {
            const btVector3 corner((c & 1) ? h_.x() : -h_.x(), (c & 2) ? h_.y() : -h_.y(), (c & 4) ? h_.z() : -h_.z());
            const btScalar depth = n.dot(corner) + centre;
            if (depth >= thr_) continue;
            const btVector3 onFace = corner - n * depth;
            bool inside = true;
            for (int e = 0; e < 3 && inside; ++e)
                inside = (p[(e + 1) % 3] - p[e]).cross(onFace - p[e]).dot(face) >= -1e-4f * edgeLength[e];
            if (inside) Add(n, onFace, depth);
        }

        std::uint8_t f = kAllFeatures;
        if (features_) f = index >= 0 && index < static_cast<int>(features_->size()) ? (*features_)[index] : kAllFeatures;
        for (int v = 0; v < 3; ++v)
            if (f & (8 << v)) FeaturePoint(p[v]);
        for (int e = 0; e < 3; ++e)
            if (f & (1 << e)) FeatureEdge(p[e], p[(e + 1) % 3]);
    }

private:
    // A mesh point inside the box (or within the threshold of it) pushes the box out through the
    // nearest face.
    void FeaturePoint(const btVector3& m) {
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
        btScalar t0 = 0.0f, t1 = 1.0f;
        for (int k = 0; k < 3; ++k) {
            const btScalar limit = h_[k] + thr_;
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

    // normal: from the mesh towards the box; point: on the mesh; both in the box's axes.
    void Add(const btVector3& normal, const btVector3& point, btScalar depth) {
        if (depth > thr_) return;
        const btVector3 n = boxWorld_.getBasis() * normal;
        const btVector3 onMesh = boxWorld_ * point;
        // The identifiers follow the pair's order, the point and normal the manifold's (box first).
        if (swapped_) out_.setShapeIdentifiersA(part_, index_);
        else out_.setShapeIdentifiersB(part_, index_);
        out_.addContactPoint(n, onMesh, depth);
    }

    const btTransform& boxWorld_;
    const btTransform& meshToBox_;
    const btVector3 h_;
    const btScalar thr_;
    const std::vector<std::uint8_t>* features_;
    btManifoldResult& out_;
    const bool swapped_;
    int part_ = 0;
    int index_ = 0;
};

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
        if (!manifold_) manifold_ = m_dispatcher->getNewManifold(boxSide->getCollisionObject(), meshSide->getCollisionObject());
        out->setPersistentManifold(manifold_);

        const auto* box = static_cast<const btBoxShape*>(boxSide->getCollisionShape());
        const auto* mesh = static_cast<const btConcaveShape*>(meshSide->getCollisionShape());
        const btTransform& boxWorld = boxSide->getWorldTransform();
        const btTransform meshToBox = boxWorld.inverseTimes(meshSide->getWorldTransform());
        const btTransform boxToMesh = meshToBox.inverse();
        const btVector3 half = box->getHalfExtentsWithMargin();
        const btScalar threshold = manifold_->getContactBreakingThreshold();
        const btVector3 reach = boxToMesh.getBasis().absolute() * (half + btVector3(threshold, threshold, threshold));
        const auto* features = static_cast<const std::vector<std::uint8_t>*>(mesh->getUserPointer());

        Contacts contacts(boxWorld, meshToBox, half, threshold, features, *out, swapped_);
        const btVector3 lo = boxToMesh.getOrigin() - reach, hi = boxToMesh.getOrigin() + reach;
        if (meshquery::Supports(*mesh)) {
            for (const meshquery::Triangle* t : meshquery::Overlapping(*static_cast<const btBvhTriangleMeshShape*>(mesh), lo, hi)) {
                btVector3 corners[3] = {t->corner[0], t->corner[1], t->corner[2]};
                contacts.processTriangle(corners, t->part, t->index);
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
        if (c[0] < 0 || c[0] >= n || c[1] < 0 || c[1] >= n || c[2] < 0 || c[2] >= n) {
            flags[t] = kAllFeatures;
            continue;
        }
        Vector3 normal = glm::cross(vertices[c[1]] - vertices[c[0]], vertices[c[2]] - vertices[c[0]]);
        const float length = glm::length(normal);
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
            feature = (x.forward != y.forward ? facing : -facing) < kFlatCos;
        }
        if (feature)
            for (size_t k = i; k < j; ++k) {
                flags[static_cast<size_t>(edges[k].triangle)] |= static_cast<std::uint8_t>(1 << edges[k].slot);
                featureVertex[static_cast<size_t>(edges[k].lo)] = featureVertex[static_cast<size_t>(edges[k].hi)] = true;
            }
        i = j;
    }
    for (size_t t = 0; t < count; ++t) {
        if (flags[t] == kAllFeatures) continue;
        for (int v = 0; v < 3; ++v)
            if (featureVertex[static_cast<size_t>(weld[triangles[3 * t + v]])]) flags[t] |= static_cast<std::uint8_t>(8 << v);
    }
    return flags;
}

void RegisterBoxMeshCollision(btCollisionDispatcher& dispatcher) {
    static BoxMeshAlgorithm::CreateFunc straight;
    static BoxMeshAlgorithm::CreateFunc swapped;
    swapped.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE, &straight);
    dispatcher.registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &swapped);
}

}  // namespace engine
