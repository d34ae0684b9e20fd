// The race overlays: the low-frame-rate dialog "Performance" and the first-race tutorial
// "Tutorials", with the tips' atlas, material and touch animations.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/overlay/OverlayArt.h"
#include "content/ui/ScreenImages.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/ScreenText.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Scene.h"
#include "race/PerformanceTips.h"
#include "race/TutorialSelect.h"
#include "race/TutorialsControl.h"
#include "ui/DailogButton.h"
#include "ui/FontSelect.h"
#include "ui/UI3D.h"

using engine::Color;
using engine::GameObject;
using engine::Rect;
using engine::Vector3;

namespace {

constexpr char kTipsAtlas[] = "tutorial_tips_atlas";
constexpr char kTouchRing[] = "tutorial_touch_ring";
constexpr char kTipsMaterial[] = "TutorialTips";
constexpr float kDialogDepth = 20.0f;  // in front of the HUD and the pause menu
constexpr float kTipsTextDepth = 12.0f;

void AddDialogButton(GameObject& dialog, const char* name, const char* texture, float x) {
    GameObject& g = screenimages::Centred(name, dialog, x, 0.33f, kDialogDepth + 1.0f, engine::Textures::Find(texture),
                                          140.0f, 52.0f);
    auto& button = g.AddComponent<DailogButton>();
    button.normalTexture = engine::Textures::Find(texture);
    button.activatedTexture = engine::Textures::Find(std::string(texture) + "_pressed");
    button.currentState = TouchButton::ActiveState::CHANGE;
    button.ReciveMessage = &dialog;
}

// The dialog that the performance-tips state opens: a slow device is offered a lower quality.
// Its pieces are placed in screen fractions under an unscaled root.
GameObject& BuildPerformance() {
    GameObject& root = GameObject::Create("Performance");
    root.AddComponent<PerformanceTips>();

    // A shade over the whole screen: the race's tips and HUD must not read through the panel.
    screenimages::Centred("PerformanceShade", root, 0.5f, 0.5f, kDialogDepth - 0.5f,
                          std::make_shared<engine::Texture>(8, 8, Color(0.0f, 0.0f, 0.0f, 0.55f)), 800.0f, 480.0f);
    screenimages::Centred("PerformancePanel", root, 0.5f, 0.5f, kDialogDepth, engine::Textures::Find("ui_panel_dialog"),
                          480.0f, 300.0f);

    GameObject& text = GameObject::Create("PerformanceText", &root);
    text.transform().SetLocalPosition(Vector3(0.5f, 0.6f, kDialogDepth + 1.0f));
    auto& label = text.AddComponent<engine::ScreenText>();
    label.text = "The game is running slowly on this device.\nLower the quality in the options?";
    label.anchor = engine::TextAnchor::MiddleCenter;
    label.alignment = engine::TextAlignment::Center;
    label.color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    text.AddComponent<FontSelect>().textSize = FontSelect::FONT_MIDDLE;

    AddDialogButton(root, "PerformanceYes", "ui_button_yes", 0.38f);
    AddDialogButton(root, "PerformanceNo", "ui_button_no", 0.62f);
    return root;
}

// Where each tip's banner sits on the reference screen (y upward) and which atlas row it shows.
struct TipLayout {
    const char* name;
    int index;  // -1: no banner
};
constexpr std::array<TipLayout, 6> kTips{{
    {"TitleTips", 0},
    {"BrakeTips", 1},
    {"NitroTips", 2},
    {"DriftTips", 3},
    {"OptionsTips", 4},
    {"EnjoyGoTips", -1},  // no step leads to it
}};
// Under the speed gauge and clear of the HUD numbers on either side: the lap and place texts and the
// mini-map on the left, the time-trial lap times and the survival distance (from x 575) on the right.
const Rect kBannerScreenRect{160.0f, 344.0f, 400.0f, 50.0f};

void AddBanner(GameObject& tip, int index, const std::shared_ptr<engine::Material>& material) {
    GameObject& g = GameObject::Create("Banner", &tip);
    auto& item = g.AddComponent<UI3D>();
    item.UIScreenRect = kBannerScreenRect;
    item.UIImageRect = Rect{0.0f, static_cast<float>(index * overlayart::kRowHeight),
                            static_cast<float>(overlayart::kAtlasWidth), static_cast<float>(overlayart::kRowHeight)};
    item.PanelSize = engine::Vector2(static_cast<float>(overlayart::kAtlasWidth),
                                     static_cast<float>(TutorialSelect::TIPS_COUNT * overlayart::kRowHeight));
    // The banner's shift of 0.67 towards the camera leaves it 1.33 in front of the lens.
    item.depth = 2.0f;
    item.material = material;
    item.keepAspect = true;
    item.SetEnabled(false);  // the banner switches it on unless the device is low-end

    auto& text = g.AddComponent<engine::ScreenText>();
    text.anchor = engine::TextAnchor::MiddleCenter;
    text.alignment = engine::TextAlignment::Center;
    text.color = Color(1.0f, 0.92f, 0.45f, 1.0f);
    text.fontSize = std::max(12, screenimages::FontSize(22, screenimages::Fit::EqualRatio));
    text.fit = engine::ScreenFit::EqualRatio;
    text.font = "DejaVuSans-Bold";
    text.enabled = false;  // low-end devices show this instead of the quad

    auto& select = g.AddComponent<TutorialSelect>();
    select.ui3d = &item;
    select.uiText = &text;
    select.index = index;
    select.TextPosition = Vector3((kBannerScreenRect.x + kBannerScreenRect.width * 0.5f) / 800.0f,
                                  (kBannerScreenRect.y + kBannerScreenRect.height * 0.5f) / 480.0f, kTipsTextDepth);
    select.TextScale = Vector3(1.0f);
}

// One ring of a touch animation: it grows from a fingertip and fades, once a second.
GameObject& AddTouchRing(GameObject& tip, int k, float x, float y) {
    GameObject& g = GameObject::Create("TouchAnim" + std::to_string(k + 1), &tip);
    g.transform().SetLocalPosition(Vector3(x, y, kTipsTextDepth));
    g.transform().SetLocalScale(Vector3(0.0f, 0.0f, 1.0f));  // the pixel rectangle alone
    auto& image = g.AddComponent<engine::ScreenImage>();
    image.texture = engine::Textures::Find(kTouchRing);
    image.color = Color(0.5f, 0.5f, 0.5f, 0.0f);  // unseen until its animation plays

    engine::AnimationClip clip("TouchRing");
    clip.SetCurve("ripple", engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f), [](GameObject& o, float u) {
        auto* img = o.GetComponent<engine::ScreenImage>();
        if (!img) return;
        // Read each time, so the ring follows a resize of the window.
        const float scale = std::min(engine::Screen::width() / 800.0f, engine::Screen::height() / 480.0f);
        const float size = (24.0f + 96.0f * u) * scale;
        img->pixelInset = Rect{-size * 0.5f, -size * 0.5f, size, size};
        img->color.a = 0.5f * (1.0f - u);
    });
    auto& anim = g.AddComponent<engine::Animation>();
    anim.AddClip(clip);
    anim.clip = "TouchRing";
    anim.playAutomatically = false;
    return g;
}

std::shared_ptr<engine::Material> TipsMaterial() {
    if (auto found = engine::Materials::Find(kTipsMaterial)) return found;
    return nullptr;
}

GameObject& BuildTutorials() {
    GameObject& root = GameObject::Create("Tutorials");
    auto& control = root.AddComponent<TutorialsControl>();
    control.materials = TipsMaterial();

    std::array<GameObject*, 6> tips{};
    for (std::size_t i = 0; i < kTips.size(); ++i) {
        GameObject& tip = GameObject::Create(kTips[i].name, &root);
        if (kTips[i].index >= 0) AddBanner(tip, kTips[i].index, control.materials);
        tips[i] = &tip;
    }
    // The brake is held on the left half of the screen, nitro on the right.
    for (int k = 0; k < 3; ++k) {
        control.LeftTouchAnim.emplace_back(&AddTouchRing(*tips[1], k, 0.18f, 0.32f));
        control.RightTouchAnim.emplace_back(&AddTouchRing(*tips[2], k, 0.82f, 0.32f));
    }
    control.TiTleObject = tips[0];
    control.ControlObjectLeft = tips[1];
    control.ControlObjectRight = tips[2];
    control.DrifObject = tips[3];
    control.OptionsObject = tips[4];
    control.enjoyGo = tips[5];
    return root;
}

}  // namespace

void RegisterOverlayContent() {
    engine::Textures::Register(kTipsAtlas, overlayart::DrawTipsAtlas());
    engine::Textures::Register(kTouchRing, overlayart::DrawTouchRing());
    auto material = std::make_shared<engine::Material>("Unlit/TintColor");
    material->name = kTipsMaterial;
    material->SetMainTexture(engine::Textures::Find(kTipsAtlas));
    material->SetColor("_TintColor", Color(1.0f, 1.0f, 1.0f, 1.0f));
    material->renderQueue = 3000;
    engine::Materials::Register(kTipsMaterial, material);

    engine::Templates::Register("Performance", BuildPerformance);
    engine::Templates::Register("Tutorials", BuildTutorials);
}
