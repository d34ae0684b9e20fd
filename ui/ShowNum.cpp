/*
 * Draws a string as a row of glyph images held by a fixed pool of child objects that Awake
 * creates. Each show call blanks the pool, brings globalScale up to date and then gives one glyph
 * per character its texture and rectangle, as far as the pool reaches. Layout is worked out in
 * reference pixels and multiplied by globalScale only at the end. Before Awake the pool is empty
 * and show draws nothing.
 */
#include "ui/ShowNum.h"

#include "core/GameIdentity.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "ui/ImageScale.h"

// Several signs share one picture slot, so a widget shows the same image for each of them: ',' and
// '.' both take entry 10. Matching is case-sensitive, and a character without an entry, such as a
// space or 'K', stays blank but still takes up its place in the row.
int ShowNum::GlyphEntry(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    switch (c) {
        case ',': case '/': case ':': case '.': case '-': case '%': case 'k': return 10;
        case 'm': case '$': return 11;
        case 'r': return 12;
        default: return -1;
    }
}

engine::Vector2 ShowNum::ScreenFactors() const {
    return ImageScale::ScreenFactors(keepAspect ? engine::ScreenFit::EqualRatio : engine::ScreenFit::Stretch);
}

void ShowNum::Awake() {
    globalScale = ScreenFactors();
    scaleGeneration = engine::Screen::generation();
    InitPool();
}

void ShowNum::InitPool() {
    pool_.clear();
    for (int i = 0; i < POOL_CAPTICY; ++i) {
        engine::GameObject& g = engine::GameObject::Create("num", &gameObject());
        g.SetLayer(gameObject().layer());
        g.transform().SetLocalScale({0.0f, 0.0f, 1.0f});  // sized by the pixel rect alone
        g.AddComponent<engine::ScreenImage>().fit = engine::ScreenFit::Stretch;
        pool_.emplace_back(&g);
    }
}

engine::GameObject* ShowNum::glyph(int i) const {
    if (i < 0 || i >= static_cast<int>(pool_.size())) return nullptr;
    return pool_[i].get();
}

engine::ScreenImage* ShowNum::glyphImage(int i) const {
    engine::GameObject* g = glyph(i);
    return g ? g->GetComponent<engine::ScreenImage>() : nullptr;
}

void ShowNum::Hide() {
    for (int i = 0; i < static_cast<int>(pool_.size()); ++i)
        if (auto* img = glyphImage(i)) img->texture.reset();
}

void ShowNum::show(const std::string& s, int z_layer, NumberAlignment a) {
    // A shorter text rewrites fewer glyphs; without this, "7" shown after "1234" would leave the
    // old "234" standing behind it.
    Hide();
    showNum = s;
    // keepAspect may have been set after the widget woke.
    if (scaleGeneration != engine::Screen::generation() || keepAspect) {
        globalScale = ScreenFactors();
        scaleGeneration = engine::Screen::generation();
    }
    numConvertToTextureShow(s, z_layer, a);
}

void ShowNum::show(int num, int z_layer, NumberAlignment a) { show(std::to_string(num), z_layer, a); }

void ShowNum::show(int num, int z_layer, NumberAlignment a, int /*layer*/) { show(num, z_layer, a); }

bool ShowNum::GlyphSize(char c, float& width, float& height) const {
    auto k = SpecialChar.find(c);
    // SpecialChar is looked up first, so a digit listed there takes its special size too. Without
    // a matching size entry the ordinary size is still filled in, which lets the row keep
    // advancing, and false tells the caller to leave the glyph blank.
    if (k != std::string::npos) {
        if (k >= specialPixelInset.size()) {
            width = c >= '0' && c <= '9' ? pixelInset.width : punctuatePixelInset.width;
            height = c >= '0' && c <= '9' ? pixelInset.height : punctuatePixelInset.height;
            return false;
        }
        width = specialPixelInset[k].width;
        height = specialPixelInset[k].height;
        return true;
    }
    if (c < '0' || c > '9') {
        width = punctuatePixelInset.width;
        height = punctuatePixelInset.height;
    } else {
        width = pixelInset.width;
        height = pixelInset.height;
    }
    return true;
}

engine::Rect ShowNum::getIndexPixelInset(std::string_view s, int index, int positionIndex, NumberAlignment a) const {
    const engine::Rect& p = pixelInset;
    // Middle rows use one fixed pitch and ignore the per-character sizes. With x 100, width 20 and
    // no space, "123" gets positions -1, 0 and 1, and so x 80, 100 and 120.
    if (a == NumberAlignment::Middle) {
        const float j = static_cast<float>(positionIndex);
        return {p.x + j * p.width + j * space, p.y, p.width, p.height};
    }
    float w = 0.0f, h = 0.0f;
    float x = p.x;
    for (int i = 0; i < index && i < static_cast<int>(s.size()); ++i) {
        GlyphSize(s[i], w, h);
        x += w;
    }
    // Moves the row left by all widths but the last, so the last glyph starts at p.x. With digits
    // 20 wide and 'm' 30, "5705m" begins at p.x - 80; rightEdgeAligned shifts it 10 further left,
    // so 'm' ends at p.x + 20, where a lone digit would.
    if (a == NumberAlignment::Right) {
        for (int i = 0; i + 1 < static_cast<int>(s.size()); ++i) {
            GlyphSize(s[i], w, h);
            x -= w;
        }
        if (rightEdgeAligned && !s.empty()) {
            GlyphSize(s.back(), w, h);
            x += p.width - w;
        }
    }
    GlyphSize(index < static_cast<int>(s.size()) ? s[index] : '0', w, h);
    return {x, p.y, w, h};
}

engine::Rect ShowNum::getScaledPixelInset(const engine::Rect& r) const {
    return {r.x * globalScale.x, r.y * globalScale.y, r.width * globalScale.x, r.height * globalScale.y};
}

void ShowNum::numConvertToTextureShow(const std::string& s, int z_layer, NumberAlignment a) {
    const int n = static_cast<int>(s.size());
    const int k0 = a == NumberAlignment::Middle ? -(n / 2) : 0;
    for (int i = 0; i < n; ++i) {
        engine::Rect r = getIndexPixelInset(s, i, i + k0, a);
        engine::GameObject* g = glyph(i);
        if (!g) break;  // the pool is full: the rest of the text is not shown
        const char c = s[static_cast<size_t>(i)];
        g->SetName(std::string("num") + c);
        auto* img = g->GetComponent<engine::ScreenImage>();
        if (!img) continue;
        float w = 0.0f, h = 0.0f;
        const bool sized = GlyphSize(c, w, h);
        if (!sized && !warnedMissingSize_) {
            warnedMissingSize_ = true;
            engine::Debug::LogWarning(std::string("[ui] '") + c + "' on '" + gameObject().name() +
                                      "' is a special character without a size entry; drawn blank");
        }
        const int entry = GlyphEntry(c);
        if (sized && entry >= 0 && entry < static_cast<int>(numberTextures.size()))
            img->texture = numberTextures[static_cast<size_t>(entry)];
        else
            img->texture.reset();
        // Only the depth goes into the transform; the place in the row is carried by pixelInset.
        localPostion = {0.0f, 0.0f, static_cast<float>(z_layer)};
        localScale = {0.0f, 0.0f, 1.0f};
        g->transform().SetLocalPosition(localPostion);
        g->transform().SetLocalScale(localScale);
        img->pixelInset = getScaledPixelInset(r);
        // The fit has to match the factors that went into globalScale, and keepAspect may have
        // changed since InitPool set Stretch.
        img->fit = keepAspect ? engine::ScreenFit::EqualRatio : engine::ScreenFit::Stretch;
    }
}
