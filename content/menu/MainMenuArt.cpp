/*
 * Draws the menu's pictures in code and builds the screen objects that show them. RegisterArt puts
 * textures into engine::Textures under fixed names, and Image and Button look pictures up there by
 * name, so a picture has to be registered before an object asks for it. Text, tiles, the backdrop
 * and the loading picture go through uicanvas::Deferred, which takes the size now and a drawing
 * step to run later; the veil is drawn on the spot. Text and tile sizes come in reference pixels
 * and are multiplied by kScale to get texels.
 */
#include "content/menu/MainMenuArt.h"

#include <algorithm>
#include <cmath>

#include "content/UiContent.h"
#include "content/ui/ScreenImages.h"
#include "content/ui/UiCanvas.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/Texture.h"
#include "ui/MySingleTouchPointButton.h"
#include "ui/ShowNum.h"

using engine::Color;
using engine::GameObject;
using engine::Rect;
using engine::Texture;

namespace menuart {

namespace {
constexpr std::string_view kFont = "DejaVuSans-Bold";
constexpr int kScale = UiContent::kTexelsPerReferencePixel;
}  // namespace

namespace {
std::shared_ptr<Texture> TextTextureNow(const std::string& text, int w, int h, const Color& top, const Color& bottom) {
    uicanvas::Canvas canvas(w * kScale, h * kScale);
    uicanvas::Mask mask = uicanvas::TextMask(kFont, text, static_cast<int>(h * kScale * 0.7f));
    if (mask.ink.width > canvas.width() * 0.94f && mask.ink.width > 0.0f)
        mask = uicanvas::TextMask(kFont, text, static_cast<int>(h * kScale * 0.7f * canvas.width() * 0.94f / mask.ink.width));
    const uicanvas::Mask shadow = uicanvas::Dilate(mask, kScale);
    // The ink may start away from the mask's origin, so its offset is taken off after centring:
    // 300 texels of ink starting at 5 on a 400-texel canvas give x = 50 - 5 = 45.
    const int x = static_cast<int>(std::lround((canvas.width() - mask.ink.width) * 0.5f - mask.ink.x));
    const int y = static_cast<int>(std::lround((canvas.height() - mask.ink.height) * 0.5f - mask.ink.y));
    // The shadow goes down first so that the letters cover it.
    canvas.DrawMask(shadow, x + kScale, y - kScale, {0, 0, 0, 0.65f}, {0, 0, 0, 0.65f});
    canvas.DrawMask(mask, x, y, top, bottom);
    return canvas.ToTexture();
}

std::shared_ptr<Texture> TileTextureNow(int w, int h, const Color& top, const Color& bottom, const Color& outline,
                                        const std::string& title, float titleAt, float titleSize) {
    uicanvas::Canvas canvas(w * kScale, h * kScale);
    const Rect outer{1.0f, 1.0f, canvas.width() - 2.0f, canvas.height() - 2.0f};
    // The 30% limit keeps the corners in proportion on low tiles; it takes over below a height of
    // about 53 reference pixels.
    const float radius = std::min(16.0f * kScale, outer.height * 0.3f);
    canvas.FillRoundedRect(outer, radius, top, bottom);
    canvas.StrokeRoundedRect(outer, radius, 2.0f * kScale, outline);
    if (!title.empty()) {
        // With the default titleSize of 0.2 the cap of 26 reference pixels takes over once the
        // tile is higher than 130.
        int size = std::min(static_cast<int>(h * kScale * titleSize), 26 * kScale);
        uicanvas::Mask text = uicanvas::TextMask(kFont, title, size);
        if (text.ink.width > canvas.width() * 0.9f && text.ink.width > 0.0f) {
            size = static_cast<int>(size * canvas.width() * 0.9f / text.ink.width);
            text = uicanvas::TextMask(kFont, title, size);
        }
        const int x = static_cast<int>(std::lround((canvas.width() - text.ink.width) * 0.5f - text.ink.x));
        // Canvas rows run bottom-up, so titleAt counts from the bottom edge: 0.8 puts the title's
        // middle four fifths of the way up.
        const int y = static_cast<int>(std::lround(canvas.height() * titleAt - text.ink.height * 0.5f - text.ink.y));
        canvas.DrawMask(uicanvas::Dilate(text, kScale), x + kScale, y - kScale, {0, 0, 0, 0.6f}, {0, 0, 0, 0.6f});
        canvas.DrawMask(text, x, y, {1, 1, 1, 1}, {0.88f, 0.92f, 0.98f, 1});
    }
    return canvas.ToTexture();
}
}  // namespace

std::shared_ptr<Texture> TextTexture(std::string_view text, int w, int h, const Color& top, const Color& bottom) {
    // The text is copied into a string because the drawing step can run after the caller's
    // characters are gone. The size given here must match the canvas that TextTextureNow makes.
    return uicanvas::Deferred(w * kScale, h * kScale, [text = std::string(text), w, h, top, bottom] {
        return TextTextureNow(text, w, h, top, bottom);
    });
}

std::shared_ptr<Texture> TileTexture(int w, int h, const Color& top, const Color& bottom, const Color& outline,
                                     std::string_view title, float titleAt, float titleSize) {
    // The init capture replaces the view with an owned string; the plain [=] would keep just a
    // pointer to the caller's text.
    return uicanvas::Deferred(w * kScale, h * kScale, [=, title = std::string(title)] {
        return TileTextureNow(w, h, top, bottom, outline, title, titleAt, titleSize);
    });
}

namespace {
// One texel per reference pixel: it is drawn stretched over the whole screen anyway.
constexpr int kBackdropW = 800, kBackdropH = 480;

std::shared_ptr<Texture> BackdropTextureNow(const Color& skyTop, const Color& skyBottom, const Color& ground) {
    const int w = kBackdropW, h = kBackdropH, horizon = 250;
    uicanvas::Canvas canvas(w, h);
    canvas.FillRoundedRect({0, static_cast<float>(horizon), static_cast<float>(w), static_cast<float>(h - horizon)},
                           0.0f, skyTop, skyBottom);
    canvas.FillRoundedRect({0, 0, static_cast<float>(w), static_cast<float>(horizon)}, 0.0f,
                           {ground.r * 1.15f, ground.g * 1.15f, ground.b * 1.15f, 1}, ground);
    // The road narrows to a point on the horizon, with a dashed centre line.
    const float cx = w * 0.5f;
    // Works row by row from the bottom edge up. The road's half-width shrinks from 400, the full
    // picture, at row 0 to about 21.5 just under the horizon, and its painted lines thin from 12
    // to about 2 texels.
    for (int y = 0; y < horizon; ++y) {
        const float depth = static_cast<float>(horizon - y) / horizon;  // 1 at the bottom edge
        const float half = 20.0f + 380.0f * depth;
        const float line = 2.0f + 10.0f * depth;
        // The power squeezes the dashes together towards the horizon, as perspective would. Depth
        // 1 gives 24, remainder 0, so a dash; depth 0.5 gives about 18.8, remainder 0.8, still a
        // dash.
        const bool dash = std::fmod(std::pow(depth, 0.35f) * 24.0f, 2.0f) < 1.0f;
        for (int x = static_cast<int>(cx - half); x <= static_cast<int>(cx + half); ++x) {
            canvas.Blend(x, y, {0.16f, 0.17f, 0.20f, 1}, 1.0f);
            // True for the outermost `line` texels of the road on both sides: at the bottom row,
            // distances from 388 to 400 from the centre. It is blended after the asphalt so that
            // it stays visible.
            const float edge = std::abs(std::abs(x - cx) - half + line * 0.5f);
            if (edge < line * 0.5f) canvas.Blend(x, y, {0.92f, 0.92f, 0.88f, 1}, 1.0f);
            if (dash && std::abs(x - cx) < line * 0.4f) canvas.Blend(x, y, {1.0f, 0.82f, 0.25f, 1}, 1.0f);
        }
    }
    // Light streaks across the sky.
    for (int k = 0; k < 7; ++k) {
        const float y0 = horizon + 30.0f + 27.0f * k;
        // 37 leaves 2 when divided by 7, so the streaks take the columns 0, 2, 4, 6, 1, 3, 5: each
        // column once, without forming a plain diagonal.
        const float x0 = 60.0f + 97.0f * ((k * 37) % 7);
        canvas.FillRoundedRect({x0, y0, 220.0f - 18.0f * k, 3.0f}, 1.5f, {1, 1, 1, 0.10f}, {1, 1, 1, 0.10f});
    }
    return canvas.ToTexture();
}
}  // namespace

// The colours are captured by value, since callers such as RegisterArt pass temporaries that are
// gone when the drawing runs.
std::shared_ptr<Texture> BackdropTexture(const Color& skyTop, const Color& skyBottom, const Color& ground) {
    // The road is recorded pixel by pixel (megabytes of drawing steps), so it is recorded only when drawn.
    return uicanvas::Deferred(kBackdropW, kBackdropH, [=] { return BackdropTextureNow(skyTop, skyBottom, ground); });
}

// The 200 x 120 canvas has the same 5:3 shape as the 800 x 480 reference screen, so stretching it
// keeps the bands in place: the lowest quarter and the top fifth.
std::shared_ptr<Texture> VeilTexture() {
    const int w = 200, h = 120;
    uicanvas::Canvas canvas(w, h);
    // Dark bands under the bottom row of buttons and behind the logo; clear between them.
    canvas.FillRoundedRect({0, 0, static_cast<float>(w), 30.0f}, 0.0f, {0, 0, 0, 0}, {0, 0, 0, 0.55f});
    canvas.FillRoundedRect({0, 96.0f, static_cast<float>(w), 24.0f}, 0.0f, {0, 0, 0, 0.35f}, {0, 0, 0, 0});
    return canvas.ToTexture();
}

GameObject& Image(const std::string& name, GameObject* parent, float x, float y, float z, const std::string& texture,
                  float w, float h) {
    // An empty name means an image with no texture, and skips the lookup.
    return screenimages::Centred(name, parent, {x, y, z}, texture.empty() ? nullptr : engine::Textures::Find(texture), w,
                                 h);
}

MySingleTouchPointButton& Button(const std::string& name, GameObject* parent, float x, float y, float z,
                                 const std::string& texture, float w, float h, GameObject& target) {
    GameObject& g = Image(name, parent, x, y, z, texture, w, h);
    auto& button = g.AddComponent<MySingleTouchPointButton>();
    button.normalTexture = engine::Textures::TryFind(texture);
    button.activatedTexture = engine::Textures::TryFind(texture + "_pressed");
    button.currentState = TouchButton::ActiveState::CHANGE;
    button.ReciveMessage = &target;
    return button;
}

// Each digit's box is 0.69 of the glyph height wide and starts half a glyph below the object's
// position, which centres it vertically: a glyph of 40 gives a box 27.6 wide from -20 to 20.
ShowNum& Number(const std::string& name, GameObject* parent, float x, float y, float z, float glyph) {
    GameObject& g = GameObject::Create(name, parent);
    g.transform().SetLocalPosition({x, y, z});
    ShowNum& num = g.AddComponent<ShowNum>();
    num.numberTextures = UiContent::DigitTextures("DigitsGold");
    num.pixelInset = {0, -glyph * 0.5f, glyph * 0.69f, glyph};
    num.punctuatePixelInset = {0, 0, glyph * 0.4f, glyph};
    return num;
}

GameObject& LoadingOverlay(GameObject* parent, float z) {
    return Image("BkLoading", parent, 0.5f, 0.5f, z, "MenuLoading", 800.0f, 480.0f);
}

// Nothing starts the fade here, because automatic play is off; whoever owns the overlay plays it.
// The curve starts at half opacity, so at 0.2 s the alpha is 0.25.
void AddFadeClip(GameObject& overlay) {
    engine::AnimationClip clip("BkLoadingFade");
    clip.wrapMode = engine::WrapMode::Once;
    clip.SetCurve("tint.a", engine::AnimationCurve::Linear(0.0f, 0.5f, 0.4f, 0.0f), [](GameObject& o, float a) {
        // An object without a ScreenImage is left alone.
        if (auto* image = o.GetComponent<engine::ScreenImage>()) image->color.a = a;
    });
    auto& animation = overlay.AddComponent<engine::Animation>();
    animation.AddClip(clip);
    animation.clip = "BkLoadingFade";
    animation.playAutomatically = false;
}

void RegisterArt() {
    const Color white{1, 1, 1, 1}, pale{0.85f, 0.9f, 0.97f, 1};
    engine::Textures::Register("beijing", VeilTexture());
    engine::Textures::Register("beijing2", BackdropTexture({0.05f, 0.06f, 0.14f, 1}, {0.22f, 0.18f, 0.36f, 1},
                                                           {0.07f, 0.09f, 0.12f, 1}));
    engine::Textures::Register("MenuLogo", TextTexture("TORVANE", 420, 90, {1.0f, 0.86f, 0.30f, 1}, {0.96f, 0.46f, 0.10f, 1}));
    // Drawn at a quarter of the reference size and stretched by LoadingOverlay. The two colours
    // are locals, so the step takes copies.
    engine::Textures::Register("MenuLoading", uicanvas::Deferred(200, 120, [white, pale] {
        uicanvas::Canvas canvas(200, 120);
        canvas.FillRoundedRect({0, 0, 200, 120}, 0.0f, {0.02f, 0.02f, 0.04f, 1}, {0.02f, 0.02f, 0.04f, 1});
        const uicanvas::Mask text = uicanvas::TextMask(kFont, "LOADING", 20);
        canvas.DrawMask(text, static_cast<int>((200 - text.ink.width) * 0.5f - text.ink.x), 14, white, pale);
        return canvas.ToTexture();
    }));
}

}  // namespace menuart
