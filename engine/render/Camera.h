#pragma once
#include <array>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/object/Component.h"
#include "engine/math/Bounds.h"

namespace engine {

/// A half line from `origin` along the unit vector `direction`.
struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

/// Six planes (normal pointing inside, distance) of a view volume.
struct Frustum {
    std::array<Vector4, 6> planes{};
    /// False only when the box lies wholly outside one plane.
    bool Intersects(const Bounds& b) const;
};

/// Looks along the object's forward axis and draws the layers in its culling mask into its viewport.
/// Screen points are pixels from the bottom-left of the screen; viewport points are 0..1 over the
/// camera's rect; the z of both is the distance in world units in front of the camera.
class Camera final : public Component {
public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// Cameras draw in ascending depth; later ones over earlier ones.
    float depth = 0.0f;
    /// Bit n set draws layer n.
    int cullingMask = -1;
    /// The viewport as fractions of the screen (x, y from the bottom-left, width, height).
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    bool orthographic = false;
    /// Half the viewport height in world units when orthographic.
    float orthographicSize = 5.0f;
    /// Per layer: above zero, objects of that layer are culled beyond this distance instead of the far plane.
    std::array<float, 32> layerCullDistances{};
    /// Layer cull distances measured from the camera's position instead of along its view axis.
    bool layerCullSpherical = false;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    /// With Skybox: the sky's colour straight up; the background colour is the horizon's.
    Color skyTopColor{0.19f, 0.30f, 0.47f, 0.0f};
    /// Lit surfaces fade to the background colour by 1 - exp(-density x distance); 0 is no fog.
    float fogDensity = 0.0f;
    bool enabled = true;

    /// The viewport in pixels (rect clamped to the screen).
    Rect pixelRect() const;
    float pixelWidth() const { return pixelRect().width; }
    float pixelHeight() const { return pixelRect().height; }
    /// Viewport width over height.
    float aspect() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    /// The ray from the near plane through the screen point.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    /// World to camera axes (x right, y up, z forward; the object's scale is ignored).
    Matrix4x4 worldToCameraMatrix() const;
    /// Camera axes to GL clip space; the only place z is flipped.
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 projectionMatrix(float farPlane) const;
    /// The view volume; `farPlane` replaces the far clip plane when given above zero.
    Frustum GetFrustum(float farPlane = 0.0f) const;
    /// True when the camera draws this layer at all.
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask & (1 << layer)) != 0; }
    /// True when a world box on `layer` is inside the camera's view (mask, frustum, layer cull distance).
    bool Sees(const Bounds& worldBounds, int layer) const;

    /// On an active object and enabled.
    bool isActiveAndEnabled() const;

    /// The first enabled camera on an active object tagged "MainCamera", or nullptr.
    static Camera* main();
    /// The enabled cameras on active objects, in drawing order (depth, then creation).
    static std::vector<Camera*> allCameras();

protected:
    void OnAttach() override;
    void OnRemove() override;
};

}  // namespace engine
