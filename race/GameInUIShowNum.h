#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
class Camera;
class GameObject;
class Material;
class Mesh;
}  // namespace engine

// A HUD number: glyphs cut from one row of an atlas (cells 0..9 the digits, 10 the separator, 11
// the letter "m") and drawn on ten small quads built in 3D in front of a camera, so that they
// scale with the screen. The widget's object is expected at the world origin, unrotated.
class GameInUIShowNum : public engine::Behaviour {
public:
    enum class NumberAlignment { Left = 0, Middle = 1, Right = 2 };  // Right draws like Left

    static constexpr int POOL_CAPTICY = 10;
    static constexpr int SEPARATOR_CELL = 10;
    static constexpr int METRE_CELL = 11;

    engine::Rect UIScreenRect;   // first glyph on the 800 x 480 screen, pixels from the bottom-left
    engine::Rect UIShowRect;     // the same on the real screen
    engine::Rect UIImageRect;    // atlas cell in texture pixels, y from the top; its size is the cell size
    engine::Vector2 StartPosition{0.0f};  // atlas position of the "0" cell, y from the top
    engine::Vector2 PanelSize{1.0f};      // atlas size in pixels
    engine::Ref<engine::Camera> LookCamera;
    float depth = 1.0f;
    std::array<engine::Vector3, 4> ScaleScreenFourPoint{};
    float yScale = 1.0f, xScale = 1.0f;
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    std::array<engine::Ref<engine::GameObject>, POOL_CAPTICY> gameObjectPool{};
    std::array<std::shared_ptr<engine::Mesh>, POOL_CAPTICY> meshPools{};
    std::shared_ptr<engine::Material> material;
    std::array<engine::Vector3, 4> vertices{}, normals{};
    std::array<int, 6> tri{};
    std::array<engine::Vector2, 4> uv{};
    NumberAlignment align = NumberAlignment::Left;  // never read
    bool isInit = false;
    std::string strNum;
    // Glyphs keep their shape in a window of any proportions: the first glyph's centre follows the
    // screen, its size the smaller of the two screen factors.
    bool keepAspect = false;

    void ShowNum(const std::string& text, NumberAlignment alignment);
    void ShowNum(int num, NumberAlignment alignment);
    void Hide();
    void Init();
    void GengerateMesh(engine::Mesh& mesh, engine::GameObject& quad);

    // The atlas cell of each character: digits 0..9, "m" 11, anything else the separator.
    static std::vector<int> Cells(const std::string& text);
    // The first glyph's place in quad widths: 0 for Left and Right, -(length / 2) for Middle.
    static int Offset(int length, NumberAlignment alignment);

protected:
    void Awake() override;
    // Follows a resize even while the number stays the same.
    void LateUpdate() override;

private:
    // Each quad's renderer, kept from Init: the HUD redraws every frame.
    std::array<engine::Ref<engine::MeshRenderer>, POOL_CAPTICY> rendererPool_{};
    engine::MeshRenderer* RendererOf(size_t k);
    // The last text drawn and what it was drawn from: the HUD asks for the same digits most frames.
    bool StillShows(const std::string& text, NumberAlignment alignment);
    bool drawn_ = false;
    int screenGeneration_ = 0;
    // After a resize: the screen rectangle and the glyph quads from the new size.
    void Relayout();
    // UIShowRect (and the two factors) from UIScreenRect on the screen now.
    void ScaleToScreen();
    std::string shownText_;
    NumberAlignment shownAlign_ = NumberAlignment::Left;
    engine::Vector2 shownStart_{0.0f}, shownPanel_{0.0f};
    engine::Rect shownCell_;
    // Asked for while no frame was drawn: shown once one is.
    bool pending_ = false;
    std::string pendingText_;
    NumberAlignment pendingAlign_ = NumberAlignment::Left;
};
