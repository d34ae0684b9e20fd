#pragma once
#include <array>
#include <memory>

#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/render/ScreenImage.h"
#include "ui/ImageScale.h"

namespace engine {
class Camera;
class Material;
class Mesh;
}  // namespace engine

// Lays a quad over a rectangle of the reference screen out for the screen now: UIShowRect from
// UIScreenRect (stretched, or keeping its shape with keepAspect), xScale and yScale the screen's
// stretch factors. UI3D and the HUD's numbers (GameInUIShowNum) keep these fields alike.
template <class Quad>
void ScaleQuadToScreen(Quad& q) {
    const engine::Vector2 stretch = ImageScale::ScreenFactors(engine::ScreenFit::Stretch);
    q.xScale = stretch.x;
    q.yScale = stretch.y;
    q.UIShowRect = engine::ReferenceRectOnScreen(q.UIScreenRect,
                                                 q.keepAspect ? engine::ScreenFit::EqualRatio : engine::ScreenFit::Stretch);
}

// The screen points of a quad's corners 0 (top-left), 1 (top-right), 2 (bottom-left) and 3
// (bottom-right) over `onScreen` (pixels from the bottom-left), `depth` in front of the camera.
inline std::array<engine::Vector3, 4> ScreenQuadCorners(const engine::Rect& onScreen, float depth) {
    const engine::Rect& r = onScreen;
    return {engine::Vector3{r.x, r.y + r.height, depth}, engine::Vector3{r.x + r.width, r.y + r.height, depth},
            engine::Vector3{r.x, r.y, depth}, engine::Vector3{r.x + r.width, r.y, depth}};
}

// A picture from a texture atlas drawn as a flat quad in the 3D scene, placed in front of a camera
// so that it covers a rectangle of the reference screen. Built once, at start.
class UI3D : public engine::Behaviour {
public:
    engine::Rect UIScreenRect;  // reference pixels, y upward
    engine::Rect UIShowRect;    // the same in real screen pixels
    engine::Rect UIImageRect;   // atlas pixels from the atlas's top-left, y downward
    engine::Vector2 PanelSize{0.0f, 0.0f};
    engine::Ref<engine::Camera> LookCamera;
    float depth = 1.0f;
    std::shared_ptr<engine::Mesh> mesh;
    std::array<engine::Vector3, 4> ScaleScreenFourPoint{};
    float yScale = 0.0f;
    float xScale = 0.0f;
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    std::shared_ptr<engine::Material> material;
    bool isXRever = false;
    bool isYRever = false;
    bool isSelect = false;  // not read
    // The quad keeps its shape in a window of any proportions: its centre follows the screen, its
    // size the smaller of the two screen factors.
    bool keepAspect = false;

    void Init();
    void GenerateMeshPart();
    void GenerateMeshPart1() { GenerateMeshPart(); }
    // The whole texture at distance 1 (older builder, kept for scenes that want it).
    void GenerateMesh();

    // Texture coordinates of corners 0 (top-left), 1 (top-right), 2 (bottom-left), 3 (bottom-right).
    static std::array<engine::Vector2, 4> ImageUVs(const engine::Rect& image, const engine::Vector2& panel,
                                                   bool xRever, bool yRever);

protected:
    void Start() override;
    // Lays the quad again after a resize of the window.
    void LateUpdate() override;

private:
    int screenGeneration_ = 0;
    // UIShowRect (and the two factors) from UIScreenRect on the screen now.
    void ScaleToScreen();
    bool BuildCorners(float distance, std::vector<engine::Vector3>& vertices);
};
