/*
 * Paints two textures on a canvas: an atlas of tip banners, one row per tip text, and a round
 * touch marker. For the atlas, each text is split into trimmed lines, a font size is chosen that
 * suits its widest line, and the lines are drawn centred over a framed panel. The atlas is painted
 * in a callback handed to the canvas helper, while the marker is painted during the call itself.
 */
#include "content/overlay/OverlayArt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "content/ui/UiCanvas.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"
#include "race/TutorialSelect.h"

namespace overlayart {

namespace {

constexpr std::string_view kBold = "DejaVuSans-Bold";

// The tip's lines without the stray spaces around its line breaks.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // With `<=`, an empty text still gives one empty line, and so does a trailing line break. The
    // loop ends because the last line sets start to size + 1.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
        out.emplace_back(line);
        start = end + 1;
    }
    return out;
}

void DrawBanner(uicanvas::Canvas& canvas, int row, int rows, std::string_view text) {
    // The upper edge of the row: with 3 rows, row 0 gets 384 and row 2 gets 128.
    const float top = static_cast<float>((rows - row) * kRowHeight);  // canvas rows run bottom-up
    const engine::Rect box{8.0f, top - kRowHeight + 6.0f, kAtlasWidth - 16.0f, kRowHeight - 12.0f};
    canvas.FillRoundedRect(box, 28.0f, {0.60f, 0.75f, 1.0f, 0.95f}, {0.30f, 0.45f, 0.85f, 0.95f});
    const engine::Rect inner{box.x + 5.0f, box.y + 5.0f, box.width - 10.0f, box.height - 10.0f};
    canvas.FillRoundedRect(inner, 24.0f, {0.07f, 0.10f, 0.20f, 0.88f}, {0.02f, 0.04f, 0.10f, 0.88f});

    const std::vector<std::string> lines = Lines(text);
    const int count = static_cast<int>(lines.size());
    int size = count > 1 ? 40 : 52;
    // Shrink the whole tip when its widest line does not fit.
    for (const std::string& l : lines) {
        const uicanvas::Mask m = uicanvas::TextMask(kBold, l, size);
        const float room = inner.width - 48.0f;
        // Later lines are measured at the size already reduced, so one size ends up serving them
        // all. An ink width of 1000 at size 52 against a room of 950 gives 49.
        if (m.ink.width > room && m.ink.width > 0.0f) size = std::max(12, static_cast<int>(size * room / m.ink.width));
    }
    const float lineStep = size * 1.2f;
    const float middle = inner.y + inner.height * 0.5f;
    for (int i = 0; i < count; ++i) {
        const uicanvas::Mask m = uicanvas::TextMask(kBold, lines[static_cast<std::size_t>(i)], size);
        // A blank line draws nothing but keeps its slot in the spacing.
        if (m.ink.width <= 0.0f) continue;
        // Two lines at size 40 sit 24 above and 24 below the middle, the first on top.
        const float centre = middle + lineStep * ((count - 1) * 0.5f - i);
        const int ox = static_cast<int>(std::lround((kAtlasWidth - m.ink.width) * 0.5f - m.ink.x));
        const int oy = static_cast<int>(std::lround(centre - m.ink.height * 0.5f - m.ink.y));
        // The halo goes down first, shifted by its own spread of 3, so the dark edge surrounds the
        // letters evenly.
        const uicanvas::Mask halo = uicanvas::Dilate(m, 3);
        canvas.DrawMask(halo, ox - 3, oy - 3, {0, 0, 0, 0.8f}, {0, 0, 0, 0.8f});
        canvas.DrawMask(m, ox, oy, {1.0f, 0.97f, 0.70f, 1.0f}, {1.0f, 0.80f, 0.30f, 1.0f});
    }
}

}  // namespace

std::shared_ptr<engine::Texture> DrawTipsAtlas() {
    constexpr int rows = TutorialSelect::TIPS_COUNT;
    // The size given here must match the canvas built in the callback.
    return uicanvas::Deferred(kAtlasWidth, rows * kRowHeight, [] {
        uicanvas::Canvas canvas(kAtlasWidth, rows * kRowHeight);
        for (int i = 0; i < rows; ++i) DrawBanner(canvas, i, rows, TutorialSelect::kTipTexts[static_cast<std::size_t>(i)]);
        return canvas.ToTexture();
    });
}

std::shared_ptr<engine::Texture> DrawTouchRing() {
    constexpr int size = 128;
    uicanvas::Canvas canvas(size, size);
    const engine::Rect outer{4.0f, 4.0f, size - 8.0f, size - 8.0f};
    // A radius of half the width turns the square into a disc.
    canvas.FillRoundedRect(outer, outer.width * 0.5f, {1, 1, 1, 0.18f}, {1, 1, 1, 0.18f});
    canvas.StrokeRoundedRect(outer, outer.width * 0.5f, 10.0f, {1, 1, 1, 1});
    auto texture = canvas.ToTexture();
    // Clamping keeps filtering at one border from picking up texels of the opposite one.
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    return texture;
}

}  // namespace overlayart
