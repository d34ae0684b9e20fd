#include "engine/physics/MeshQuery.h"

#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine::meshquery {

namespace {

// A region reaches this far (metres) past the query that made it, so a car stays inside it for a
// few steps at full speed.
constexpr btScalar kMargin = 6.0f;
// Queries longer than this along an axis (metres) walk the tree: a long ray would make a region
// with more leaves than the walk visits.
constexpr btScalar kLargestQuery = 24.0f;
constexpr size_t kMeshes = 16;
constexpr size_t kRegionsPerMesh = 32;
// Triangles a kept region may hold: around a query on a denser mesh the tree is walked each time.
constexpr size_t kMostKept = 256;

// The tree's own fields, reached through a class derived from it.
struct Tree : btQuantizedBvh {
    static const QuantizedNodeArray& Nodes(const btQuantizedBvh& t) { return t.*(&Tree::m_quantizedContiguousNodes); }
    static int NodeCount(const btQuantizedBvh& t) { return t.*(&Tree::m_curNodeIndex); }
    static bool Quantized(const btQuantizedBvh& t) { return t.*(&Tree::m_useQuantization); }
    static bool Stackless(const btQuantizedBvh& t) { return t.*(&Tree::m_traversalMode) == TRAVERSAL_STACKLESS; }
    static const btVector3& Quantization(const btQuantizedBvh& t) { return t.*(&Tree::m_bvhQuantization); }
};

struct Region {
    unsigned short lo[3], hi[3];
    std::vector<Triangle> triangles;
    std::uint64_t used = 0;
};

// A shape is known by a serial number kept in its second user index: a new shape starts at -1, so
// a shape made where a dead one was is never taken for it.
struct Mesh {
    int serial = 0;
    const btQuantizedBvh* tree = nullptr;
    btScalar scaling[3] = {0, 0, 0};
    std::vector<Region> regions;
    // The region that last served a query starting in a coarse cell, plus one: cars come back to
    // theirs every step.
    std::uint8_t hint[256] = {};
    int margin[3] = {0, 0, 0};  // kMargin in the tree's units
    std::uint64_t used = 0;
};

struct Store {
    std::vector<Mesh> meshes;
    std::vector<const Triangle*> hits;
    std::uint64_t clock = 0;
    int nextSerial = 1;  // never reset: live shapes keep theirs across a Clear
    int built = 0;
};

Store& TheStore() {
    static Store store;
    return store;
}

// The triangles of a query nothing keeps; valid until the next query.
Region& Scratch() {
    static Region scratch;
    return scratch;
}

const btQuantizedBvh* TreeOf(const btCollisionShape& shape) {
    if (shape.getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return nullptr;
    const btQuantizedBvh* tree = const_cast<btBvhTriangleMeshShape&>(static_cast<const btBvhTriangleMeshShape&>(shape)).getOptimizedBvh();
    if (!tree || !Tree::Quantized(*tree) || !Tree::Stackless(*tree)) return nullptr;
    return tree;
}

bool Inside(const Region& r, const unsigned short* lo, const unsigned short* hi) {
    return r.lo[0] <= lo[0] && r.lo[1] <= lo[1] && r.lo[2] <= lo[2] && r.hi[0] >= hi[0] && r.hi[1] >= hi[1] &&
           r.hi[2] >= hi[2];
}

bool Small(const btQuantizedBvh& tree, const unsigned short* lo, const unsigned short* hi) {
    const btVector3& q = Tree::Quantization(tree);
    for (int k = 0; k < 3; ++k)
        if (static_cast<btScalar>(hi[k] - lo[k]) > kLargestQuery * q[k]) return false;
    return true;
}

Mesh& MeshFor(const btBvhTriangleMeshShape& shape, const btQuantizedBvh* tree) {
    Store& s = TheStore();
    int serial = shape.getUserIndex2();
    if (serial <= 0) {
        serial = s.nextSerial++;
        const_cast<btBvhTriangleMeshShape&>(shape).setUserIndex2(serial);
    }
    const btVector3& scaling = shape.getMeshInterface()->getScaling();
    Mesh* mesh = nullptr;
    for (Mesh& m : s.meshes)
        if (m.serial == serial) mesh = &m;
    if (!mesh) {
        if (s.meshes.size() < kMeshes) mesh = &s.meshes.emplace_back();
        else mesh = &*std::min_element(s.meshes.begin(), s.meshes.end(),
                                       [](const Mesh& a, const Mesh& b) { return a.used < b.used; });
        mesh->serial = serial;
        mesh->tree = nullptr;
    }
    // Rescaling a shape rebuilds its tree in place.
    if (mesh->tree != tree || mesh->scaling[0] != scaling.x() || mesh->scaling[1] != scaling.y() ||
        mesh->scaling[2] != scaling.z()) {
        mesh->regions.clear();
        std::fill(std::begin(mesh->hint), std::end(mesh->hint), 0);
        mesh->tree = tree;
        const btVector3& q = Tree::Quantization(*tree);
        for (int k = 0; k < 3; ++k) mesh->margin[k] = static_cast<int>(std::min(btScalar(0xFFFF), kMargin * q[k])) + 1;
        for (int k = 0; k < 3; ++k) mesh->scaling[k] = scaling[k];
    }
    mesh->used = ++s.clock;
    return *mesh;
}

// The corners as the tree's own node callback reads them.
void Fetch(const btStridingMeshInterface& data, Triangle& t) {
    const unsigned char* vertexBase;
    int vertexCount, vertexStride, indexStride, faceCount;
    PHY_ScalarType vertexType, indexType;
    const unsigned char* indexBase;
    data.getLockedReadOnlyVertexIndexBase(&vertexBase, vertexCount, vertexType, vertexStride, &indexBase, indexStride,
                                          faceCount, indexType, t.part);
    const unsigned char* face = indexBase + t.index * indexStride;
    const btVector3& s = data.getScaling();
    for (int j = 0; j < 3; ++j) {
        int i;
        if (indexType == PHY_SHORT) i = reinterpret_cast<const unsigned short*>(face)[j];
        else if (indexType == PHY_INTEGER) i = static_cast<int>(reinterpret_cast<const unsigned int*>(face)[j]);
        else i = face[j];
        if (vertexType == PHY_FLOAT) {
            const float* v = reinterpret_cast<const float*>(vertexBase + i * vertexStride);
            t.corner[j] = btVector3(v[0] * s.getX(), v[1] * s.getY(), v[2] * s.getZ());
        } else {
            const double* v = reinterpret_cast<const double*>(vertexBase + i * vertexStride);
            t.corner[j] = btVector3(btScalar(v[0]) * s.getX(), btScalar(v[1]) * s.getY(), btScalar(v[2]) * s.getZ());
        }
    }
    data.unLockReadOnlyVertexBase(t.part);
}

void Build(const btQuantizedBvh& tree, const btStridingMeshInterface& data, Region& r) {
    r.triangles.clear();
    const auto& nodes = Tree::Nodes(tree);
    const int count = Tree::NodeCount(tree);
    for (int i = 0; i < count;) {
        const btQuantizedBvhNode& n = nodes[i];
        const bool overlap = testQuantizedAabbAgainstQuantizedAabb(r.lo, r.hi, n.m_quantizedAabbMin, n.m_quantizedAabbMax);
        if (!n.isLeafNode()) {
            i += overlap ? 1 : n.getEscapeIndex();
            continue;
        }
        ++i;
        if (!overlap) continue;
        Triangle& t = r.triangles.emplace_back();
        for (int k = 0; k < 3; ++k) {
            t.lo[k] = n.m_quantizedAabbMin[k];
            t.hi[k] = n.m_quantizedAabbMax[k];
        }
        t.bounds[0] = tree.unQuantize(n.m_quantizedAabbMin);
        t.bounds[1] = tree.unQuantize(n.m_quantizedAabbMax);
        t.part = n.getPartId();
        t.index = n.getTriangleIndex();
        Fetch(data, t);
    }
    ++TheStore().built;
}

// A kept region holding the quantized query box, or a new one around it.
const Region& RegionFor(const btBvhTriangleMeshShape& shape, const btQuantizedBvh& tree, const unsigned short* lo,
                        const unsigned short* hi) {
    Mesh& mesh = MeshFor(shape, &tree);
    const std::uint64_t now = TheStore().clock;
    const int* margin = mesh.margin;
    const unsigned cell = (static_cast<unsigned>(lo[0] / margin[0]) * 73856093u) ^
                          (static_cast<unsigned>(lo[1] / margin[1]) * 19349663u) ^
                          (static_cast<unsigned>(lo[2] / margin[2]) * 83492791u);
    std::uint8_t& hint = mesh.hint[cell & 255u];
    if (hint > 0 && hint <= mesh.regions.size() && Inside(mesh.regions[hint - 1u], lo, hi)) {
        mesh.regions[hint - 1u].used = now;
        return mesh.regions[hint - 1u];
    }
    for (size_t i = 0; i < mesh.regions.size(); ++i)
        if (Inside(mesh.regions[i], lo, hi)) {
            mesh.regions[i].used = now;
            hint = static_cast<std::uint8_t>(i + 1);
            return mesh.regions[i];
        }
    // The newest region the query overlaps is most likely the one it is leaving: the new one
    // reaches further the way it went.
    const Region* left = nullptr;
    for (const Region& r : mesh.regions)
        if (testQuantizedAabbAgainstQuantizedAabb(r.lo, r.hi, lo, hi) && (!left || r.used > left->used)) left = &r;
    int below[3], above[3];
    for (int k = 0; k < 3; ++k) {
        below[k] = above[k] = margin[k];
        if (!left) continue;
        const int moved = (lo[k] + hi[k]) - (left->lo[k] + left->hi[k]);  // twice the centres' distance
        if (moved > margin[k]) above[k] = 2 * margin[k], below[k] = margin[k] / 2;
        else if (moved < -margin[k]) below[k] = 2 * margin[k], above[k] = margin[k] / 2;
    }
    Region* r = nullptr;
    if (mesh.regions.size() < kRegionsPerMesh) r = &mesh.regions.emplace_back();
    else r = &*std::min_element(mesh.regions.begin(), mesh.regions.end(),
                                [](const Region& a, const Region& b) { return a.used < b.used; });
    hint = static_cast<std::uint8_t>(r - mesh.regions.data() + 1);
    for (int k = 0; k < 3; ++k) {
        r->lo[k] = static_cast<unsigned short>(std::max(0, lo[k] - below[k]));
        r->hi[k] = static_cast<unsigned short>(std::min(0xFFFF, hi[k] + above[k]));
    }
    r->used = now;
    Build(tree, *shape.getMeshInterface(), *r);
    if (r->triangles.size() <= kMostKept) return *r;
    // Too dense to keep: the slot holds nothing (no box is inside it) and this query is answered
    // on its own.
    r->triangles = {};
    std::fill(std::begin(r->lo), std::end(r->lo), 0xFFFF);
    std::fill(std::begin(r->hi), std::end(r->hi), 0);
    hint = 0;
    Region& alone = Scratch();
    std::copy(lo, lo + 3, alone.lo);
    std::copy(hi, hi + 3, alone.hi);
    Build(tree, *shape.getMeshInterface(), alone);
    return alone;
}

// Hands the hits on as the world's ray test does for a triangle mesh.
class Bridge final : public btTriangleRaycastCallback {
public:
    Bridge(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result,
           const btCollisionObject* object, const btTransform& meshWorld)
        : btTriangleRaycastCallback(from, to, result.m_flags), result_(result), object_(object), meshWorld_(meshWorld) {}

    btScalar reportHit(const btVector3& normalLocal, btScalar fraction, int part, int index) override {
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = part;
        info.m_triangleIndex = index;
        const btVector3 normal = meshWorld_.getBasis() * normalLocal;
        btCollisionWorld::LocalRayResult r(object_, &info, normal, fraction);
        return result_.addSingleResult(r, true);
    }

private:
    btCollisionWorld::RayResultCallback& result_;
    const btCollisionObject* object_;
    const btTransform& meshWorld_;
};

}  // namespace

bool Supports(const btCollisionShape& shape) { return TreeOf(shape) != nullptr; }

Span Overlapping(const btBvhTriangleMeshShape& mesh, const btVector3& aabbMin, const btVector3& aabbMax) {
    Store& s = TheStore();
    s.hits.clear();
    const btQuantizedBvh* tree = TreeOf(mesh);
    if (!tree) return {};
    unsigned short lo[3], hi[3];
    tree->quantizeWithClamp(lo, aabbMin, 0);
    tree->quantizeWithClamp(hi, aabbMax, 1);
    if (!Small(*tree, lo, hi)) {
        // Too big to keep: one pass over the tree as Bullet makes it.
        Region& alone = Scratch();
        std::copy(lo, lo + 3, alone.lo);
        std::copy(hi, hi + 3, alone.hi);
        Build(*tree, *mesh.getMeshInterface(), alone);
        for (const Triangle& t : alone.triangles) s.hits.push_back(&t);
    } else {
        const Region& r = RegionFor(mesh, *tree, lo, hi);
        for (const Triangle& t : r.triangles)
            if (testQuantizedAabbAgainstQuantizedAabb(lo, hi, t.lo, t.hi)) s.hits.push_back(&t);
    }
    return {s.hits.data(), s.hits.data() + s.hits.size()};
}

void RayTest(const btCollisionObject* object, const btBvhTriangleMeshShape& mesh, const btTransform& meshWorld,
             const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result) {
    const btQuantizedBvh* tree = TreeOf(mesh);
    const btTransform toMesh = meshWorld.inverse();
    const btVector3 a = toMesh * from;
    const btVector3 b = toMesh * to;
    btVector3 direction = b - a;
    if (tree && direction.length2() >= SIMD_EPSILON * SIMD_EPSILON) {
        unsigned short lo[3], hi[3];
        btVector3 boxMin = a, boxMax = a;
        boxMin.setMin(b);
        boxMax.setMax(b);
        tree->quantizeWithClamp(lo, boxMin, 0);
        tree->quantizeWithClamp(hi, boxMax, 1);
        if (Small(*tree, lo, hi)) {
            // The tree's ray walk: each leaf's box against the ray's box, then against the ray.
            direction.normalize();
            const btScalar lambdaMax = direction.dot(b - a);
            btVector3 inverse;
            for (int k = 0; k < 3; ++k)
                inverse[k] = direction[k] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[k];
            const unsigned sign[3] = {inverse[0] < 0.0, inverse[1] < 0.0, inverse[2] < 0.0};
            Bridge bridge(a, b, result, object, meshWorld);
            bridge.m_hitFraction = result.m_closestHitFraction;
            const Region& r = RegionFor(mesh, *tree, lo, hi);
            for (const Triangle& t : r.triangles) {
                if (!testQuantizedAabbAgainstQuantizedAabb(lo, hi, t.lo, t.hi)) continue;
                btScalar param = 1.0f;
                if (!btRayAabb2(a, inverse, sign, t.bounds, param, 0.0f, lambdaMax)) continue;
                btVector3 corners[3] = {t.corner[0], t.corner[1], t.corner[2]};
                bridge.processTriangle(corners, t.part, t.index);
            }
            return;
        }
    }
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
                                    const_cast<btCollisionObject*>(object), &mesh, meshWorld, result);
}

void Clear() {
    Store& s = TheStore();
    s.meshes.clear();
    s.hits.clear();
    s.built = 0;
}

int RegionsBuilt() { return TheStore().built; }

size_t KeptTriangles() {
    size_t count = 0;
    for (const Mesh& m : TheStore().meshes)
        for (const Region& r : m.regions) count += r.triangles.size();
    return count;
}

}  // namespace engine::meshquery
