#pragma once
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/render/Texture.h"

namespace engine {

class Camera;

/// How a screen item follows a live resize of the window.
enum class ScreenFit {
    None,        ///< keeps its pixels
    Stretch,     ///< x and width by the width ratio, y and height by the height ratio
    EqualRatio,  ///< all by the change of the smaller of the factors against the reference screen
};
/// Sets the screen the program's layouts are written for, in pixels (positive; others are ignored).
void SetReferenceScreen(float width, float height);
/// The screen the layouts are written for. Until the program sets one it is 1 x 1: reference
/// rectangles are fractions of the screen, and EqualRatio follows the screen's smaller side.
Vector2 ReferenceScreen();
/// The x and y factors that carry a layout adapted with `fit` from a screen of `fromWidth` x
/// `fromHeight` pixels to one of `toWidth` x `toHeight` (1, 1 for None).
Vector2 ScreenFitFactors(ScreenFit fit, float fromWidth, float fromHeight, float toWidth, float toHeight);
/// A rectangle of the reference screen (pixels from the bottom-left) on the screen now: Stretch
/// scales it by the two ratios; EqualRatio puts its centre where Stretch does and scales its size
/// by the smaller ratio, so it keeps its shape; None leaves it.
Rect ReferenceRectOnScreen(const Rect& reference, ScreenFit fit);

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
    /// Set by whoever adapted the pixel inset to the screen, so a resize adapts it again.
    ScreenFit fit = ScreenFit::None;
    /// Moves the rect by the least distance that puts it whole on the screen (a button placed by
    /// a fraction near an edge); hit tests follow.
    bool keepOnScreen = false;
    /// When set, only the part inside that image's screen rect is drawn (a frame the picture
    /// slides in); nothing is drawn while the frame's object is switched off.
    Ref<ScreenImage> clipTo;

    /// The rectangle in screen pixels (origin bottom-left) that the image covers.
    Rect GetScreenRect() const;
    /// The rectangle as `camera` draws it: moved by the camera's viewport origin in pixels.
    Rect GetScreenRect(const Camera* camera) const;
    /// True when the point (pixels from the bottom-left) lies in the screen rect
    /// (left and bottom edges in, right and top edges out).
    bool HitTest(const Vector2& screenPoint) const;
    bool HitTest(const Vector2& screenPoint, const Camera* camera) const;

    /// The part of the screen rect drawn and the part of the texture (u, v from the bottom-left)
    /// it shows, after `clipTo`; false when nothing of it is drawn.
    bool DrawnRect(Rect& rect, Rect& uv) const;
    /// Drawn this frame: enabled, on an active object, with a texture.
    bool isDrawn() const;
    /// The screen-layer depth: the object's world z.
    float depth() const;

protected:
    void OnAttach() override;
    void OnRemove() override;
};

namespace detail {
/// Rescales every adapted screen image and text (switched on or off) by the ratios of a resize.
void RescaleScreenLayer(int oldWidth, int oldHeight, int newWidth, int newHeight);
}  // namespace detail

}  // namespace engine
