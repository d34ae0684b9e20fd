#include "content/hud/HudContent.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/ui/ScreenImages.h"
#include "content/ui/UiCanvas.h"
#include "core/Slots.h"
#include "engine/animation/Animation.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Scene.h"
#include "race/CarGameLogic.h"
#include "race/CarSmoothFollow.h"
#include "race/CountDown.h"
#include "race/GameInUIShowNum.h"
#include "ui/ScalMap.h"
#include "ui/UI3D.h"

using engine::Color;
using engine::GameObject;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr std::string_view kBold = "DejaVuSans-Bold";

std::shared_ptr<engine::Texture> TextTexture(std::string_view text, int pixelSize, const Color& top, const Color& bottom) {
    // The size follows from the font's metrics; the text is drawn when the pixels are first read.
    constexpr int kOutline = 2;
    const uicanvas::Size size = uicanvas::TextMaskSize(kBold, text, pixelSize);
    const int w = std::max(1, size.width + 2 * kOutline), h = std::max(1, size.height + 2 * kOutline);
    return uicanvas::Deferred(w, h, [text = std::string(text), pixelSize, w, h, top, bottom] {
        const uicanvas::Mask m = uicanvas::TextMask(kBold, text, pixelSize);
        const uicanvas::Mask outline = uicanvas::Dilate(m, kOutline);
        uicanvas::Canvas c(w, h);
        c.DrawMask(outline, 0, 0, Color(0, 0, 0, 0.8f), Color(0, 0, 0, 0.8f));
        c.DrawMask(m, (outline.width - m.width) / 2, (outline.height - m.height) / 2, top, bottom);
        return c.ToTexture();
    });
}

constexpr std::string_view kGlyphRows[kHudAtlasRows] = {"0123456789:m", "0123456789/m"};

// A glyph as large as fits its cell inside the padding and the outline.
uicanvas::Mask CellGlyph(char glyph) {
    const int maxW = kHudCellW - 2 * (kHudCellPad + kHudOutline), maxH = kHudCellH - 2 * (kHudCellPad + kHudOutline);
    for (int size = kHudCellH - 2;; --size) {
        uicanvas::Mask m = uicanvas::TextMask(kBold, std::string_view(&glyph, 1), size);
        if ((m.width <= maxW && m.height <= maxH) || size <= 4) return m;
    }
}

std::shared_ptr<engine::Texture> DigitAtlasNow() {
    const int cells = static_cast<int>(kGlyphRows[0].size());
    uicanvas::Canvas c(kHudCellW * cells, kHudCellH * kHudAtlasRows);
    const Color ink(0.02f, 0.03f, 0.06f, 0.9f);
    for (int row = 0; row < kHudAtlasRows; ++row)
        for (int i = 0; i < cells; ++i) {
            const uicanvas::Mask m = CellGlyph(kGlyphRows[row][static_cast<size_t>(i)]);
            const uicanvas::Mask outline = uicanvas::Dilate(m, kHudOutline);
            const int x = i * kHudCellW + (kHudCellW - outline.width) / 2;
            // Rows are counted from the top, as the widgets cut them; the canvas runs bottom-up.
            const int y = (kHudAtlasRows - 1 - row) * kHudCellH + (kHudCellH - outline.height) / 2;
            c.DrawMask(outline, x, y, ink, ink);
            c.DrawMask(m, x + (outline.width - m.width) / 2, y + (outline.height - m.height) / 2, Color(1, 1, 1, 1),
                       Color(0.85f, 0.9f, 1, 1));
        }
    return c.ToTexture();
}

// Fitting each glyph to its cell takes several tries, so the atlas is drawn when first read. Its
// smaller pictures keep the digits smooth in a small window.
std::shared_ptr<engine::Texture> DigitAtlas() {
    const int cells = static_cast<int>(kGlyphRows[0].size());
    auto atlas = uicanvas::Deferred(kHudCellW * cells, kHudCellH * kHudAtlasRows, DigitAtlasNow);
    atlas->filterMode = engine::FilterMode::Trilinear;
    return atlas;
}

std::shared_ptr<engine::Material> MaterialOf(std::string_view shader, std::shared_ptr<engine::Texture> texture) {
    auto m = std::make_shared<engine::Material>(shader);
    if (texture) m->SetMainTexture(std::move(texture));
    return m;
}

void UseAtlasRow(GameInUIShowNum& w, int row) {
    // Digits keep their shape in a window of any proportions.
    w.keepAspect = true;
    const float y = static_cast<float>(row * kHudCellH);
    w.UIImageRect = Rect{0, y, static_cast<float>(kHudCellW), static_cast<float>(kHudCellH)};
    w.StartPosition = Vector2(0, y);
    w.PanelSize = Vector2(static_cast<float>(kHudCellW * 12), static_cast<float>(kHudCellH * kHudAtlasRows));
    w.material = engine::Materials::Find("HudDigits");
}

// A HUD number on an atlas row, at the world origin as the widget expects.
GameInUIShowNum& HudNumber(const std::string& name, GameObject* parent, const Rect& screen, engine::Camera* camera,
                           int row = kHudTimeRow) {
    GameObject& o = GameObject::Create(name, parent);
    auto& w = o.AddComponent<GameInUIShowNum>();
    w.UIScreenRect = screen;
    UseAtlasRow(w, row);
    w.LookCamera = camera;
    return w;
}

// A screen image at a reference-pixel point (centre), sized in reference pixels. Lettering keeps its
// shape in a window of any proportions; only a full-screen wash stretches with it.
GameObject& ScreenPicture(const std::string& name, GameObject* parent, const std::string& texture, Vector2 centre,
                          Vector2 size, float depth, screenimages::Fit fit = screenimages::Fit::EqualRatio) {
    const Vector2 at = screenimages::Fraction(centre.x, centre.y);
    return screenimages::Centred(name, parent, Vector3(at.x, at.y, depth), engine::Textures::TryFind(texture), size.x,
                                 size.y, fit);
}

// A flat quad over a screen rectangle given in reference pixels, built through the interface
// camera at `depth`; `mirrored` runs u from 1 on the left to 0 on the right.
GameObject& ScreenQuad(const std::string& name, GameObject& parent, const engine::Camera& cam, Rect ref, float depth,
                       bool mirrored, std::shared_ptr<engine::Material> material) {
    // A 3D interface quad over a reference rectangle; it lays itself out again after a resize.
    GameObject& o = GameObject::Create(name, &parent);
    auto& quad = o.AddComponent<UI3D>();
    quad.UIScreenRect = ref;
    quad.depth = depth;
    quad.isXRever = mirrored;
    quad.material = std::move(material);
    quad.LookCamera = engine::Ref<engine::Camera>(const_cast<engine::Camera*>(&cam));
    return o;
}

}  // namespace

char HudGlyph(int row, int cell) {
    if (row < 0 || row >= kHudAtlasRows || cell < 0 || cell >= static_cast<int>(kGlyphRows[row].size())) return '?';
    return kGlyphRows[row][static_cast<size_t>(cell)];
}

char HudGlyphAt(engine::Vector2 uv) {
    const int cell = static_cast<int>(std::floor(uv.x * static_cast<float>(kGlyphRows[0].size())));
    const int fromBottom = static_cast<int>(std::floor(uv.y * static_cast<float>(kHudAtlasRows)));
    return HudGlyph(kHudAtlasRows - 1 - fromBottom, cell);
}

std::shared_ptr<engine::Texture> DrawMiniMapTexture(const std::vector<Vector3>& line, const Vector3& tl, const Vector3& br,
                                                    int size) {
    auto tex = std::make_shared<engine::Texture>(size, size, Color::clear);
    const float w = br.x - tl.x, d = br.z - tl.z;
    if (line.size() < 2 || w == 0.0f || d == 0.0f) return tex;
    const float radius = static_cast<float>(size) * 0.014f + 1.0f;
    // A dark edge under the light road, so the map reads over snow and sky as well as grass.
    const float edge = radius + std::max(1.5f, static_cast<float>(size) * 0.008f);
    auto toPixel = [&](const Vector3& p) {
        return Vector2((p.x - tl.x) / w * static_cast<float>(size), (1.0f - (p.z - tl.z) / d) * static_cast<float>(size));
    };
    auto stroke = [&](float r, const Color& colour) {
        for (size_t i = 0; i < line.size(); ++i) {
            const Vector2 a = toPixel(line[i]), b = toPixel(line[(i + 1) % line.size()]);
            const int steps = std::max(1, static_cast<int>(glm::length(b - a)));
            for (int k = 0; k <= steps; ++k) {
                const Vector2 p = a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps));
                for (int y = static_cast<int>(p.y - r); y <= static_cast<int>(p.y + r); ++y)
                    for (int x = static_cast<int>(p.x - r); x <= static_cast<int>(p.x + r); ++x) {
                        const float dist = glm::length(Vector2(static_cast<float>(x), static_cast<float>(y)) - p);
                        if (dist <= r) tex->SetPixel(x, y, colour);
                    }
            }
        }
    };
    stroke(edge, Color(0.06f, 0.07f, 0.1f, 0.85f));
    stroke(radius, Color(0.92f, 0.92f, 0.95f, 0.9f));
    tex->Apply();
    return tex;
}

// A disc of `fill` with a rim of `rim` at its edge, smooth edged, drawn when first read.
static std::shared_ptr<engine::Texture> MiniMapDisc(int size, const Color& fill, const Color& rim) {
    auto tex = uicanvas::Painted(size, size, [=](engine::Texture& t) {
        const float c = size * 0.5f, r = size * 0.5f - 1.0f, band = size * 0.06f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
                const float inside = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
                const float onRim = std::clamp(d - (r - band) + 0.5f, 0.0f, 1.0f);
                const Color k = Color::Lerp(fill, rim, onRim);
                t.SetPixel(x, y, Color(k.r, k.g, k.b, k.a * inside));
            }
    });
    tex->filterMode = engine::FilterMode::Trilinear;
    return tex;
}

// The speed strip: cool to hot with a notch every eighth. The gauge's u runs from 1 at its left
// end, so the picture is painted mirrored.
static std::shared_ptr<engine::Texture> SpeedGaugeTexture() {
    constexpr int kW = 256, kH = 16;
    auto tex = std::make_shared<engine::Texture>(kW, kH, Color(0, 0, 0, 0));
    const Color cool(0.15f, 0.85f, 1.0f, 1.0f), warm(1.0f, 0.85f, 0.2f, 1.0f), hot(1.0f, 0.25f, 0.1f, 1.0f);
    for (int x = 0; x < kW; ++x) {
        const float t = 1.0f - (static_cast<float>(x) + 0.5f) / kW;  // 0 at the gauge's left end
        Color c = t < 0.6f ? Color::Lerp(cool, warm, t / 0.6f) : Color::Lerp(warm, hot, (t - 0.6f) / 0.4f);
        const bool notch = x % (kW / 8) == 0;
        for (int y = 0; y < kH; ++y) {
            // Brighter through the middle, darker at the rims, so the strip reads as a tube.
            const float across = std::fabs((static_cast<float>(y) + 0.5f) / kH - 0.5f) * 2.0f;
            const float shade = notch ? 0.35f : 1.0f - 0.45f * across * across;
            tex->SetPixel(x, y, Color(c.r * shade, c.g * shade, c.b * shade, 0.92f));
        }
    }
    tex->Apply();
    return tex;
}

void RegisterHudContent() {
    engine::Textures::Register("HudDigitAtlas", DigitAtlas());
    engine::Materials::Register("HudDigits", MaterialOf("Unlit/Transparent", engine::Textures::TryFind("HudDigitAtlas")));
    const Color gold(1.0f, 0.85f, 0.3f, 1.0f), orange(1.0f, 0.5f, 0.1f, 1.0f);
    engine::Textures::Register("ReadyThree", TextTexture("3", 120, gold, orange));
    engine::Textures::Register("ReadyTwo", TextTexture("2", 120, gold, orange));
    engine::Textures::Register("ReadyOne", TextTexture("1", 120, gold, orange));
    engine::Textures::Register("ReadyGo", TextTexture("GO!", 120, Color(0.5f, 1, 0.4f, 1), Color(0.1f, 0.7f, 0.2f, 1)));
    engine::Textures::Register("NextLapTips", TextTexture("NEXT LAP", 40, gold, orange));
    engine::Textures::Register("LastLapTips", TextTexture("FINAL LAP", 40, gold, orange));
    engine::Textures::Register("ElimationsTips", TextTexture("ELIMINATED!", 40, Color(1, 0.4f, 0.3f, 1), Color(0.8f, 0.1f, 0.1f, 1)));
    engine::Textures::Register("WrongDirectionTips", TextTexture("WRONG WAY", 44, Color(1, 0.3f, 0.3f, 1), Color(0.8f, 0, 0, 1)));
    engine::Textures::Register("CrashBkGround", std::make_shared<engine::Texture>(4, 4, Color(0.6f, 0.0f, 0.0f, 0.35f)));
    engine::Textures::Register("SpeedGauge", SpeedGaugeTexture());
    engine::Textures::Register("SpeedGaugeTrack", std::make_shared<engine::Texture>(4, 4, Color(0.05f, 0.06f, 0.09f, 0.6f)));
    engine::Textures::Register("NitroGauge", std::make_shared<engine::Texture>(64, 4, Color(1.0f, 0.45f, 0.1f, 0.9f)));
    engine::Textures::Register("NitroGaugeEmpty", std::make_shared<engine::Texture>(64, 4, Color(0.08f, 0.08f, 0.1f, 0.85f)));
    engine::Textures::Register("MiniMapFlag", std::make_shared<engine::Texture>(4, 4, Color(1.0f, 0.2f, 0.2f, 1.0f)));
    engine::Textures::Register("MiniMapBackdrop", MiniMapDisc(256, Color(0.04f, 0.06f, 0.1f, 0.62f), Color(0.85f, 0.9f, 1.0f, 0.85f)));
    engine::Textures::Register("MiniMapPlayer", MiniMapDisc(64, Color(1.0f, 0.85f, 0.2f, 1.0f), Color(0.05f, 0.05f, 0.08f, 1.0f)));
    engine::Materials::Register("CameraCover", MaterialOf("Unlit/TintColor", std::make_shared<engine::Texture>(2, 2, Color::white)));
    // Lap rows and the survival distance are made at run time from these.
    for (const char* name : {"LapShowTimeRow", "DistanceShow"}) {
        engine::Templates::Register(name, [name]() -> GameObject& {
            GameObject& o = GameObject::Create(name);
            UseAtlasRow(o.AddComponent<GameInUIShowNum>(), kHudTimeRow);
            return o;
        });
    }
}

void BuildRaceCamera(GameObject& mainCamera, int track) {
    auto* anim = mainCamera.GetComponent<engine::Animation>();
    if (!anim) anim = &mainCamera.AddComponent<engine::Animation>();
    // A high sweep over the start, a little different per track, ending in the grid tour.
    const float side = 20.0f + 6.0f * static_cast<float>(track % 3);
    engine::AnimationClip intro("Intro");
    intro.SetCurve("localPosition.x", engine::AnimationCurve::EaseInOut(0.0f, -side, 4.0f, side));
    intro.SetCurve("localPosition.y", engine::AnimationCurve::EaseInOut(0.0f, 30.0f, 4.0f, 8.0f));
    intro.SetCurve("localPosition.z", engine::AnimationCurve::EaseInOut(0.0f, -40.0f, 4.0f, 10.0f));
    intro.AddEvent({0.0f, "StartAlphaEvent", {}});
    intro.AddEvent({4.0f, "OverLookScence", {}});
    anim->AddClip(intro, "Intro");
    anim->clip = "Intro";
    anim->playAutomatically = true;
    auto& follow = mainCamera.AddComponent<CarSmoothFollow>();
    follow.cookShadersCover = engine::Materials::Find("CameraCover");
    // No speed is taken off the samples: a negative mean would push the camera back at low speed.
    follow.preSpeed = 0.0f;
    follow.distanceSnapTime = 0.5f;
    // The cover the grid tour dips to black, clear until then.
    if (follow.cookShadersCover) follow.cookShadersCover->SetColor("_TintColor", Color(0, 0, 0, 0));
    follow.CreateCameraCoverPlane();
}

void BuildRaceHud(CarGameLogic& logic, GameObject& uiCamera, const std::vector<Vector3>& line) {
    engine::Camera* cam = uiCamera.GetComponent<engine::Camera>();
    logic.UICamera = &uiCamera;
    GameObject& root = GameObject::Create("GameUIRoot");
    logic.GameUIRoot = &root;
    // Under the nitro bar; the lap and place on the left; the clock under the speed strip, clear of
    // the pause button.
    logic.SpeedShow = &HudNumber("SpeedShow", &root, Rect{400, 410, 16, 24}, cam);
    logic.LapShow = &HudNumber("LapShow", &root, Rect{32, 440, 16, 24}, cam, kHudCountRow);
    logic.PositionShow = &HudNumber("PositionShow", &root, Rect{32, 410, 16, 24}, cam, kHudCountRow);
    logic.TimeShow = &HudNumber("TimeShow", &root, Rect{608, 418, 16, 24}, cam);
    GameObject& countDown = GameObject::Create("CountDownShow", &root);
    logic.CountDownShowObject = &countDown;
    logic.CountDownNum = &HudNumber("CountDownNum", &countDown, Rect{392, 300, 24, 36}, cam);
    logic.LapShowTips1Object = &ScreenPicture("NextLapTips", &root, "NextLapTips", {400, 330}, {200, 44}, 5);
    logic.LapShowTips2Object = &ScreenPicture("LastLapTips", &root, "LastLapTips", {400, 330}, {220, 44}, 5);
    logic.ElimationsTipsObject = &ScreenPicture("ElimationsTips", &root, "ElimationsTips", {400, 280}, {260, 44}, 5);
    logic.wrongDirectionTipsObject = &ScreenPicture("WrongDirectionTips", &root, "WrongDirectionTips", {400, 240}, {260, 50}, 5);
    logic.LapShowTimePref = "LapShowTimeRow";
    logic.DistanceShowPref = "DistanceShow";

    GameObject& gauge = GameObject::Create("SpeedRange", &root);
    gauge.AddComponent<engine::MeshFilter>();
    auto speedMaterial = MaterialOf("Progress/Gauge", engine::Textures::TryFind("SpeedGauge"));
    speedMaterial->SetFloat("_FromEnd", 1.0f);  // fills from the left, where the gauge's u is 1
    gauge.AddComponent<engine::MeshRenderer>().SetMaterial(speedMaterial);
    gauge.SetLayer(uiCamera.layer());
    logic.SpeedRange = &gauge;
    // The nitro gauge: a full bar under a cover whose "_Progress" is the empty share, taken from
    // the right; the controller writes 1 - fill.
    logic.NitroRangeMaterial = MaterialOf("Progress/Gauge", engine::Textures::TryFind("NitroGaugeEmpty"));
    if (cam) {
        GameObject& nitro = GameObject::Create("NitroRange", &root);
        const Rect bar{250, 438, 300, 8};
        ScreenQuad("NitroBar", nitro, *cam, bar, 1.0f, false, MaterialOf("Unlit/Transparent", engine::Textures::TryFind("NitroGauge")));
        ScreenQuad("NitroCover", nitro, *cam, bar, 0.9f, true, logic.NitroRangeMaterial);
        logic.NitroRangeMaterial->SetFloat("_Progress", 1.0f);
        // The speed strip's empty track, just behind the gauge and hidden with it.
        ScreenQuad("SpeedRangeTrack", gauge, *cam, Rect{178.5f, 450, 443, 28}, 1.1f, false,
                   MaterialOf("Unlit/Transparent", engine::Textures::TryFind("SpeedGaugeTrack")));
    }

    logic.CrashBkGround = &ScreenPicture("CrashBkGround", nullptr, "CrashBkGround", {400, 240}, {800, 480}, 4,
                                        screenimages::Fit::Stretch);
    logic.CrashBkGround->SetActive(false);

    // The countdown picture with its six Clock events, one a second.
    GameObject& go = ScreenPicture("CountDown", nullptr, "ReadyThree", {400, 260}, {160, 160}, 6);
    go.GetComponent<engine::ScreenImage>()->enabled = false;
    auto& cd = go.AddComponent<CountDown>();
    cd.third = engine::Textures::TryFind("ReadyThree");
    cd.Two = engine::Textures::TryFind("ReadyTwo");
    cd.one = engine::Textures::TryFind("ReadyOne");
    cd.GO = engine::Textures::TryFind("ReadyGo");
    auto& anim = go.AddComponent<engine::Animation>();
    engine::AnimationClip clock("CountDown");
    for (int i = 0; i < 6; ++i) clock.AddEvent({0.05f + static_cast<float>(i), "Clock", {}});
    anim.AddClip(clock, "CountDown");
    anim.clip = "CountDown";
    anim.playAutomatically = false;
    logic.CountDown = &cd;

    // The mini-map: a plane in front of the interface camera showing a window of the track map.
    GameObject& mapRoot = GameObject::Create("MapRoot");
    logic.MapRoot = &mapRoot;
    GameObject& plane = GameObject::Create("MiniMap", &mapRoot);
    plane.SetLayer(uiCamera.layer());
    auto& filter = plane.AddComponent<engine::MeshFilter>();
    filter.mesh = engine::Primitives::QuadMesh();
    filter.mesh = std::make_shared<engine::Mesh>(*filter.mesh);  // its own uvs are rewritten each frame
    // The round window's shader reads each corner's place in the quad from its colour.
    std::vector<Color> place;
    for (const Vector2& uv : filter.mesh->uv()) place.emplace_back(uv.x, uv.y, 0.0f, 1.0f);
    filter.mesh->SetColors(std::move(place));
    GameObject* tl = GameObject::FindWithTag("sceneCorner_TL");
    GameObject* br = GameObject::FindWithTag("sceneCorner_BR");
    std::shared_ptr<engine::Texture> map =
        tl && br ? DrawMiniMapTexture(line, tl->transform().position(), br->transform().position(), 512)
                 : std::make_shared<engine::Texture>(4, 4, Color::clear);
    auto mapMaterial = MaterialOf("Unlit/MiniMap", map);
    mapMaterial->SetFloat("_Round", 1.0f);  // round, so its shape stays as it turns
    plane.AddComponent<engine::MeshRenderer>().SetMaterial(mapMaterial);
    if (cam) {
        // On the left, between the lap and place texts and the controls of every scheme, round and
        // whole on the screen whatever its shape (its point stretches, its size does not).
        auto& pin = plane.AddComponent<ScalMap>();
        pin.screenPoint = screenimages::Fraction(86.0f, 292.0f);
        pin.distance = 2.0f;
        pin.referencePixels = 136.0f;
        pin.UICamera = engine::Ref<engine::Camera>(cam);
    }
    logic.MiniMapGameObject = &plane;
    // A dark disc with a light rim behind the map, so it reads over snow, sky and buildings, and a
    // dot where the player is, in front of the road. Both are round, so the map's turn leaves them.
    auto disc = [&](const char* name, const char* texture, float size, float towardsCamera) {
        GameObject& o = GameObject::Create(name, &plane);
        o.SetLayer(uiCamera.layer());
        o.transform().SetLocalPosition(Vector3(0.0f, towardsCamera, 0.0f));
        o.transform().SetLocalScale(Vector3(size));
        o.AddComponent<engine::MeshFilter>().mesh = engine::Primitives::QuadMesh();
        o.AddComponent<engine::MeshRenderer>().SetMaterial(MaterialOf("Unlit/Transparent", engine::Textures::TryFind(texture)));
    };
    disc("MiniMapBackdrop", "MiniMapBackdrop", 1.06f, -0.5f);
    disc("MiniMapPlayer", "MiniMapPlayer", 0.11f, 0.6f);
    for (int k = 0; k < Slots::kRacers; ++k) {
        GameObject& flag = GameObject::Create("CarFlag" + std::to_string(k + 1), &plane);
        flag.SetLayer(uiCamera.layer());
        flag.transform().SetLocalScale(Vector3(0.06f));
        flag.AddComponent<engine::MeshFilter>().mesh = engine::Primitives::QuadMesh();
        flag.AddComponent<engine::MeshRenderer>().SetMaterial(MaterialOf("Unlit/Transparent", engine::Textures::TryFind("MiniMapFlag")));
        logic.AIGameObjectFlag[k] = &flag;
    }
    mapRoot.SetActive(false);
}
