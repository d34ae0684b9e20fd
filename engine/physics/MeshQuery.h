#pragma once
// Internal to the physics module: box and ray queries on static triangle meshes, remembered
// between steps.
//
// Bullet walks a mesh's whole tree for every query, though a car asks about nearly the same place
// every step. Here the tree's leaves around a query are kept (a region), and the next queries that
// fall inside it test only those leaves, with the tests Bullet's walk makes. A leaf's box lies
// inside its parents' boxes, so a leaf passes the walk exactly when it passes its own test: the
// same triangles come out, in the same order, with the same corners, and so do the contacts and
// ray hits made from them.
#include <btBulletDynamicsCommon.h>

#include <cstddef>

namespace engine::meshquery {

/// A mesh triangle as Bullet hands it to a triangle callback: corners scaled into the shape's space.
struct Triangle {
    btVector3 corner[3];
    btVector3 bounds[2];  // the leaf's box, unquantized
    unsigned short lo[3], hi[3];
    int part = 0;
    int index = 0;
};

/// Whether the queries below can serve `shape` (a quantized tree walked the default way); other
/// shapes keep Bullet's own walk.
bool Supports(const btCollisionShape& shape);

/// The triangles of `mesh` that btBvhTriangleMeshShape::processAllTriangles reports for the box
/// [aabbMin, aabbMax] (shape space), in its order. The span stays valid until the next query.
struct Span {
    const Triangle* const* begin_ = nullptr;
    const Triangle* const* end_ = nullptr;
    const Triangle* const* begin() const { return begin_; }
    const Triangle* const* end() const { return end_; }
};
Span Overlapping(const btBvhTriangleMeshShape& mesh, const btVector3& aabbMin, const btVector3& aabbMax);

/// What btCollisionWorld::rayTestSingle reports to `result` for the ray from `from` to `to` (world)
/// against `mesh` posed at `meshWorld` on `object`.
void RayTest(const btCollisionObject* object, const btBvhTriangleMeshShape& mesh, const btTransform& meshWorld,
             const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result);

/// Forgets every kept region.
void Clear();

/// How many regions were built since the last Clear (each is one walk of a tree).
int RegionsBuilt();

/// How many triangles the kept regions hold together.
size_t KeptTriangles();

}  // namespace engine::meshquery
