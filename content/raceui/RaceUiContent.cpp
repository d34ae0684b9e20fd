// The race's finish summary, results screen and pause menu: their textures (labels, place images,
// medals, mode titles, buttons, panels) and the builders the track scenes call.
#include "content/raceui/RaceUiContent.h"

#include <memory>
#include <string>
#include <vector>

#include "content/UiContent.h"
#include "content/ui/ScreenImages.h"
#include "content/ui/UiCanvas.h"
#include "core/GameManager.h"
#include "engine/math/Color.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Scene.h"
#include "race/CarGameLogic.h"
#include "ui/MySingleTouchPointButton.h"
#include "ui/ShowNum.h"

using engine::Color;
using engine::GameObject;
using engine::Texture;
using UiContent::LabelTexture;

namespace {

constexpr std::string_view kFont = "DejaVuSans-Bold";
constexpr int kScale = UiContent::kTexelsPerReferencePixel;

// Result label images by their index in the results' label list (entry 0 unused).
const char* const kResultLabels[] = {"", "CHECKPOINTS", "BEST LAP", "LAPS", "REWARD", "PLACE",
                                     "DISTANCE", "RACE TIME", "BET WON", "BET LOST", "NO BET"};
// Title images in the pause menu's order: normal, knockout, time trial, survival.
const char* const kTitles[] = {"RACE", "KNOCKOUT", "TIME TRIAL", "SURVIVAL"};
const char* const kMedals[] = {"GOLD", "SILVER", "BRONZE"};
const Color kMedalColours[] = {{1.0f, 0.8f, 0.2f, 1}, {0.8f, 0.84f, 0.9f, 1}, {0.8f, 0.5f, 0.25f, 1}};

// A round medal with its name.
std::shared_ptr<Texture> MedalTexture(std::string_view name, const Color& colour) {
    const int size = 64 * kScale;
    uicanvas::Canvas canvas(size, size);
    canvas.FillRoundedRect({0, 0, static_cast<float>(size), static_cast<float>(size)}, size / 2.0f,
                           colour, {colour.r * 0.6f, colour.g * 0.6f, colour.b * 0.6f, 1});
    canvas.StrokeRoundedRect({0, 0, static_cast<float>(size), static_cast<float>(size)}, size / 2.0f,
                             3.0f * kScale, {1, 1, 1, 0.8f});
    const uicanvas::Mask mask = uicanvas::TextMask(kFont, name, size / 5);
    canvas.DrawMask(mask, (size - mask.width) / 2, (size - mask.height) / 2, {1, 1, 1, 1}, {0.9f, 0.9f, 0.9f, 1});
    return canvas.ToTexture();
}

std::string PlaceName(int place) {
    static const char* const kSuffix[] = {"ST", "ND", "RD", "TH", "TH", "TH"};
    return std::to_string(place) + kSuffix[place - 1];
}

std::shared_ptr<Texture> Find(const std::string& name) { return engine::Textures::TryFind(name); }

// Every part of these panels keeps the panel's shape in a window of any proportions.
GameObject& Image(const std::string& name, GameObject& parent, float x, float y, float depth,
                  std::shared_ptr<Texture> texture, const engine::Rect& r) {
    return screenimages::PanelPart(name, parent, x, y, depth, std::move(texture), r);
}

// Entry 11 is one picture: 'm' for the distances of the results and the pause, '$' for money.
ShowNum& Number(const std::string& name, GameObject& parent, float x, float y, float glyph, char entry11 = 'm') {
    GameObject& o = GameObject::Create(name, &parent);
    ShowNum& num = o.AddComponent<ShowNum>();
    num.keepAspect = true;
    num.numberTextures = UiContent::DigitTextures("DigitsWhite", ':', entry11);
    // Placed on the panel like its images: the offset is part of the first glyph's rectangle.
    num.pixelInset = {x * screenimages::kReferenceWidth, y * screenimages::kReferenceHeight - glyph * 0.75f, glyph,
                      glyph * 1.5f};
    num.punctuatePixelInset = {0, 0, glyph * 0.5f, glyph * 1.5f};
    UiContent::KeepSignProportions(num, entry11, glyph * 1.5f);
    return num;
}

MySingleTouchPointButton& Button(const std::string& name, GameObject& parent, float x, float y, int w, int h,
                                 GameObject& target) {
    GameObject& o = Image(name, parent, x, y, 5, Find(name), {-w / 2.0f, -h / 2.0f, float(w), float(h)});
    auto& button = o.AddComponent<MySingleTouchPointButton>();
    button.normalTexture = Find(name);
    button.activatedTexture = Find(name + "_pressed");
    button.ReciveMessage = target;
    return button;
}

}  // namespace

void RegisterRaceUiContent() {
    const Color white{1, 1, 1, 1}, grey{0.8f, 0.85f, 0.9f, 1};
    for (int k = 1; k <= 10; ++k)
        engine::Textures::Register("ResultLabel" + std::to_string(k), LabelTexture(kResultLabels[k], 160, 28, white, grey));
    for (int p = 1; p <= 6; ++p)
        engine::Textures::Register("PlaceImage" + std::to_string(p),
                          LabelTexture(PlaceName(p), 120, 80, {1, 0.9f, 0.4f, 1}, {1, 0.6f, 0.1f, 1}));
    for (int g = 0; g < 3; ++g) engine::Textures::Register(std::string("Medal") + kMedals[g], MedalTexture(kMedals[g], kMedalColours[g]));
    for (int t = 0; t < 4; ++t) engine::Textures::Register("PauseTitle" + std::to_string(t), LabelTexture(kTitles[t], 240, 40, white, grey));
    engine::Textures::Register("PlaceIcon", LabelTexture("PLACE", 120, 30, white, grey));
    engine::Textures::Register("CoinsPickUp", LabelTexture("PICKUPS", 120, 24, {1, 0.9f, 0.3f, 1}, {1, 0.7f, 0.1f, 1}));
    engine::Textures::Register("CoinsBet", LabelTexture("BET", 120, 24, {1, 0.9f, 0.3f, 1}, {1, 0.7f, 0.1f, 1}));
    engine::Textures::Register("PauseLaps", LabelTexture("LAPS", 100, 26, white, grey));
    UiContent::MakePanel("RaceResultPanel", 520, 380, "RESULTS");
    UiContent::MakePanel("RaceSummaryPanel", 360, 200, "FINISH");
    UiContent::MakePanel("RacePausePanel", 500, 470, "PAUSED");
    UiContent::MakeButton("FinishResumeButtonUI", "CONTINUE", 170, 52, UiContent::ButtonStyle::Green);
    UiContent::MakeButton("RestartButtonUI", "RESTART", 170, 52, UiContent::ButtonStyle::Orange);
    UiContent::MakeButton("RateButtonUI", "RATE", 100, 36, UiContent::ButtonStyle::Blue);
    UiContent::MakeButton("ResumeButtonUI", "RESUME", 170, 52, UiContent::ButtonStyle::Green);
    UiContent::MakeButton("OptionsButtonUI", "OPTIONS", 170, 52, UiContent::ButtonStyle::Blue);
    UiContent::MakeButton("PauseMenuButtonUI", "MENU", 170, 52, UiContent::ButtonStyle::Grey);
    UiContent::MakeButton("OptionsBackButtonUI", "BACK", 150, 48, UiContent::ButtonStyle::Grey);
}

void BuildRaceResultUi(CarGameLogic& logic, GameObject* parent) {
    GameObject& target = logic.gameObject();
    // The finish summary (state 9): the place, or the best lap or distance.
    GameObject& summary = GameObject::Create("FinshUI", parent);
    summary.transform().SetLocalPosition({0.5f, 0.5f, 0});
    logic.FinshUI = summary;
    Image("SummaryPanel", summary, 0, 0, 1, Find("RaceSummaryPanel"), {-180, -100, 360, 200});
    logic.FinshShowSummaryRankIcon = Image("RankIcon", summary, 0, 0.06f, 2, Find("PlaceIcon"), {-60, -15, 120, 30});
    logic.FinshShowSummaryRankResult = Image("RankResult", summary, 0, -0.06f, 2, nullptr, {-60, -40, 120, 80});
    GameObject& other = GameObject::Create("OtherResult", &summary);
    logic.FinshShowSummaryOtherResult = other;
    logic.FinshShowSummaryOtherResultNum = &Number("OtherResultNum", other, -0.12f, -0.04f, 24);
    logic.NumTexture.assign(1, nullptr);
    for (int p = 1; p <= 6; ++p) logic.NumTexture.push_back(Find("PlaceImage" + std::to_string(p)));
    summary.SetActive(false);

    // The results screen (state 10): five lines, the medal, the coin count-up and the buttons.
    GameObject& results = GameObject::Create("FinshShowResultUI", parent);
    results.transform().SetLocalPosition({0.5f, 0.5f, 0});
    logic.FinshShowResultUI = results;
    Image("ResultPanel", results, 0, 0, 1, Find("RaceResultPanel"), {-260, -190, 520, 380});
    logic.ShowResultObject.clear();
    logic.ShowResultObjectNum.clear();
    for (int k = 0; k < 5; ++k) {
        const float y = 0.22f - 0.1f * k;
        logic.ShowResultObject.push_back(
            Image("ResultLine" + std::to_string(k), results, -0.16f, y, 2, nullptr, {-80, -14, 160, 28}));
        ShowNum& value = Number("ResultLineNum" + std::to_string(k), results, 0.24f, y, 18);
        value.rightEdgeAligned = true;  // "5705m" ends where "6" does
        logic.ShowResultObjectNum.push_back(&value);
    }
    logic.FourResultRes = logic.ShowResultObject[3];
    logic.ShowResultTexture.assign(1, nullptr);
    for (int t = 1; t <= 10; ++t) logic.ShowResultTexture.push_back(Find("ResultLabel" + std::to_string(t)));
    // Between the first line's label and its number, clear of both.
    logic.RewardIcon = Image("RewardIcon", results, 0.02f, 0.235f, 3, nullptr, {-32, -32, 64, 64});
    logic.ReWardIconTexture = {Find("MedalGOLD"), Find("MedalSILVER"), Find("MedalBRONZE")};
    GameObject& coins = GameObject::Create("AddCoins", &results);
    coins.transform().SetLocalPosition({0, 0, 4});
    logic.AddCoins = coins;
    logic.AddCoinsBetName = Image("AddCoinsBetName", coins, 0.1f, -0.22f, 0, Find("CoinsBet"), {-60, -12, 120, 24});
    logic.AddCoinsPickUp = Image("AddCoinsPickUp", coins, 0.1f, -0.22f, 0, Find("CoinsPickUp"), {-60, -12, 120, 24});
    coins.SetActive(false);
    logic.CanGoContinueBtn = &Button("FinishResumeButtonUI", results, 0.16f, -0.32f, 170, 52, target);
    logic.ReStartBtn = &Button("RestartButtonUI", results, -0.16f, -0.32f, 170, 52, target);
    // In the panel's title band, at its right end: out of the panel it looks laid over whatever covers the results.
    // Only where the host has a store page to rate the game on.
    if (GameManager::offers.rating) Button("RateButtonUI", results, 0.245f, 0.342f, 100, 36, target);
    results.SetActive(false);
}

void BuildPauseUi(CarGameLogic& logic, GameObject* parent) {
    GameObject& target = logic.gameObject();
    GameObject& pause = GameObject::Create("PauseUI", parent);
    logic.PauseUI = pause;
    GameObject& panel = GameObject::Create("PausePanel", &pause);
    panel.transform().SetLocalPosition({0.5f, 0.5f, 0});
    // Tall enough for the menu row at the bottom and the race's title clear below the "PAUSED" band.
    Image("PausePanelImage", panel, 0, 0, 1, Find("RacePausePanel"), {-250, -235, 500, 470});
    logic.TitleName = Image("TitleName", panel, 0, 0.31f, 2, nullptr, {-120, -20, 240, 40});
    for (int t = 0; t < 4; ++t) logic.TitleTexture[t] = Find("PauseTitle" + std::to_string(t));
    GameObject& laps = Image("LapInfo", panel, -0.15f, 0.2f, 2, Find("PauseLaps"), {-50, -13, 100, 26});
    logic.LapInfo = laps;
    logic.LapInfValue = &Number("LapInfValue", panel, -0.05f, 0.2f, 16);
    for (int k = 0; k < 3; ++k) {
        const float y = 0.1f - 0.08f * k;
        Image("GradeMedal" + std::to_string(k), panel, -0.22f, y, 2, logic.ReWardIconTexture.size() > size_t(k)
                                                                              ? logic.ReWardIconTexture[k]
                                                                              : Find(std::string("Medal") + kMedals[k]),
              {-16, -16, 32, 32});
        logic.ShowRewardInfoNum[k] = &Number("RewardInfo" + std::to_string(k), panel, -0.17f, y, 14, '$');
        logic.ShowRewardValueNum[k] = &Number("RequireInfo" + std::to_string(k), panel, 0.05f, y, 14);
    }
    Button("ResumeButtonUI", panel, 0, -0.18f, 170, 52, target);
    Button("OptionsButtonUI", panel, -0.2f, -0.3f, 170, 52, target);
    Button("RestartButtonUI", panel, 0.2f, -0.3f, 170, 52, target);
    Button("PauseMenuButtonUI", panel, 0, -0.42f + 0.0f, 170, 52, target);
    pause.transform().SetPosition({-1, 0, 0});
    pause.SetActive(false);

    // The options panel: the menu's options screen, whose back button returns to the pause menu
    // here. Without that screen the panel is only its back button.
    GameObject* options = engine::Instantiate("OptionsUI");
    if (options) {
        if (parent) options->transform().SetParent(&parent->transform(), false);
        if (engine::Transform* back = options->transform().Find("OptionsUILayer/OptionsBackButtonUI"))
            if (auto* button = back->gameObject().GetComponent<MySingleTouchPointButton>()) button->ReciveMessage = target;
    } else {
        options = &GameObject::Create("OptionsUI", parent);
        Button("OptionsBackButtonUI", *options, 0.12f, 0.1f, 150, 48, target);
    }
    logic.OptionsUI = *options;
    options->transform().SetLocalPosition({-1, 0, 0});
    options->SetActive(false);
}
