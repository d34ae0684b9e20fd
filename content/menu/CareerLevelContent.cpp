// The template "CareerLevel": the carousel of the topic's twelve level cards (ten layers each),
// Go, back and the loading overlay.
#include <array>
#include <string>

#include "content/UiContent.h"
#include "content/menu/CareerContent.h"
#include "content/menu/MainMenuArt.h"
#include "content/ui/UiCanvas.h"
#include "core/CONSTS.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Scene.h"
#include "menu/CareerHorizonSrollView.h"
#include "menu/CareerLevel.h"
#include "ui/MySingleTouchPointButton.h"

using engine::Color;
using engine::GameObject;

namespace {

// Sizes the card loops, the `layers` table, `itemsLen` and `maxValue` alike, so the number of
// cards built and the number the carousel is told about cannot drift apart.
constexpr int kCards = CONSTS::EVERY_PASS_LEVEL_COUNT;
// Must stay equal to the ten rows of `kLayerLooks` and the ten entries of `arrays` in
// BuildCareerLevel. A smaller value fails to compile; a larger one compiles but leaves null
// texture names and null list pointers at the end.
constexpr int kLayers = CareerHorizonSrollView::LAYERS;

// Layer k (1..10) of a card: its texture (empty: set per card at run time) and its reference size.
// The ribbon and the points sit about 45 reference pixels below the mode picture's centre at any
// card size, so their heights and the picture's together stay under 90 to keep them apart.
struct LayerLook {
    // Card() turns this into a std::string, so a layer without a fixed texture needs "" and never
    // a null pointer.
    const char* texture;
    float w, h;
};
// Row order is a contract: index k here is the k of Card() and of `arrays` in BuildCareerLevel, so
// moving a row means moving its list too. The ribbon is 30 high and the mode picture 58; half of
// their sum is 44, which leaves 1 pixel of the 45 between their centres.
constexpr LayerLook kLayerLooks[kLayers] = {
    {"CareerCardBase", 320, 190},  // 1 base and tap area
    {"", 80, 26},                  // 2 best grade: the briefing's medal, named
    {"", 48, 48},                  // 3 mode icon
    {"CareerCardRibbon", 96, 30},  // 4 ribbon under the points
    {"", 52, 26},                  // 5 points earned
    {"", 40, 40},                  // 6 the card's level number, in the corner
    {"CareerCardLock", 80, 80},    // 7 lock
    {"", 200, 58},                 // 8 mode picture
    {"CareerCardStripe", 10, 28},  // 9 side stripe, above the ribbon
    {"", 100, 22},                 // 10 the track's direction
};

// Indexed by mode together with `kModeColours`. Letters and colours have five entries, the names
// four, so the loop over names must stop one earlier.
const char* const kModeLetters[] = {"R", "T", "K", "S", "O"};
const char* const kModeNames[] = {"RACE", "TIME TRIAL", "KNOCKOUT", "SURVIVAL"};
const Color kModeColours[] = {{0.95f, 0.45f, 0.20f, 1}, {0.25f, 0.70f, 0.95f, 1}, {0.90f, 0.25f, 0.35f, 1},
                              {0.35f, 0.80f, 0.40f, 1}, {0.70f, 0.45f, 0.95f, 1}};
const Color kGold{1, 0.88f, 0.35f, 1}, kAmber{1, 0.62f, 0.12f, 1};

// Alpha is left alone, so a darkened colour stays as opaque as its source. Nothing is clamped: the
// callers here pass factors below 1.
Color Scaled(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// `size` is in reference pixels and is scaled to texels first; `round`, the border and the text
// height are then shares of the side, so the badge keeps its proportions at any size.
std::shared_ptr<engine::Texture> BadgeNow(int size, const Color& colour, const std::string& text, float round) {
    const int s = size * UiContent::kTexelsPerReferencePixel;
    uicanvas::Canvas canvas(s, s);
    const float fs = static_cast<float>(s);
    // The rectangle starts one texel in on each side, which keeps the rounded edge and its border
    // off the texture's outermost texels.
    canvas.FillRoundedRect({1, 1, fs - 2, fs - 2}, fs * round, colour, Scaled(colour, 0.6f));
    canvas.StrokeRoundedRect({1, 1, fs - 2, fs - 2}, fs * round, fs * 0.06f, {1, 1, 1, 0.85f});
    const uicanvas::Mask m = uicanvas::TextMask("DejaVuSans-Bold", text, static_cast<int>(fs * 0.55f));
    // Centres the visible ink rather than the mask: the ink's own offset inside the mask is
    // subtracted. With a side of 96 and ink 40 wide starting at 3, x is 28 - 3 = 25.
    const int x = static_cast<int>((fs - m.ink.width) * 0.5f - m.ink.x);
    const int y = static_cast<int>((fs - m.ink.height) * 0.5f - m.ink.y);
    canvas.DrawMask(m, x, y, {1, 1, 1, 1}, {0.9f, 0.92f, 0.95f, 1});
    return canvas.ToTexture();
}

// Drawn when its pixels are first read.
std::shared_ptr<engine::Texture> Badge(int size, const Color& colour, const std::string& text, float round) {
    // Must be the same product as in BadgeNow, since the deferred texture is given its size before
    // anything is drawn. The lambda captures by value because it runs after this call's arguments
    // are gone.
    const int s = size * UiContent::kTexelsPerReferencePixel;
    return uicanvas::Deferred(s, s, [=] { return BadgeNow(size, colour, text, round); });
}

// The card's level in its topic: a small "LEVEL" over the number, so it never reads as a place.
std::shared_ptr<engine::Texture> LevelTagNow(int size, int level) {
    const int s = size * UiContent::kTexelsPerReferencePixel;
    uicanvas::Canvas canvas(s, s);
    const float fs = static_cast<float>(s);
    // Canvas y grows upwards: the word's ink starts at 0.68 of the height and the number's at
    // 0.14. A number set at 0.46 therefore ends below about 0.60 and clears the word.
    canvas.FillRoundedRect({1, 1, fs - 2, fs - 2}, fs * 0.2f, {0.16f, 0.22f, 0.40f, 1}, {0.07f, 0.09f, 0.18f, 1});
    canvas.StrokeRoundedRect({1, 1, fs - 2, fs - 2}, fs * 0.2f, fs * 0.05f, {0.75f, 0.85f, 1.0f, 0.95f});
    const uicanvas::Mask word = uicanvas::TextMask("DejaVuSans-Bold", "LEVEL", static_cast<int>(fs * 0.2f));
    canvas.DrawMask(word, static_cast<int>((fs - word.ink.width) * 0.5f - word.ink.x),
                    static_cast<int>(fs * 0.68f - word.ink.y), {0.86f, 0.9f, 0.97f, 1}, {0.86f, 0.9f, 0.97f, 1});
    const uicanvas::Mask number =
        uicanvas::TextMask("DejaVuSans-Bold", std::to_string(level), static_cast<int>(fs * 0.46f));
    canvas.DrawMask(number, static_cast<int>((fs - number.ink.width) * 0.5f - number.ink.x),
                    static_cast<int>(fs * 0.14f - number.ink.y), {1, 1, 1, 1}, {0.9f, 0.92f, 0.95f, 1});
    return canvas.ToTexture();
}

// Deferred in the same way as Badge, with the size worked out here matching the canvas in
// LevelTagNow.
std::shared_ptr<engine::Texture> LevelTag(int size, int level) {
    const int s = size * UiContent::kTexelsPerReferencePixel;
    return uicanvas::Deferred(s, s, [=] { return LevelTagNow(size, level); });
}

// Registers under the exact names that `kLayerLooks`, Card() and BuildCareerLevel look up later; a
// name changed here has to change there as well.
void RegisterLevelTextures() {
    const Color white{1, 1, 1, 1}, pale{0.86f, 0.9f, 0.97f, 1};
    engine::Textures::Register("CareerCardBase", menuart::TileTexture(320, 190, {0.20f, 0.26f, 0.42f, 0.97f},
                                                                      {0.08f, 0.10f, 0.18f, 0.97f},
                                                                      {0.75f, 0.85f, 1.0f, 0.95f}));
    engine::Textures::Register("CareerCardRibbon", menuart::TileTexture(96, 30, {0.90f, 0.64f, 0.14f, 0.95f},
                                                                        {0.62f, 0.38f, 0.04f, 0.95f},
                                                                        {1.0f, 0.9f, 0.6f, 0.9f}));
    // Names count from 1 while i counts from 0, so the card at index 0 shows "CareerCardLevel1".
    // Card() adds the same 1.
    for (int i = 0; i < kCards; ++i)
        engine::Textures::Register("CareerCardLevel" + std::to_string(i + 1), LevelTag(40, i + 1));
    // The direction in the quick-race cards' words and colours.
    engine::Textures::Register("CareerCardForward", menuart::TextTexture("FORWARD", 100, 22, kGold, kAmber));
    engine::Textures::Register("CareerCardReversed", menuart::TextTexture("REVERSED", 100, 22, kGold, kAmber));
    engine::Textures::Register("CareerCardStripe", menuart::TileTexture(10, 28, {0.55f, 0.75f, 1.0f, 0.9f},
                                                                        {0.25f, 0.40f, 0.80f, 0.9f},
                                                                        {0.55f, 0.75f, 1.0f, 0.9f}));
    {
        const int s = 80 * UiContent::kTexelsPerReferencePixel;
        uicanvas::Canvas canvas(s, s);
        const float fs = static_cast<float>(s);
        // The shackle goes first, spanning 0.40 to 0.92 of the height. The body drawn next reaches
        // up to 0.56 and covers the shackle's lower end, so the two read as one lock; the keyhole
        // comes last, on top of the body.
        canvas.StrokeRoundedRect({fs * 0.28f, fs * 0.40f, fs * 0.44f, fs * 0.52f}, fs * 0.22f, fs * 0.09f,
                                 {0.85f, 0.86f, 0.90f, 1});
        canvas.FillRoundedRect({fs * 0.16f, fs * 0.06f, fs * 0.68f, fs * 0.50f}, fs * 0.08f, {1.0f, 0.82f, 0.30f, 1},
                               {0.78f, 0.52f, 0.08f, 1});
        canvas.FillRoundedRect({fs * 0.45f, fs * 0.18f, fs * 0.10f, fs * 0.22f}, fs * 0.05f,
                               {0.25f, 0.16f, 0.04f, 1}, {0.25f, 0.16f, 0.04f, 1});
        engine::Textures::Register("CareerCardLock", canvas.ToTexture());
    }
    // These names count from 0, unlike the mode pictures below, which run from "tu1" to "tu4" for
    // modes 0 to 3.
    for (int m = 0; m < 5; ++m)
        engine::Textures::Register("CareerModeIcon" + std::to_string(m), Badge(48, kModeColours[m], kModeLetters[m], 0.2f));
    // Each picture fades from 0.9 to 0.45 of its mode's colour: the red of "RACE", 0.95, becomes
    // 0.855 and 0.4275.
    for (int m = 0; m < 4; ++m)
        engine::Textures::Register("tu" + std::to_string(m + 1),
                                   menuart::TileTexture(200, 58, Scaled(kModeColours[m], 0.9f), Scaled(kModeColours[m], 0.45f),
                                                        {1, 1, 1, 0.7f}, kModeNames[m], 0.5f, 0.34f));
    // Zero is written plainly and the rest with a plus sign, so 3 becomes "+3". The number in the
    // name is the points value itself.
    for (int p = 0; p < 10; ++p)
        engine::Textures::Register("CareerPoints" + std::to_string(p),
                                   menuart::TextTexture(p == 0 ? "0" : "+" + std::to_string(p), 52, 26, white, pale));
    UiContent::MakeButton("CareerGoButton", "GO", 170, 56, UiContent::ButtonStyle::Orange);
}

// Card i of the carousel: a group at the carousel's origin with its nine layers around the
// screen centre (the carousel moves and sizes them).
GameObject& Card(GameObject& view, int i, std::array<std::array<GameObject*, kCards>, kLayers>& layers) {
    // Fills column i of `layers` as a side effect; BuildCareerLevel reads that table only after
    // all cards are made.
    GameObject& card = GameObject::Create("Card" + std::to_string(i + 1), &view);
    card.transform().SetLocalPosition({0.0f, 0.0f, -4.0f});
    for (int k = 0; k < kLayers; ++k) {
        const LayerLook& look = kLayerLooks[k];
        // The base gets a depth of its own, apart from the shared depth of the nine layers that
        // lie over it.
        const float z = k == 0 ? 0.5f : 1.0f;
        // Only layer index 5 differs per card while building. The other layers start with the
        // table's texture, and those with "" stay without one until the carousel sets it.
        const std::string texture = k == 5 ? "CareerCardLevel" + std::to_string(i + 1) : look.texture;
        layers[k][i] = &menuart::Image("Layer" + std::to_string(k + 1), &card, 0.4967901f, 0.4982998f, z, texture,
                                       look.w, look.h);
    }
    return card;
}

// Runs when the template is built, so every texture it fetches with Find must be registered by
// then, including the "LastShowMedal" ones, which RegisterLevelTextures does not add.
GameObject& BuildCareerLevel() {
    GameObject& root = GameObject::Create("CareerLevel");
    CareerLevel& screen = root.AddComponent<CareerLevel>();
    screen.easeTypeTwo = engine::EaseCurve::EaseOutCubic;

    GameObject& view = GameObject::Create("LevelPassHorizonScrollView", &root);
    view.transform().SetLocalPosition({0.7f, 0.0f, 9.0f});
    screen.LevelPassHorizonScrollView = view;
    // Layer first, card second: `layers[k][i]` is layer k of card i, the same grouping as the
    // carousel's lists, which each hold one layer for all cards.
    std::array<std::array<GameObject*, kCards>, kLayers> layers{};
    auto& carousel = view.AddComponent<CareerHorizonSrollView>();
    for (int i = 0; i < kCards; ++i) carousel.ScrollViewItems.emplace_back(&Card(view, i, layers));
    // Entry k takes layer k of `kLayerLooks`. The last, `directionObject`, breaks the numbered
    // naming but is filled like the others.
    CareerHorizonSrollView::Layer* arrays[kLayers] = {
        &carousel.changeTextureObject1, &carousel.changeTextureObject2, &carousel.changeTextureObject3,
        &carousel.changeTextureObject4, &carousel.changeTextureObject5, &carousel.changeTextureObject6,
        &carousel.changeTextureObject7, &carousel.changeTextureObject8, &carousel.changeTextureObject9,
        &carousel.directionObject};
    // Cards are appended in ascending order, so index i means the same card in every list and in
    // `ScrollViewItems`.
    for (int k = 0; k < kLayers; ++k)
        for (int i = 0; i < kCards; ++i) arrays[k]->emplace_back(layers[k][i]);
    carousel.itemsLen = kCards;
    carousel.maxValue = kCards;
    // The card base is 320 wide, 20 more than this pitch, so neighbours both drawn at full size
    // would overlap by 20.
    carousel.imgRect = {0.0f, 0.0f, 300.0f, 190.0f};     // one card pitch
    carousel.activeArea = {0.0f, 110.0f, 800.0f, 260.0f}; // the band of the cards
    carousel.ReciveMessageObject = root;
    // Pushed in mode order, so the position in the list is the mode number; the grade and points
    // lists below follow the same scheme.
    for (int m = 0; m < 5; ++m) carousel.GameModeTexture.push_back(engine::Textures::Find("CareerModeIcon" + std::to_string(m)));
    // The best grade as the briefing names it (gold, silver, bronze): a number would read as a place.
    for (int g = 0; g < 3; ++g) carousel.GradeTexture.push_back(engine::Textures::Find("LastShowMedal" + std::to_string(g)));
    // Index 0 is forward and index 1 reversed.
    carousel.DirectionTexture = {engine::Textures::Find("CareerCardForward"), engine::Textures::Find("CareerCardReversed")};
    for (int p = 0; p < 10; ++p) carousel.CpointTexture.push_back(engine::Textures::Find("CareerPoints" + std::to_string(p)));

    // Unlike the back button, this one is kept in a field, so the screen can reach it after the
    // build.
    screen.CareerGoGameBtn = &menuart::Button("GoButtonUI", &root, 0.86f, 0.1f, 14.0f, "CareerGoButton", 170.0f, 56.0f, root);
    menuart::Button("CareerUIBackButtonUI", &root, 0.09f, 0.09f, 14.0f, "CareerBackButton", 120.0f, 48.0f, root);
    GameObject& loading = menuart::LoadingOverlay(&root, 40.0f);
    menuart::AddFadeClip(loading);
    screen.BkLoading = loading;
    return root;
}

}  // namespace

// Textures come first, then the template. BuildCareerLevel is only handed over here, not called,
// so no card object exists until the template is used.
void RegisterCareerLevelContent() {
    RegisterLevelTextures();
    engine::Templates::Register("CareerLevel", BuildCareerLevel);
}
