#pragma once
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/object/Component.h"
#include "engine/render/Texture.h"

namespace engine {

class Camera;

/// A textured rectangle in screen space, drawn on top of the cameras' pictures.
/// Its screen point is the object's position (x, y as fractions of the screen from the
/// bottom-left; a child of a screen widget sits relative to it); its z orders the screen layer,
/// higher in front. The pixel inset is placed around that point; a non-zero local scale adds
/// scale x screen size, centred on the point, so a zero scale leaves the pixel rect alone.
class ScreenImage final : public Component {
public:
    /// Nothing is drawn while empty.
    std::shared_ptr<Texture> texture;
    /// Drawn colour = texture x 2 x color, so 0.5 per channel leaves the texture as it is.
    Color color{0.5f, 0.5f, 0.5f, 0.5f};
    /// x, y, width, height in pixels around the screen point.
    Rect pixelInset;
    bool enabled = true;

    /// The rectangle in screen pixels (origin bottom-left) that the image covers.
    Rect GetScreenRect() const;
    /// The rectangle as `camera` draws it: moved by the camera's viewport origin in pixels.
    Rect GetScreenRect(const Camera* camera) const;
    /// True when the point (pixels from the bottom-left) lies in the screen rect
    /// (left and bottom edges in, right and top edges out).
    bool HitTest(const Vector2& screenPoint) const;
    bool HitTest(const Vector2& screenPoint, const Camera* camera) const;

    /// Drawn this frame: enabled, on an active object, with a texture.
    bool isDrawn() const;
    /// The screen-layer depth: the object's world z.
    float depth() const;

protected:
    void OnAttach() override;
    void OnRemove() override;
};

}  // namespace engine
