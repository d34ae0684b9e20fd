/*
 * Sizes the interface textures up front but puts off nearly all drawing: what gets registered is a
 * size and a closure that paints once the pixels are read. Each closure copies what it needs,
 * since the locals it was built from are gone by then. Only the glyph masks are made at once,
 * because a cell's width follows from its ink. Button and panel sizes arrive in reference pixels
 * and are doubled to texels. On the canvas y grows upward, so shadows subtract from y and a title
 * band hangs from yMax.
 */
#include "content/UiContent.h"

#include <algorithm>
#include <cmath>

#include "content/ui/UiCanvas.h"
#include "engine/math/Color.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Debug.h"
#include "ui/ShowNum.h"

using engine::Color;
using engine::Rect;
using uicanvas::Canvas;
using uicanvas::Mask;

namespace {

constexpr std::string_view kBold = "DejaVuSans-Bold";

struct GlyphStyle {
    std::string_view set;
    Color top, bottom, outline;
    int outlineRadius;
};

constexpr GlyphStyle kGlyphStyles[] = {
    {"DigitsWhite", {1.0f, 1.0f, 1.0f, 1.0f}, {0.80f, 0.85f, 0.93f, 1.0f}, {0.06f, 0.08f, 0.14f, 1.0f}, 3},
    {"DigitsGold", {1.0f, 0.94f, 0.50f, 1.0f}, {0.94f, 0.60f, 0.10f, 1.0f}, {0.24f, 0.12f, 0.02f, 1.0f}, 3},
    {"DigitsDark", {0.20f, 0.22f, 0.28f, 1.0f}, {0.08f, 0.09f, 0.12f, 1.0f}, {0.96f, 0.96f, 0.96f, 0.85f}, 2},
};

struct Named {
    char c;
    std::string_view name;
};
// Digits are absent because GlyphName appends them as they are. A sign added to kGlyphChars needs
// an entry here too, or its name comes back empty.
constexpr Named kGlyphNames[] = {{':', "colon"}, {'/', "slash"},  {',', "comma"}, {'.', "dot"},
                                 {'-', "minus"}, {'%', "percent"}, {'k', "k"},    {'m', "m"},
                                 {'$', "dollar"}, {'r', "r"}};

// The position of a character here is also its index into GlyphMasks::masks.
const char kGlyphChars[] = "0123456789:/,.-%km$r";

// The glyphs' masks, alike in every set: one font and size, so they are made once for all.
struct GlyphMasks {
    bool font = false;
    int oy = 0;  // the shared baseline
    std::vector<Mask> masks;  // one per kGlyphChars entry
};

GlyphMasks MakeGlyphMasks() {
    GlyphMasks out;
    const int cellH = UiContent::kGlyphCellHeight;
    // Size the font so a digit's ink is about 70 % of the cell, leaving room for outline and shadow.
    const Mask probe = uicanvas::TextMask(kBold, "0", 64);
    if (probe.ink.height <= 0.0f) return out;
    out.font = true;
    // Scales the probe so that a digit's ink comes out about 44 of the cell's 64 texels high: a
    // probe ink of 47 gives 64 * 44 / 47 = 59.9, so size 60.
    const int size = std::max(8, static_cast<int>(std::lround(64.0f * 44.0f / probe.ink.height)));
    const Mask zero = uicanvas::TextMask(kBold, "0", size);
    // Every glyph of the set shares this baseline: the digits sit centred in the cell.
    out.oy = static_cast<int>(std::lround((cellH - zero.ink.height) * 0.5f - zero.ink.y)) + 1;
    for (const char* p = kGlyphChars; *p; ++p)
        out.masks.push_back(uicanvas::TextMask(kBold, std::string_view(p, 1), size));
    return out;
}

void MakeGlyphSet(const GlyphStyle& style, const GlyphMasks& glyphs) {
    constexpr int cellH = UiContent::kGlyphCellHeight;
    // Without a font the mask list is empty, and the loop below would index past its end.
    if (!glyphs.font) {
        engine::Debug::LogWarning("[content] no font for the glyph set " + std::string(style.set) + "; digits left out");
        return;
    }
    const int oy = glyphs.oy;
    const int r = style.outlineRadius;
    for (size_t k = 0; kGlyphChars[k]; ++k) {
        const char c = kGlyphChars[k];
        const Mask& m = glyphs.masks[k];
        const bool digitWide = (c >= '0' && c <= '9') || c == '$';
        const int inkW = static_cast<int>(m.ink.width);
        // Digits and "$" get the fixed 44, so a changing number keeps its width. Other signs take
        // their ink, the outline on both sides and 8 spare, but at least 20: with radius 3, ink 10
        // wide gives 10 + 6 + 8 = 24, and ink 4 wide gives 18, raised to 20.
        const int cellW = digitWide ? UiContent::kDigitCellWidth : std::max(20, inkW + 2 * r + 8);
        const int ox = static_cast<int>(std::lround((cellW - m.ink.width) * 0.5f - m.ink.x));
        // The cell's size needs the glyph's ink now; its outline waits until the pixels are read.
        auto draw = [m, cellW, ox, oy, r, style] {
            Canvas canvas(cellW, cellH);
            // The halo reaches r texels further out on each side, so it is drawn r further left
            // and down to stay centred on the glyph. The shadow is the same halo moved 2 right and
            // 2 down. Each layer covers the one before, so the order matters.
            const Mask halo = uicanvas::Dilate(m, r);
            canvas.DrawMask(halo, ox - r + 2, oy - r - 2, {0, 0, 0, 0.45f}, {0, 0, 0, 0.45f});  // drop shadow
            canvas.DrawMask(halo, ox - r, oy - r, style.outline, style.outline);
            canvas.DrawMask(m, ox, oy, style.top, style.bottom);
            return canvas.ToTexture();
        };
        engine::Textures::Register(UiContent::GlyphName(style.set, c),
                                   uicanvas::Deferred(cellW, cellH, std::move(draw)));
    }
}

struct ButtonColours {
    Color top, bottom, border;
};
// Grey leaves the switch for the final return, so a value outside the enum also gets grey instead
// of running off the end.
ButtonColours Colours(UiContent::ButtonStyle s) {
    switch (s) {
        case UiContent::ButtonStyle::Blue: return {{0.36f, 0.64f, 0.96f, 1}, {0.12f, 0.32f, 0.68f, 1}, {0.04f, 0.10f, 0.24f, 1}};
        case UiContent::ButtonStyle::Orange: return {{1.0f, 0.72f, 0.28f, 1}, {0.86f, 0.38f, 0.05f, 1}, {0.30f, 0.12f, 0.02f, 1}};
        case UiContent::ButtonStyle::Green: return {{0.48f, 0.86f, 0.38f, 1}, {0.15f, 0.52f, 0.14f, 1}, {0.04f, 0.20f, 0.05f, 1}};
        case UiContent::ButtonStyle::Red: return {{0.96f, 0.42f, 0.36f, 1}, {0.68f, 0.13f, 0.11f, 1}, {0.26f, 0.04f, 0.03f, 1}};
        case UiContent::ButtonStyle::Grey: break;
    }
    return {{0.64f, 0.68f, 0.74f, 1}, {0.34f, 0.38f, 0.45f, 1}, {0.08f, 0.10f, 0.14f, 1}};
}

Color Darker(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// The label as large as fits: about 40 % of the height, shrunk to the width.
Mask FitLabel(std::string_view label, int w, int h) {
    int size = std::max(8, static_cast<int>(h * 0.62f));
    Mask m = uicanvas::TextMask(kBold, label, size);
    // Leaves a quarter of the height free at each end. PLAY, 400 x 128 texels, starts at size 79
    // with 400 - 64 = 336 of room; were its ink 420 wide, it would drop to 79 * 336 / 420 = 63.
    const float room = w - h * 0.5f;
    if (m.ink.width > room && m.ink.width > 0.0f) {
        // One correction will do, as width grows roughly in step with size and the cast rounds
        // down. The floor of 8 holds even where the text then exceeds the room.
        size = std::max(8, static_cast<int>(size * room / m.ink.width));
        m = uicanvas::TextMask(kBold, label, size);
    }
    return m;
}

// Paints from back to front: rim, face, gloss or dip, text halo, text. The rim is no stroke but
// the outer rectangle showing around the inset face: BACK, 240 x 96 texels, has an outer of 238 x
// 94 and an inner of 230 x 86.
std::shared_ptr<engine::Texture> DrawButtonNow(const std::string& label, int w, int h, const ButtonColours& c, bool pressed) {
    Canvas canvas(w, h);
    const float s = static_cast<float>(UiContent::kTexelsPerReferencePixel);
    const float radius = h * 0.28f;
    const Rect outer{1.0f, 1.0f, w - 2.0f, h - 2.0f};
    const float border = 2.0f * s;
    const Rect inner{outer.x + border, outer.y + border, outer.width - 2 * border, outer.height - 2 * border};
    canvas.FillRoundedRect(outer, radius, c.border, c.border);
    const float shade = pressed ? 0.78f : 1.0f;
    // The radius shrinks by the border's width so that the rim stays evenly thick round the
    // corners.
    canvas.FillRoundedRect(inner, radius - border, Darker(c.top, shade), Darker(c.bottom, shade));
    if (!pressed) {
        // A soft gloss over the upper half.
        Rect gloss{inner.x + border, inner.y + inner.height * 0.52f, inner.width - 2 * border, inner.height * 0.44f};
        canvas.FillRoundedRect(gloss, radius * 0.8f, {1, 1, 1, 0.30f}, {1, 1, 1, 0.04f});
    } else {
        // An inner shadow along the top edge reads as pushed in.
        Rect dip{inner.x, inner.y + inner.height * 0.72f, inner.width, inner.height * 0.28f};
        canvas.FillRoundedRect(dip, radius * 0.8f, {0, 0, 0, 0.28f}, {0, 0, 0, 0.0f});
    }
    const Mask text = FitLabel(label, w, h);
    if (text.ink.width > 0.0f) {
        // A pressed label sits 2 texels, one reference pixel, lower, and its halo moves with it.
        const int lift = pressed ? -static_cast<int>(s) : 0;
        const int ox = static_cast<int>(std::lround((w - text.ink.width) * 0.5f - text.ink.x));
        const int oy = static_cast<int>(std::lround((h - text.ink.height) * 0.5f - text.ink.y)) + lift;
        const Mask halo = uicanvas::Dilate(text, static_cast<int>(s));
        // Half of the downward shift only makes up for the halo's larger size; the other half
        // shows as a thicker edge below the letters.
        canvas.DrawMask(halo, ox - static_cast<int>(s), oy - 2 * static_cast<int>(s), Darker(c.border, 1.0f),
                        Darker(c.border, 1.0f));
        canvas.DrawMask(text, ox, oy, {1, 1, 1, 1}, {0.90f, 0.93f, 0.97f, 1});
    }
    return canvas.ToTexture();
}

std::shared_ptr<engine::Texture> DrawButton(std::string_view label, int w, int h, const ButtonColours& c, bool pressed) {
    // The label becomes an owned string because the view may point at text that is gone when the
    // button is drawn.
    return uicanvas::Deferred(w, h, [label = std::string(label), w, h, c, pressed] { return DrawButtonNow(label, w, h, c, pressed); });
}

struct StandardButton {
    std::string_view key, label;
    int w, h;
    UiContent::ButtonStyle style;
};
constexpr StandardButton kButtons[] = {
    {"back", "BACK", 120, 48, UiContent::ButtonStyle::Grey},
    {"ok", "OK", 140, 52, UiContent::ButtonStyle::Green},
    {"cancel", "CANCEL", 140, 52, UiContent::ButtonStyle::Grey},
    {"yes", "YES", 140, 52, UiContent::ButtonStyle::Green},
    {"no", "NO", 140, 52, UiContent::ButtonStyle::Red},
    {"close", "X", 48, 48, UiContent::ButtonStyle::Red},
    {"continue", "CONTINUE", 180, 56, UiContent::ButtonStyle::Orange},
    {"play", "PLAY", 200, 64, UiContent::ButtonStyle::Orange},
    {"pause", "II", 56, 56, UiContent::ButtonStyle::Grey},
    {"camera", "CAM", 64, 56, UiContent::ButtonStyle::Grey},
    {"resume", "RESUME", 180, 56, UiContent::ButtonStyle::Green},
    {"restart", "RESTART", 180, 56, UiContent::ButtonStyle::Blue},
    {"menu", "MENU", 180, 56, UiContent::ButtonStyle::Blue},
    {"next", "NEXT", 160, 56, UiContent::ButtonStyle::Green},
    {"retry", "RETRY", 160, 56, UiContent::ButtonStyle::Blue},
    {"skip", "SKIP", 120, 48, UiContent::ButtonStyle::Grey},
    {"buy", "BUY", 140, 52, UiContent::ButtonStyle::Orange},
    {"career", "CAREER", 200, 60, UiContent::ButtonStyle::Blue},
    {"quickrace", "QUICK RACE", 200, 60, UiContent::ButtonStyle::Blue},
    {"online", "ONLINE", 200, 60, UiContent::ButtonStyle::Blue},
    {"options", "OPTIONS", 200, 60, UiContent::ButtonStyle::Grey},
    {"shop", "SHOP", 160, 56, UiContent::ButtonStyle::Orange},
};

// Declared early for MakePanel; the definition further down reopens the same unnamed namespace, so
// it is the same function.
std::shared_ptr<engine::Texture> PanelTexture(int w, int h, const std::string& title);
}  // namespace

namespace UiContent {

std::string GlyphName(std::string_view set, char c) {
    if (c >= '0' && c <= '9') return std::string(set) + "_" + c;
    for (const Named& n : kGlyphNames)
        if (n.c == c) return std::string(set) + "_" + std::string(n.name);
    return {};
}

std::vector<std::shared_ptr<engine::Texture>> DigitTextures(std::string_view set, char punctuation, char entry11) {
    std::vector<std::shared_ptr<engine::Texture>> out;
    auto find = [&](char c) {
        const std::string name = GlyphName(set, c);
        return name.empty() ? nullptr : engine::Textures::TryFind(name);
    };
    // The position in the list carries the meaning, so a missing texture is still pushed as an
    // empty pointer; otherwise later signs would slide into the wrong entry. KeepSignProportions
    // relies on entries 11 and 12.
    for (char c = '0'; c <= '9'; ++c) out.push_back(find(c));
    out.push_back(find(punctuation));
    out.push_back(find(entry11));
    out.push_back(find('r'));
    return out;
}

void KeepSignProportions(ShowNum& row, char entry11, float glyphHeight) {
    const char signs[] = {entry11, 'r'};
    // Both lists are emptied first, so a second call replaces the signs instead of adding them
    // again.
    row.SpecialChar.clear();
    row.specialPixelInset.clear();
    for (size_t k = 0; k < 2; ++k) {
        const auto sign = row.numberTextures.size() > 11 + k ? row.numberTextures[11 + k] : nullptr;
        // Skipping before either list is touched keeps a character and its size at the same index,
        // and keeps a zero height out of the division.
        if (!sign || sign->height() <= 0) continue;
        row.SpecialChar += signs[k];
        // The float product comes first, so the ratio is not cut to a whole number: a "$" of 44 x
        // 64 at height 24 becomes 24 * 44 / 64 = 16.5 wide.
        row.specialPixelInset.push_back({0, 0, glyphHeight * sign->width() / sign->height(), glyphHeight});
    }
}

void MakeButton(const std::string& name, std::string_view label, int referenceWidth, int referenceHeight,
                ButtonStyle style) {
    // 140 x 52 becomes 280 x 104 texels; the floor of 8 keeps a zero or negative size away from
    // the canvas.
    const int w = std::max(8, referenceWidth * kTexelsPerReferencePixel);
    const int h = std::max(8, referenceHeight * kTexelsPerReferencePixel);
    const ButtonColours c = Colours(style);
    engine::Textures::Register(name, DrawButton(label, w, h, c, false));
    engine::Textures::Register(name + "_pressed", DrawButton(label, w, h, c, true));
}

void MakePanel(const std::string& name, int referenceWidth, int referenceHeight, std::string_view title) {
    const int s = kTexelsPerReferencePixel;
    const int w = std::max(8, referenceWidth * s), h = std::max(8, referenceHeight * s);
    engine::Textures::Register(name, uicanvas::Deferred(w, h, [w, h, title = std::string(title)] { return PanelTexture(w, h, title); }));
}

}  // namespace UiContent

namespace {
std::shared_ptr<engine::Texture> PanelTexture(int w, int h, const std::string& title) {
    const int s = UiContent::kTexelsPerReferencePixel;
    Canvas canvas(w, h);
    const float radius = 14.0f * s;
    const Rect outer{1.0f, 1.0f, w - 2.0f, h - 2.0f};
    canvas.FillRoundedRect(outer, radius, {0.14f, 0.17f, 0.24f, 0.95f}, {0.06f, 0.07f, 0.11f, 0.95f});
    canvas.StrokeRoundedRect(outer, radius, 2.0f * s, {0.55f, 0.72f, 0.95f, 0.9f});
    if (!title.empty()) {
        // The band is 44 reference pixels high but at most 30 % of the panel: the pause panel, 600
        // texels high, gets 88, while one of 200 would get 60.
        const float band = std::min(44.0f * s, h * 0.3f);
        const Rect head{outer.x + 3.0f * s, outer.yMax() - band - 3.0f * s, outer.width - 6.0f * s, band};
        // The band is inset by 3 reference pixels and its radius is reduced by as much, so its
        // corners run parallel to the panel's.
        canvas.FillRoundedRect(head, radius - 3.0f * s, {0.30f, 0.52f, 0.86f, 0.95f}, {0.14f, 0.30f, 0.60f, 0.95f});
        Mask text = FitLabel(title, static_cast<int>(head.width), static_cast<int>(head.height));
        const int ox = static_cast<int>(std::lround(head.x + (head.width - text.ink.width) * 0.5f - text.ink.x));
        const int oy = static_cast<int>(std::lround(head.y + (head.height - text.ink.height) * 0.5f - text.ink.y));
        canvas.DrawMask(text, ox + s, oy - s, {0, 0, 0, 0.5f}, {0, 0, 0, 0.5f});
        canvas.DrawMask(text, ox, oy, {1, 1, 1, 1}, {0.9f, 0.93f, 0.98f, 1});
    }
    return canvas.ToTexture();
}

std::shared_ptr<engine::Texture> LabelTextureNow(const std::string& text, int referenceWidth, int referenceHeight,
                                                 const Color& top, const Color& bottom) {
    constexpr int scale = UiContent::kTexelsPerReferencePixel;
    uicanvas::Canvas canvas(referenceWidth * scale, referenceHeight * scale);
    int size = static_cast<int>(referenceHeight * scale * 0.7f);
    uicanvas::Mask mask = uicanvas::TextMask(kBold, text, size);
    // Unlike FitLabel, this measures the whole mask, not its ink, and keeps 4 texels free on each
    // side. On a canvas 400 wide, a mask of 490 at size 56 is set again at 56 * 392 / 490 = 44,
    // the division rounding down.
    if (mask.width > canvas.width() - 4 * scale && mask.width > 0) {
        size = std::max(6, size * (canvas.width() - 4 * scale) / mask.width);
        mask = uicanvas::TextMask(kBold, text, size);
    }
    const uicanvas::Mask shadow = uicanvas::Dilate(mask, scale);
    const int x = (canvas.width() - mask.width) / 2;
    const int y = (canvas.height() - mask.height) / 2;
    canvas.DrawMask(shadow, x, y, {0, 0, 0, 0.7f}, {0, 0, 0, 0.7f});
    canvas.DrawMask(mask, x, y, top, bottom);
    return canvas.ToTexture();
}
}  // namespace

namespace UiContent {

std::shared_ptr<engine::Texture> LabelTexture(std::string_view text, int referenceWidth, int referenceHeight,
                                              const Color& top, const Color& bottom) {
    constexpr int scale = kTexelsPerReferencePixel;
    // The texture is returned without being registered under a name, so the caller has to hold on
    // to it. Text and colours are copied because the arguments may be gone before the drawing
    // runs.
    return uicanvas::Deferred(referenceWidth * scale, referenceHeight * scale,
                              [text = std::string(text), referenceWidth, referenceHeight, top, bottom] {
                                  return LabelTextureNow(text, referenceWidth, referenceHeight, top, bottom);
                              });
}

}  // namespace UiContent

void RegisterUiContent() {
    // Shared by all the sets; every closure keeps its own copy of a mask, so this local may end
    // with the function.
    const GlyphMasks glyphs = MakeGlyphMasks();
    for (const GlyphStyle& g : kGlyphStyles) MakeGlyphSet(g, glyphs);
    for (const StandardButton& b : kButtons)
        UiContent::MakeButton("ui_button_" + std::string(b.key), b.label, b.w, b.h, b.style);
    UiContent::MakePanel("ui_panel_dialog", 480, 300);
    UiContent::MakePanel("ui_panel_small", 320, 180);
    UiContent::MakePanel("ui_panel_pause", 360, 300, "PAUSED");
    UiContent::MakePanel("ui_panel_bar", 800, 64);
}
