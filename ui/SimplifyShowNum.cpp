/*
 * Draws a short text as a row of glyph images, using a pool of child objects built once in Awake.
 * Each show first clears every texture, then gives the slots it needs a glyph texture and a pixel
 * rectangle one pitch apart, so slots past the end of the text stay blank. A show before Awake
 * finds no pool: it stores the text and draws nothing.
 */
#include "ui/SimplifyShowNum.h"

#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Application.h"
#include "ui/ImageScale.h"
#include "ui/ShowNum.h"

void SimplifyShowNum::Awake() {
    globalScale = ImageScale::ScreenFactors(engine::ScreenFit::Stretch);
    scaleGeneration = engine::Screen::generation();
    // Both lists grow in step, so one index names a child and that child's image.
    for (int i = 0; i < POOL_CAPTICY; ++i) {
        engine::GameObject& g = engine::GameObject::Create("num", &gameObject());
        g.SetLayer(gameObject().layer());
        // Created with zero scale and left so: the glyphs are sized by their pixel rects alone.
        g.transform().SetLocalScale({0.0f, 0.0f, 1.0f});
        auto& img = g.AddComponent<engine::ScreenImage>();
        img.fit = engine::ScreenFit::Stretch;
        pool_.emplace_back(&g);
        tempTexture.emplace_back(&img);
    }
    if (isAwakeShow) show(awakeShowStr, 5, NumberAlignment::Left);
}

engine::ScreenImage* SimplifyShowNum::GetTexture(int index) const {
    if (index < 0 || index >= static_cast<int>(tempTexture.size())) return nullptr;
    return tempTexture[static_cast<size_t>(index)].get();
}

void SimplifyShowNum::Hide() {
    for (auto& img : tempTexture)
        if (img) img->texture.reset();
}

void SimplifyShowNum::show(int num, int z_layer, NumberAlignment a) { show(std::to_string(num), z_layer, a); }

void SimplifyShowNum::show(const std::string& s, int z_layer, NumberAlignment a) {
    Hide();
    showNum = s;
    if (scaleGeneration != engine::Screen::generation()) {
        globalScale = ImageScale::ScreenFactors(engine::ScreenFit::Stretch);
        scaleGeneration = engine::Screen::generation();
    }
    const int n = static_cast<int>(s.size());
    // The cast cuts toward zero: five glyphs give -2.5, so k0 is -2 and the pitches run from -2 to
    // 2, while four glyphs run from -2 to 1.
    const int k0 = a == NumberAlignment::Middle ? static_cast<int>(-n * 0.5f) : 0;  // Right draws as Left
    for (int i = 0; i < n && i < POOL_CAPTICY; ++i) {
        engine::GameObject* g = i < static_cast<int>(pool_.size()) ? pool_[static_cast<size_t>(i)].get() : nullptr;
        engine::ScreenImage* img = GetTexture(i);
        if (!g || !img) break;
        const int entry = ShowNum::GlyphEntry(s[static_cast<size_t>(i)]);
        // A character without a texture leaves its slot blank but still takes one pitch, so the
        // glyphs after it keep their places.
        if (entry >= 0 && entry < static_cast<int>(numberTextures.size()))
            img->texture = numberTextures[static_cast<size_t>(entry)];
        else
            img->texture.reset();
        localPostion = {0.0f, 0.0f, static_cast<float>(z_layer)};
        g->transform().SetLocalPosition(localPostion);
        const float j = static_cast<float>(i + k0);
        // With pixelInset.x 100 and width 20, the glyph at j = -2 starts at 60 before scaling.
        const engine::Rect r{pixelInset.x + j * pixelInset.width, pixelInset.y, pixelInset.width, pixelInset.height};
        img->pixelInset = {r.x * globalScale.x, r.y * globalScale.y, r.width * globalScale.x, r.height * globalScale.y};
    }
}
