#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/object/Object.h"

namespace engine {

class Camera;
class GameObject;
class Material;
class Texture;

/// One thing a frame drew, as the player sees it: where on the screen, with what picture.
struct DrawnItem {
    /// The camera that drew it; empty for the screen layer (images and texts over every camera).
    Ref<Camera> camera;
    Ref<GameObject> object;
    int layer = 0;
    /// Pixels from the bottom-left of the screen: the projected bounds of a mesh or of a particle
    /// system's particles, the rect of an image.
    Rect screenRect;
    /// Meshes: the first material; images and texts: none.
    std::shared_ptr<Material> material;
    /// The picture drawn: a mesh material's main texture, an image's texture.
    std::shared_ptr<Texture> texture;
    /// The part of the texture drawn (u, v from the bottom-left): a mesh's uv bounds; for images 0..1, or
    /// the part left inside the frame it is clipped to.
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    /// Small meshes (up to 16 vertices, the HUD's quads): each vertex on the screen in pixels, with
    /// its texture coordinate, so a test can tell which way the picture is turned.
    std::vector<Vector2> screenVertices;
    std::vector<Vector2> vertexUvs;
    /// A screen text's string.
    std::string text;
    /// Particle systems: how many particles were drawn (their squares span `screenRect`).
    int particles = 0;
    bool screenLayer() const { return !camera; }
};

/// What each camera and the screen layer drew in the last frame. Recording costs a walk over every
/// drawn renderer, so it is off until someone (a test, a screenshot run) switches it on.
class DrawnQuery {
public:
    static void SetRecording(bool on);
    static bool recording();
    /// The items of the last frame drawn while recording, cameras in drawing order, then the screen layer.
    static const std::vector<DrawnItem>& Last();
    /// The items drawn by one camera.
    static std::vector<DrawnItem> By(const Camera* camera);
    /// The items whose object is `object` or lies below it.
    static std::vector<DrawnItem> Under(const GameObject* object);
    /// Called by the render step with the frame it drew.
    static void Record(const struct RenderFrame& frame);
    static void Reset();
};

}  // namespace engine
