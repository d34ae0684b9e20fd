// The template "CareerUI": four topic tiles on two sliding rows, each with its points or the
// points it needs and a lock mark, the total of all points and the back button.
#include <string>

#include "content/UiContent.h"
#include "content/menu/CareerContent.h"
#include "content/menu/MainMenuArt.h"
#include "content/ui/UiCanvas.h"
#include "engine/object/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Scene.h"
#include "menu/CareerUI.h"
#include "ui/MySingleTouchPointButton.h"
#include "ui/ShowNum.h"

using engine::Color;
using engine::GameObject;

namespace {

constexpr float kTileW = 300.0f, kTileH = 104.0f;
// Tile centres in screen fractions, by topic: the top row slides in from the left, the bottom
// row from the right. The numbers sit on the lower half of each tile. The two columns stand in line
// and as far from the screen's sides.
constexpr float kTileX[] = {0.29f, 0.71f, 0.29f, 0.71f};
constexpr float kTileY[] = {0.62f, 0.62f, 0.37f, 0.37f};

struct TopicLook {
    const char* title;
    Color top, bottom;
};
const TopicLook kTopics[] = {
    {"TOPIC 1", {0.30f, 0.62f, 0.95f, 0.96f}, {0.10f, 0.26f, 0.62f, 0.96f}},
    {"TOPIC 2", {0.35f, 0.80f, 0.45f, 0.96f}, {0.08f, 0.42f, 0.16f, 0.96f}},
    {"TOPIC 3", {0.98f, 0.66f, 0.26f, 0.96f}, {0.72f, 0.30f, 0.04f, 0.96f}},
    {"TOPIC 4", {0.90f, 0.36f, 0.40f, 0.96f}, {0.55f, 0.08f, 0.14f, 0.96f}},
};

std::shared_ptr<engine::Texture> PadlockTexture(int size) {
    const int s = size * UiContent::kTexelsPerReferencePixel;
    uicanvas::Canvas canvas(s, s);
    const float fs = static_cast<float>(s);
    canvas.StrokeRoundedRect({fs * 0.28f, fs * 0.40f, fs * 0.44f, fs * 0.52f}, fs * 0.22f, fs * 0.09f,
                             {0.85f, 0.86f, 0.90f, 1});
    canvas.FillRoundedRect({fs * 0.16f, fs * 0.06f, fs * 0.68f, fs * 0.50f}, fs * 0.08f, {1.0f, 0.82f, 0.30f, 1},
                           {0.78f, 0.52f, 0.08f, 1});
    canvas.FillRoundedRect({fs * 0.45f, fs * 0.18f, fs * 0.10f, fs * 0.22f}, fs * 0.05f, {0.25f, 0.16f, 0.04f, 1},
                           {0.25f, 0.16f, 0.04f, 1});
    return canvas.ToTexture();
}

// The mark in front of a topic's earned points: a gold point badge, where a plain colon would read
// as a stray character.
std::shared_ptr<engine::Texture> PointMarkTexture(int size) {
    const int s = size * UiContent::kTexelsPerReferencePixel;
    uicanvas::Canvas canvas(s, s);
    const float fs = static_cast<float>(s);
    canvas.FillRoundedRect({fs * 0.10f, fs * 0.10f, fs * 0.80f, fs * 0.80f}, fs * 0.40f, {0.78f, 0.52f, 0.08f, 1},
                           {0.60f, 0.36f, 0.04f, 1});
    canvas.FillRoundedRect({fs * 0.22f, fs * 0.22f, fs * 0.56f, fs * 0.56f}, fs * 0.28f, {1.0f, 0.94f, 0.50f, 1},
                           {0.94f, 0.60f, 0.10f, 1});
    canvas.FillRoundedRect({fs * 0.36f, fs * 0.52f, fs * 0.28f, fs * 0.14f}, fs * 0.07f, {1, 1, 1, 0.55f},
                           {1, 1, 1, 0.25f});
    return canvas.ToTexture();
}

void RegisterTopicTextures() {
    const Color outline{0.92f, 0.95f, 1.0f, 0.9f};
    for (int t = 0; t < CareerUI::TOPICS; ++t) {
        const TopicLook& k = kTopics[t];
        const std::string name = "CareerTopic" + std::to_string(t + 1);
        engine::Textures::Register(name, menuart::TileTexture(300, 104, k.top, k.bottom, outline, k.title));
        const Color pt{k.top.r * 0.75f, k.top.g * 0.75f, k.top.b * 0.75f, k.top.a};
        const Color pb{k.bottom.r * 0.75f, k.bottom.g * 0.75f, k.bottom.b * 0.75f, k.bottom.a};
        engine::Textures::Register(name + "_pressed", menuart::TileTexture(300, 104, pt, pb, outline, k.title));
    }
    engine::Textures::Register("CareerTopicGlow", menuart::TileTexture(300, 104, {1, 1, 1, 0.0f}, {1, 1, 1, 0.10f},
                                                                       {1.0f, 0.9f, 0.5f, 1.0f}));
    engine::Textures::Register("CareerTopicShade", menuart::TileTexture(300, 104, {0.02f, 0.02f, 0.05f, 0.62f},
                                                                        {0.02f, 0.02f, 0.05f, 0.70f},
                                                                        {0.3f, 0.3f, 0.35f, 0.8f}));
    engine::Textures::Register("CareerTopicLock", PadlockTexture(36));
    engine::Textures::Register("CareerPointMark", PointMarkTexture(26));
    engine::Textures::Register("CareerTotalLabel", menuart::TextTexture("POINTS", 110, 30, {1, 1, 1, 1}, {0.85f, 0.9f, 0.97f, 1}));
    UiContent::MakeButton("CareerBackButton", "BACK", 120, 48, UiContent::ButtonStyle::Grey);
}

// A locked topic's number ends (right-aligned) at its position; the lock sits just past its last
// digit (18 px glyph, 4 px gap, half the 36 px lock) so the two never overlap.
constexpr float kLockOffsetX = (18.0f + 4.0f + 18.0f) / 800.0f;

GameObject& BuildCareerUI() {
    GameObject& root = GameObject::Create("CareerUI");
    CareerUI& screen = root.AddComponent<CareerUI>();
    screen.easeTypeOne = engine::EaseCurve::EaseOutCubic;
    for (int t = 0; t < CareerUI::TOPICS; ++t) {
        const std::string n = std::to_string(t + 1);
        GameObject& panel = GameObject::Create("CareerUIPass" + n, &root);
        panel.transform().SetLocalPosition({t < 2 ? -0.5f : 0.5f, 0.0f, 9.0f});
        screen.CareerUIPass[t] = panel;

        GameObject* self = &root;
        MySingleTouchPointButton& button = menuart::Button("CareerUIPass" + n + "Btn", &panel, kTileX[t], kTileY[t], 1.0f,
                                                           "CareerTopic" + n, kTileW, kTileH, *self);
        // Enabled tiles wear the bright frame, locked ones the dark cover.
        GameObject& glow = menuart::Image("Glow", &button.gameObject(), 0, 0, 0.5f, "CareerTopicGlow", kTileW, kTileH);
        GameObject& shade = menuart::Image("Shade", &button.gameObject(), 0, 0, 0.6f, "CareerTopicShade", kTileW, kTileH);
        button.changeTexture = {&glow, &shade};
        screen.CareerPassBtn[t] = &button;

        ShowNum& points = menuart::Number("ShowPoint" + n, &panel, screen.SecondPosition[t].x, screen.SecondPosition[t].y,
                                          screen.SecondPosition[t].z, 26.0f);
        points.numberTextures[10] = engine::Textures::TryFind("CareerPointMark");
        points.SpecialChar = ":";
        points.specialPixelInset = {{0.0f, 0.0f, 24.0f, 24.0f}};
        screen.ShowPoint[t] = &points;
        screen.ShowPointObject[t] = &points.gameObject();
        screen.UnlockFlag[t] = menuart::Image("UnlockFlag" + n, &panel, screen.firstPosition[t].x + kLockOffsetX,
                                              screen.firstPosition[t].y, 4.0f, "CareerTopicLock", 36.0f, 36.0f);
    }
    menuart::Image("CareerTotalLabel", &root, 0.70f, 0.12f, 12.0f, "CareerTotalLabel", 110.0f, 30.0f);
    screen.ShowAllCpointsNum = &menuart::Number("ShowAllCpointsNum", &root, 0.775f, 0.12f, 12.0f, 28.0f);
    menuart::Button("CareerUIBackButtonUI", &root, 0.09f, 0.09f, 12.0f, "CareerBackButton", 120.0f, 48.0f, root);
    GameObject& loading = menuart::LoadingOverlay(&root, 40.0f);
    screen.BkLoading = loading;
    return root;
}

}  // namespace

void RegisterCareerUiContent() {
    RegisterTopicTextures();
    engine::Templates::Register("CareerUI", BuildCareerUI);
}
