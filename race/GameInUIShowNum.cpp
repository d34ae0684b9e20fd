/*
 * Draws short texts as a row of quads, each showing one cell of a glyph atlas. Init builds the
 * quads once a camera is set; ShowNum then only moves them, switches them on and rewrites their
 * texture coordinates. The last text and layout are remembered, so an unchanged request costs no
 * mesh work. LateUpdate delivers a text that waited for drawing and lays the row again after a
 * screen change.
 */
#include "race/GameInUIShowNum.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "ui/UI3D.h"

using engine::Vector2;
using engine::Vector3;

void GameInUIShowNum::Awake() { Init(); }

// Returns atlas columns: "12m" becomes 1, 2, METRE_CELL, and any character that is neither a digit
// nor 'm' becomes the separator.
std::vector<int> GameInUIShowNum::Cells(const std::string& text) {
    std::vector<int> cells;
    cells.reserve(text.size());
    for (char c : text) {
        if (c >= '0' && c <= '9') cells.push_back(c - '0');
        else if (c == 'm') cells.push_back(METRE_CELL);
        else cells.push_back(SEPARATOR_CELL);
    }
    return cells;
}

// Counts in whole glyphs, so 4 and 5 glyphs both start 2 widths to the left.
int GameInUIShowNum::Offset(int length, NumberAlignment alignment) {
    return alignment == NumberAlignment::Middle ? -(length / 2) : 0;
}

// Without a camera nothing is built and the next ShowNum tries again. Once built, a call only lays
// the quads again if the screen has changed.
void GameInUIShowNum::Init() {
    if (isInit && LookCamera && screenGeneration_ != engine::Screen::generation()) Relayout();
    if (isInit || !LookCamera) return;
    screenGeneration_ = engine::Screen::generation();
    ScaleToScreen();
    for (int i = 0; i < POOL_CAPTICY; ++i) {
        auto& quad = engine::GameObject::Create("num" + std::to_string(i), &gameObject());
        quad.SetLayer(gameObject().layer());
        auto& filter = quad.AddComponent<engine::MeshFilter>();
        auto& renderer = quad.AddComponent<engine::MeshRenderer>();
        if (material) renderer.SetMaterial(material);
        if (!meshPools[i]) meshPools[i] = std::make_shared<engine::Mesh>();
        // Quad and pool share one mesh, so the coordinates ShowNum writes later reach the quad
        // directly.
        filter.mesh = meshPools[i];
        GengerateMesh(*meshPools[i], quad);
        renderer.enabled = false;
        gameObjectPool[i] = &quad;
        rendererPool_[i] = &renderer;
    }
    isInit = true;
}

void GameInUIShowNum::LateUpdate() {
    if (pending_ && AnythingDraws()) ShowNum(pendingText_, pendingAlign_);
    if (!isInit || !LookCamera || screenGeneration_ == engine::Screen::generation()) return;
    // Relayout clears drawn_, so it is read first. The cleared flag also makes StillShows fail,
    // which forces the glyphs to be laid again.
    const bool shown = drawn_;
    Relayout();
    if (shown) ShowNum(shownText_, shownAlign_);
}

void GameInUIShowNum::Relayout() {
    screenGeneration_ = engine::Screen::generation();
    ScaleToScreen();
    for (int i = 0; i < POOL_CAPTICY; ++i)
        if (gameObjectPool[i] && meshPools[i]) GengerateMesh(*meshPools[i], *gameObjectPool[i]);
    drawn_ = false;  // the glyphs' places and pictures are laid again by the next show
}

void GameInUIShowNum::ScaleToScreen() { ScaleQuadToScreen(*this); }

void GameInUIShowNum::GengerateMesh(engine::Mesh& mesh, engine::GameObject&) {
    ScaleScreenFourPoint = ScreenQuadCorners(UIShowRect, depth);
    // The corners are projected from screen to world space, so the mesh depends on camera and
    // screen size and must be rebuilt when the screen changes.
    for (int i = 0; i < 4; ++i) vertices[i] = LookCamera->ScreenToWorldPoint(ScaleScreenFourPoint[i]);
    tri = {0, 2, 1, 2, 3, 1};
    const Vector3 n = -LookCamera->transform().forward();
    normals = {n, n, n, n};
    x1 = UIImageRect.x / PanelSize.x;
    x2 = (UIImageRect.x + UIImageRect.width) / PanelSize.x;
    y1 = UIImageRect.y / PanelSize.y;
    y2 = (UIImageRect.y + UIImageRect.height) / PanelSize.y;
    // Stands in until ShowNum writes the coordinates of a real glyph; Init leaves the renderer off
    // until then.
    uv = {Vector2(x2, y2), Vector2(x1, y2), Vector2(x2, y1), Vector2(x1, y1)};
    mesh.SetVertices({vertices.begin(), vertices.end()});
    mesh.SetNormals({normals.begin(), normals.end()});
    mesh.SetUVs({uv.begin(), uv.end()});
    mesh.SetTriangles({tri.begin(), tri.end()});
}

engine::MeshRenderer* GameInUIShowNum::RendererOf(size_t k) {
    engine::GameObject* quad = gameObjectPool[k].get();
    if (!quad) return nullptr;
    // The cached renderer counts only while it belongs to this quad; otherwise it is looked up
    // again.
    engine::MeshRenderer* r = rendererPool_[k].get();
    if (r && &r->gameObject() == quad) return r;
    r = quad->GetComponent<engine::MeshRenderer>();
    rendererPool_[k] = r;
    return r;
}

void GameInUIShowNum::Hide() {
    // Also drops a waiting text, which would otherwise appear after the hide.
    pending_ = false;
    drawn_ = false;
    for (size_t k = 0; k < gameObjectPool.size(); ++k)
        if (auto* r = RendererOf(k)) r->enabled = false;
}

bool GameInUIShowNum::StillShows(const std::string& text, NumberAlignment alignment) {
    if (!drawn_ || !isInit || text.size() > static_cast<size_t>(POOL_CAPTICY)) return false;
    // UIImageRect.x is left out of the comparison because ShowNum changes it for each glyph.
    if (text != shownText_ || alignment != shownAlign_ || StartPosition != shownStart_ || PanelSize != shownPanel_ ||
        UIImageRect.y != shownCell_.y || UIImageRect.width != shownCell_.width ||
        UIImageRect.height != shownCell_.height)
        return false;
    // Someone else may have switched a glyph on or off since.
    for (size_t k = 0; k < gameObjectPool.size(); ++k) {
        engine::MeshRenderer* r = RendererOf(k);
        const bool lit = k < text.size() && gameObjectPool[k] && meshPools[k];
        // The first text.size() glyphs must be on and the others off; any mismatch causes a full
        // redraw.
        if (lit ? !(r && r->enabled) : (r && r->enabled)) return false;
    }
    return true;
}

void GameInUIShowNum::ShowNum(int num, NumberAlignment alignment) {
    strNum = std::to_string(num);
    ShowNum(strNum, alignment);
}

void GameInUIShowNum::ShowNum(const std::string& text, NumberAlignment alignment) {
    Init();
    // The glyphs are only pixels: while no frame is drawn, the last ask waits for the first one that is.
    if (!AnythingDraws()) {
        pending_ = true;
        pendingText_ = text;
        pendingAlign_ = alignment;
        return;
    }
    pending_ = false;
    if (StillShows(text, alignment)) return;
    Hide();
    if (!isInit) return;
    const std::vector<int> cells = Cells(text);
    // Counts all glyphs, including those past the tenth that are not drawn, so a long centred text
    // starts further left.
    const int offset = Offset(static_cast<int>(cells.size()), alignment);
    UIImageRect.y = StartPosition.y;
    if (cells.size() > static_cast<size_t>(POOL_CAPTICY))
        engine::Debug::LogWarning("[hud] \"" + text + "\" has more than 10 glyphs; the rest is not drawn");
    // A panel size of zero is replaced by 1 to avoid a division by zero.
    const float pw = PanelSize.x != 0.0f ? PanelSize.x : 1.0f;
    const float ph = PanelSize.y != 0.0f ? PanelSize.y : 1.0f;
    for (size_t k = 0; k < cells.size() && k < static_cast<size_t>(POOL_CAPTICY); ++k) {
        engine::GameObject* quad = gameObjectPool[k].get();
        if (!quad || !meshPools[k]) continue;
        engine::Mesh& mesh = *meshPools[k];
        if (auto* r = RendererOf(k)) r->enabled = true;
        const float width = mesh.bounds.size().x;
        quad->transform().SetLocalPosition(Vector3((static_cast<float>(k) + static_cast<float>(offset)) * width, 0, 0));
        // Cells lie side by side in one atlas row: digit 7 with a start of 0 and a width of 32
        // begins at 224, which is 0.4375 of a 512 wide panel.
        UIImageRect.x = StartPosition.x + static_cast<float>(cells[k]) * UIImageRect.width;
        x1 = UIImageRect.x / pw;
        x2 = (UIImageRect.x + UIImageRect.width) / pw;
        y1 = UIImageRect.y / ph;
        y2 = (UIImageRect.y + UIImageRect.height) / ph;
        // Cell rectangles measure y from the top and texture coordinates from the bottom, hence 1
        // - y.
        uv = {Vector2(x1, 1 - y1), Vector2(x2, 1 - y1), Vector2(x1, 1 - y2), Vector2(x2, 1 - y2)};
        mesh.SetUVs({uv.begin(), uv.end()});
    }
    // Recorded after the loop, so StillShows compares the next request with what was really laid
    // out.
    drawn_ = true;
    shownText_ = text;
    shownAlign_ = alignment;
    shownStart_ = StartPosition;
    shownPanel_ = PanelSize;
    shownCell_ = UIImageRect;
}
