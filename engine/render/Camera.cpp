/*
 * Turns a camera's fields and its object's pose into a pixel viewport, matrices, a view volume and
 * point conversions, worked out afresh on each call so that a changed field takes effect at once.
 * The pixel rect gives the aspect ratio, which shapes both the projection and the viewport
 * conversions. The view volume comes from projection times view, and the visibility test checks
 * world boxes against it. Screen conversions go through viewport space. Cameras join a shared
 * render list on attach and leave it on removal, and the static lookups walk that list.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/object/GameObject.h"
#include "engine/render/RenderRegistry.h"
#include "engine/runtime/Application.h"

namespace engine {

// The half size projected on the normal is how far the box reaches towards the inside, so the sum
// is the signed distance of its innermost corner. With normal (1,0,0), w 0, centre x -2 and half
// size 1 it is -1: outside. A box beyond a corner of the volume can still pass, which costs a
// needless draw but never loses a visible object.
bool Frustum::Intersects(const Bounds& b) const {
    for (const Vector4& p : planes) {
        Vector3 n(p);
        float reach = std::abs(n.x) * b.extents.x + std::abs(n.y) * b.extents.y + std::abs(n.z) * b.extents.z;
        if (glm::dot(n, b.center) + p.w + reach < 0.0f) return false;
    }
    return true;
}

Rect Camera::pixelRect() const {
    const float sw = static_cast<float>(Screen::width());
    const float sh = static_cast<float>(Screen::height());
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    // Edges are clamped, not the width, so a rect partly off screen loses only that part: x -0.25
    // with width 0.5 leaves 0 to 0.25.
    float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return {x0 * sw, y0 * sh, std::max(0.0f, x1 - x0) * sw, std::max(0.0f, y1 - y0) * sh};
}

float Camera::aspect() const {
    Rect px = pixelRect();
    // An empty viewport counts as square, which keeps zero or infinity out of the projection.
    return px.height > 0.0f && px.width > 0.0f ? px.width / px.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    Matrix4x4 camToWorld = glm::translate(Matrix4x4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(camToWorld);
}

Matrix4x4 Camera::projectionMatrix() const { return projectionMatrix(farClipPlane); }

Matrix4x4 Camera::projectionMatrix(float farPlane) const {
    const float a = aspect();
    const float n = std::max(nearClipPlane, 1e-5f);
    // Keeps far beyond near, since equal planes would divide by zero in the depth terms: near 0.3
    // with far 0.1 gives far 0.3003.
    const float f = std::max(farPlane, n * 1.001f);
    Matrix4x4 p = orthographic
                      ? glm::ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize, n, f)
                      : glm::perspective(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), a, n, f);
    // GL looks down -z; our camera looks down +z.
    return p * glm::scale(Matrix4x4(1.0f), Vector3(1.0f, 1.0f, -1.0f));
}

Frustum Camera::GetFrustum(float farPlane) const {
    const Matrix4x4 m = projectionMatrix(farPlane > 0.0f ? farPlane : farClipPlane) * worldToCameraMatrix();
    // GLM matrices are indexed column first, so a row is gathered across the four columns.
    auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Frustum fr;
    // A point is inside when -w <= x <= w in clip space, and likewise for y and z. Each sum or
    // difference of rows is one of those tests as a world-space plane: left, right, bottom, top,
    // near, far.
    fr.planes[0] = row(3) + row(0);
    fr.planes[1] = row(3) - row(0);
    fr.planes[2] = row(3) + row(1);
    fr.planes[3] = row(3) - row(1);
    fr.planes[4] = row(3) + row(2);
    fr.planes[5] = row(3) - row(2);
    for (Vector4& p : fr.planes) {
        float len = glm::length(Vector3(p));
        if (len > 0.0f) p /= len;
    }
    return fr;
}

bool Camera::Sees(const Bounds& worldBounds, int layer) const {
    // Must come first: it also keeps the layer within the 32 entries indexed below.
    if (!DrawsLayer(layer)) return false;
    float cull = layerCullDistances[static_cast<std::size_t>(layer)];
    if (cull > 0.0f && layerCullSpherical) {
        // The nearest point of the box within the cull sphere around the lens.
        const Vector3 eye = transform().position();
        const Vector3 nearest = glm::clamp(eye, worldBounds.min(), worldBounds.max());
        if (glm::length(nearest - eye) > cull) return false;
        return GetFrustum(farClipPlane).Intersects(worldBounds);
    }
    // A layer distance can only pull the far plane in: with far at 1000, 200 gives 200 but 2000
    // stays 1000.
    float far = cull > 0.0f ? std::min(cull, farClipPlane) : farClipPlane;
    return GetFrustum(far).Intersects(worldBounds);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 c = Vector3(worldToCameraMatrix() * Vector4(world, 1.0f));
    const float a = aspect();
    float halfH, halfW;
    if (orthographic) {
        halfH = orthographicSize;
        halfW = orthographicSize * a;
    } else {
        // Points on the camera plane have no projection; keep them finite.
        float z = std::abs(c.z) < 1e-7f ? (c.z < 0.0f ? -1e-7f : 1e-7f) : c.z;
        halfH = std::tan(glm::radians(fieldOfView) * 0.5f) * z;
        halfW = halfH * a;
    }
    // Behind the camera a perspective half size is negative, so x and y come out mirrored; the
    // sign of the returned z tells the two cases apart.
    return {(c.x / halfW + 1.0f) * 0.5f, (c.y / halfH + 1.0f) * 0.5f, c.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    const float a = aspect();
    // In perspective the view widens with depth, so z must be the wanted distance; at z 0 every
    // viewport point collapses onto the camera's position.
    float halfH = orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f) * v.z;
    float halfW = halfH * a;
    Vector3 c((v.x * 2.0f - 1.0f) * halfW, (v.y * 2.0f - 1.0f) * halfH, v.z);
    const Transform& t = transform();
    return t.position() + Quat::Rotate(t.rotation(), c);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    Rect px = pixelRect();
    float w = px.width > 0.0f ? px.width : 1.0f, h = px.height > 0.0f ? px.height : 1.0f;
    return {(s.x - px.x) / w, (s.y - px.y) / h, s.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    Rect px = pixelRect();
    return {px.x + v.x * px.width, px.y + v.y * px.height, v.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    Ray r;
    r.origin = onNear;
    if (orthographic) {
        r.direction = transform().forward();
    } else {
        Vector3 d = onNear - transform().position();
        float len = glm::length(d);
        // A near plane at 0 puts the point on the camera itself and leaves no direction to
        // normalise, hence the fallback to forward.
        r.direction = len > 0.0f ? d / len : transform().forward();
    }
    return r;
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

bool Camera::isActiveAndEnabled() const { return enabled && !dying_ && gameObject().activeInHierarchy(); }

Camera* Camera::main() {
    for (Camera* c : detail::RenderList<Camera>())
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : detail::RenderList<Camera>())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // The stable sort keeps cameras of equal depth in list order, so overlapping ones don't swap.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

void Camera::OnAttach() { detail::RenderListAdd(this); }
void Camera::OnRemove() { detail::RenderListRemove(this); }

}  // namespace engine
