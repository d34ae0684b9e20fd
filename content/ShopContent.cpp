// The shop scene: the showcase stage with its camera and cars, the root "ShopUI" with every page
// group, button, number and picture the controller drives, the shop's sound player, and the
// templates "CarOne".."CarEight" and "ShopTips".
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "bridge/VideoAdsControl.h"
#include "content/CarModels.h"
#include "content/ProcMesh.h"
#include "content/UiContent.h"
#include "content/audio/AudioPlayers.h"
#include "content/ui/ScreenImages.h"
#include "content/ui/UiCanvas.h"
#include "core/GameManager.h"
#include "core/PhysicsLayers.h"
#include "core/SceneNames.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/ScreenText.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Scene.h"
#include "shop/CustomizeUI.h"
#include "shop/SelectCarButton.h"
#include "shop/ShopScreenManger.h"
#include "shop/ShopTips.h"
#include "ui/MySingleTouchPointButton.h"
#include "ui/ShowNum.h"

using engine::Color;
using engine::GameObject;
using engine::Rect;
using engine::Texture;
using engine::Vector3;
using UiContent::ButtonStyle;
using UiContent::LabelTexture;

namespace {

// The face for the text this scene sets itself: the word painted on a decal tile and the live
// sentence of the upgrade page.
constexpr std::string_view kFont = "DejaVuSans-Bold";
// Sizes in this code are reference pixels. They are multiplied by kScale only where a picture is
// painted texel by texel; the sizes given to Centred and Button stay unscaled.
constexpr int kScale = UiContent::kTexelsPerReferencePixel;

// Each entry names both a tab object and its picture, since Button looks the picture up by the
// object's name. The index is the upgrade's number: these tabs, kUpgradeNames, UpgradeFlagPosition
// and UpgradeNameTexture are walked with the same t, so reorder them together.
const char* const kUpgradeTabs[] = {"TopSpeedButtonUI", "AccButtonUI", "NitroButtonUI", "HandlingButtonUI",
                                    "TyreButtonUI"};
// The top tab stays clear of the video button, which moves beside the coins on this page.
constexpr int kUpgradeTabHeight = 36;
const char* const kUpgradeNames[] = {"TOP SPEED", "ACCELERATION", "NITRO", "HANDLING", "TYRES"};
// The same five in the same order, shortened because these labels are painted 90 wide where the
// upgrade names get 240.
const char* const kInfoNames[] = {"SPEED", "ACCEL", "NITRO", "HANDLING", "TYRES"};
// The order has to match CustomizeFlagPosition, which gives each tab its height by the same index.
const char* const kCustomTabs[] = {"PaintButtonUI", "DecalButtonUI", "WindowButtonUI"};

// Looks a picture up at the moment a scene or template is built, so the names must be registered
// by then; RegisterShopContent therefore starts with the textures.
std::shared_ptr<Texture> Find(const std::string& name) { return engine::Textures::TryFind(name); }

// A rounded swatch of one colour with a light rim.
std::shared_ptr<Texture> Swatch(const Color& c, int size) {
    uicanvas::Canvas canvas(size * kScale, size * kScale);
    const Rect r{0, 0, float(canvas.width()), float(canvas.height())};
    // The second colour is the first at 70% brightness with its alpha kept, so a channel of 0.9
    // runs to 0.63 across the swatch.
    canvas.FillRoundedRect(r, 8.0f * kScale, c, {c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, c.a});
    canvas.StrokeRoundedRect(r, 8.0f * kScale, 2.0f * kScale, {1, 1, 1, 0.8f});
    return canvas.ToTexture();
}

// A decal option's picture: the white decal (or a label for none) on a dark tile, so its marks
// never sit straight on the showcase floor.
std::shared_ptr<Texture> DecalTile(std::shared_ptr<Texture> decal, std::string_view label, int size) {
    const int s = size * kScale;
    // The painter owns what it uses: the decal is moved in and the label copied into a
    // std::string. A string_view or a reference captured here could dangle if the painting happens
    // after this call has returned.
    return uicanvas::Deferred(s, s, [decal = std::move(decal), label = std::string(label), s] {
        uicanvas::Canvas canvas(s, s);
        const Rect r{0, 0, float(s), float(s)};
        canvas.FillRoundedRect(r, 8.0f * kScale, {0.24f, 0.28f, 0.36f, 1}, {0.10f, 0.12f, 0.17f, 1});
        canvas.StrokeRoundedRect(r, 8.0f * kScale, 2.0f * kScale, {1, 1, 1, 0.8f});
        // A null decal is the "none" option and leaves the bare tile for the label; a decal
        // without width or height has no texel to sample.
        if (decal && decal->width() > 0 && decal->height() > 0) {
            // A tile of 56 keeps a margin of 6 on each side, so the decal is fitted into the
            // middle 44 by 44, whatever its own proportions.
            const int inset = 6 * kScale, inner = s - 2 * inset;
            for (int y = 0; y < inner; ++y)
                for (int x = 0; x < inner; ++x) {
                    // Nearest-texel sampling. Multiplying before the integer division keeps the
                    // precision, and as x stays below inner the result stays below the decal's
                    // width: with inner 88 and a decal 128 wide, the last x of 87 reads column
                    // 126.
                    const Color c = decal->GetPixel(x * decal->width() / inner, y * decal->height() / inner);
                    // The texel's alpha goes in as the blend weight, so the colour itself is
                    // passed with alpha 1; fully clear texels leave the tile as it is.
                    if (c.a > 0.0f) canvas.Blend(inset + x, inset + y, {c.r, c.g, c.b, 1}, c.a);
                }
        }
        // The real decals pass an empty label and skip this; the mask is centred by its measured
        // size, so another word needs no new numbers.
        if (!label.empty()) {
            const uicanvas::Mask m = uicanvas::TextMask(kFont, label, 14 * kScale);
            canvas.DrawMask(m, (s - m.width) / 2, (s - m.height) / 2, {1, 1, 1, 1}, {0.8f, 0.85f, 0.9f, 1});
        }
        return canvas.ToTexture();
    });
}

// A solid arrow head pointing left (-1) or right (+1).
std::shared_ptr<Texture> Arrow(int dir, const Color& c) {
    constexpr int w = 48 * kScale, h = 72 * kScale;
    return uicanvas::Painted(w, h, [dir, c](Texture& t) {
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px) {
                // u runs from 0 at the arrow's base to 1 at its tip, and half is the half-height
                // filled in that column. At u = 0 it is 0.5, the full height; at u = 0.5 it is
                // 0.25, the rows from a quarter to three quarters. For dir -1 column 0 is the tip,
                // where half is 0 and the strict comparison fills nothing.
                const float u = dir > 0 ? float(px) / w : 1.0f - float(px) / w;
                const float half = (1.0f - u) * 0.5f;
                if (std::abs(float(py) / h - 0.5f) < half) t.SetPixel(px, py, c);
            }
    });
}

// The paint options as they turn the first car's stock red.
Color PaintSwatch(int option) {
    const Vector3 red(0.85f, 0.12f, 0.10f);
    // The red already includes the stock hue shift, so that shift is taken off before the option's
    // own is put on. For option 0 both turns are the stock value and cancel out, which leads back
    // to the red itself. The other options read row 0 of paintColor, so one set of swatches serves
    // whichever car is on show.
    const float stock = ShopScreenManger::normalPaintColor[0];
    const float turn = option == 0 ? stock : ShopScreenManger::paintColor[0][option];
    const Vector3 c = carmodels::HueShift(carmodels::HueShift(red, -stock), turn);
    return {c.x, c.y, c.z, 1};
}

// The names here are a contract with the page builders, which find their pictures by the same
// strings. The sizes are repeated there too, for example 110 by 44 for the back button, so change
// both places together to keep a picture unstretched.
void RegisterShopTextures() {
    const Color white{1, 1, 1, 1}, grey{0.8f, 0.85f, 0.9f, 1}, gold{1, 0.85f, 0.3f, 1}, amber{1, 0.6f, 0.1f, 1};
    UiContent::MakeButton("ShopBackButtonUI", "BACK", 110, 44, ButtonStyle::Grey);
    UiContent::MakeButton("ShopCarButtonUI", "CARS", 150, 48, ButtonStyle::Blue);
    UiContent::MakeButton("ShopCardButtonUI", "CARDS", 150, 48, ButtonStyle::Orange);
    UiContent::MakeButton("ShopCashButtonUI", "COINS", 150, 48, ButtonStyle::Green);
    UiContent::MakeButton("ShopBuyButtonUI", "BUY", 150, 48, ButtonStyle::Green);
    UiContent::MakeButton("ShopContinueButtonUI", "CONTINUE", 150, 48, ButtonStyle::Green);
    UiContent::MakeButton("ShopUpgradeButtonUI", "UPGRADE", 150, 48, ButtonStyle::Blue);
    UiContent::MakeButton("ShopCustomizeButtonUI", "CUSTOMIZE", 150, 48, ButtonStyle::Orange);
    UiContent::MakeButton("MoneyAddIconUI", "+", 40, 40, ButtonStyle::Green);
    UiContent::MakeButton("UpdateBtn", "BUY", 120, 44, ButtonStyle::Green);
    UiContent::MakeButton("TopSpeedButtonUI", "SPEED", 100, kUpgradeTabHeight, ButtonStyle::Grey);
    UiContent::MakeButton("AccButtonUI", "ACCEL", 100, kUpgradeTabHeight, ButtonStyle::Grey);
    UiContent::MakeButton("NitroButtonUI", "NITRO", 100, kUpgradeTabHeight, ButtonStyle::Grey);
    UiContent::MakeButton("HandlingButtonUI", "HANDLING", 100, kUpgradeTabHeight, ButtonStyle::Grey);
    UiContent::MakeButton("TyreButtonUI", "TYRES", 100, kUpgradeTabHeight, ButtonStyle::Grey);
    UiContent::MakeButton("PaintButtonUI", "PAINT", 100, 40, ButtonStyle::Grey);
    UiContent::MakeButton("DecalButtonUI", "DECAL", 100, 40, ButtonStyle::Grey);
    UiContent::MakeButton("WindowButtonUI", "WINDOW", 100, 40, ButtonStyle::Grey);
    UiContent::MakeButton("BetContentCloseBtnTips", "OK", 50, 24, ButtonStyle::Green);
    UiContent::MakeButton("CardContentCloseBtnTips", "OK", 50, 24, ButtonStyle::Green);
    UiContent::MakePanel("ShopInfoPanel", 210, 230, "CAR");
    UiContent::MakePanel("ShopTipsPanel", 380, 30);
    UiContent::MakePanel("ShopUpgradePanel", 340, 104);
    // One loop serves the upgrades, the paints and the windows because there are five of each; a
    // sixth of one kind needs a loop of its own.
    for (int t = 0; t < 5; ++t) {
        engine::Textures::Register(std::string("ShopUpgradeName") + std::to_string(t),
                                   LabelTexture(kUpgradeNames[t], 240, 32, white, grey));
        engine::Textures::Register(std::string("ShopInfoLabel") + std::to_string(t),
                                   LabelTexture(kInfoNames[t], 90, 22, white, grey));
        engine::Textures::Register("ShopPaint" + std::to_string(t), Swatch(PaintSwatch(t), 56));
        // Option 0 gets a fixed near-white swatch instead of windowsColor[0]; options 1 to 4 show
        // the table's own colours.
        const Color window = t == 0 ? Color(0.9f, 0.9f, 0.95f, 1) : ShopScreenManger::windowsColor[t];
        engine::Textures::Register("ShopWindow" + std::to_string(t), Swatch(window, 56));
    }
    engine::Textures::Register("ShopDecal0", DecalTile(nullptr, "NONE", 56));
    // Decals 1 to 4 carry their picture and an empty label, the reverse of tile 0 with its word
    // and no picture.
    for (int d = 1; d < 5; ++d)
        engine::Textures::Register("ShopDecal" + std::to_string(d), DecalTile(carmodels::Decal(d), {}, 56));
    engine::Textures::Register("ShopCellOn", Swatch({0.2f, 0.85f, 0.3f, 1}, 40));
    engine::Textures::Register("ShopCellOff", Swatch({0.25f, 0.27f, 0.3f, 0.9f}, 40));
    engine::Textures::Register("ShopFlag", Arrow(-1, gold));
    engine::Textures::Register("ShopTick", LabelTexture("OK", 40, 24, {0.4f, 1, 0.4f, 1}, {0.2f, 0.8f, 0.2f, 1}));
    engine::Textures::Register("ShopLock", LabelTexture("LOCKED", 180, 44, gold, amber));
    engine::Textures::Register("ShopArrowLeft", Arrow(-1, {1, 1, 1, 0.9f}));
    engine::Textures::Register("ShopArrowRight", Arrow(1, {1, 1, 1, 0.9f}));
    engine::Textures::Register("ShopBetTip", LabelTexture("Raise the bet: win it twice", 250, 24, white, grey));
    engine::Textures::Register("ShopCardTip", LabelTexture("Tap a card to take it along", 250, 24, white, grey));
}

// ---- building blocks ----

GameObject& Group(const std::string& name, GameObject& parent) { return GameObject::Create(name, &parent); }

using screenimages::Centred;

// One name serves the object, its picture and, with "_pressed" added, its pressed picture. Presses
// are reported to `target`, which for the pages is the root that holds ShopScreenManger. The
// position is a fraction of the screen, the size is in reference pixels and the depth is fixed at
// 5.
MySingleTouchPointButton& Button(const std::string& name, GameObject& parent, float x, float y, float w, float h,
                                 GameObject& target) {
    GameObject& o = Centred(name, parent, x, y, 5, Find(name), w, h);
    auto& button = o.AddComponent<MySingleTouchPointButton>();
    button.normalTexture = Find(name);
    button.activatedTexture = Find(name + "_pressed");
    button.ReciveMessage = &target;
    return button;
}

// The row starts at x and is centred on y: a glyph is half as high again as it is wide and is
// shifted by half its height. A glyph of 16 gives a box of 16 by 24 offset by -12. `punctuation`
// picks the sign that comes with the digit pictures, such as '$' for prices.
ShowNum& Number(const std::string& name, GameObject& parent, float x, float y, float glyph, char punctuation = ':') {
    GameObject& o = GameObject::Create(name, &parent);
    o.transform().SetLocalPosition({x, y, 6});
    ShowNum& num = o.AddComponent<ShowNum>();
    num.numberTextures = UiContent::DigitTextures("DigitsGold", punctuation);
    num.pixelInset = {0, -glyph * 0.75f, glyph, glyph * 1.5f};
    num.punctuatePixelInset = {0, 0, glyph, glyph * 1.5f};
    return num;
}

// x and y are screen fractions for the middle of the text, so a sentence of any length stays
// centred there and the caller can leave the words to be filled in later.
engine::ScreenText& Text(const std::string& name, GameObject& parent, float x, float y, int size) {
    GameObject& o = GameObject::Create(name, &parent);
    o.transform().SetLocalPosition({x, y, 6});
    o.transform().SetLocalScale({0, 0, 1});
    auto& t = o.AddComponent<engine::ScreenText>();
    t.font = std::string(kFont);
    t.fontSize = screenimages::FontSize(size);
    t.fit = engine::ScreenFit::Stretch;
    t.anchor = engine::TextAnchor::MiddleCenter;
    return t;
}

// A clip that moves the object's local x or y from `a` to `b` and holds there.
void AddSlide(GameObject& g, const std::string& name, const char* axis, float a, float b, float seconds) {
    // Groups get an "out" and an "in" slide, so the Animation is created by the first call and
    // reused by the next. Automatic play is off, or a page could slide away as soon as the scene
    // opens.
    auto* anim = g.GetComponent<engine::Animation>();
    if (!anim) {
        anim = &g.AddComponent<engine::Animation>();
        anim->playAutomatically = false;
    }
    engine::AnimationClip clip(name);
    // The values are absolute local coordinates on one axis, which leaves the other axes alone. An
    // "in" clip has to start where its "out" clip ended, as 0 to -0.2 and then -0.2 to 0, or the
    // group jumps. The unit is the object's own: screen fractions for the interface groups, world
    // units for CarMove.
    clip.SetCurve(std::string("localPosition.") + axis, engine::AnimationCurve::EaseInOut(0.0f, a, seconds, b));
    clip.wrapMode = engine::WrapMode::ClampForever;
    anim->AddClip(clip);
}

// ---- the showcase cars ----

GameObject& BuildShowcaseCar(int model) {
    GameObject& car = GameObject::Create("Car" + carmodels::NumberName(model));
    car.SetLayer(Layers::kCars);
    // The orbit's ray test looks for this collider.
    auto& box = car.AddComponent<engine::BoxCollider>();
    // The box spans y from -0.6 to 0.8, so its underside stays just above the turntable's top at
    // -0.66 and a ray at the table misses it.
    box.SetCenter(Vector3(0.0f, 0.1f, 0.0f));
    box.SetSize(Vector3(2.0f, 1.4f, 4.6f));
    carmodels::BuildCarShell(car, model, Layers::kCars);
    return car;
}

// ---- the tips over the card page ----

GameObject& BuildShopTips() {
    // The root carries ShopTips and is also the receiver of both OK buttons, so the tips handle
    // their own closing without the shop's controller.
    GameObject& root = GameObject::Create("ShopTips");
    auto& tips = root.AddComponent<ShopTips>();
    // Two slim rows in the card page's free band between the bet and its back and race buttons,
    // so the list's prices, the slots and the bet stay readable while the tips are up.
    auto tip = [&](const char* name, const char* picture, const char* close, float y) -> GameObject& {
        GameObject& g = Group(name, root);
        // Depths 20, 21 and 22 stack the panel, its words and its button, all in front of the
        // shop's pages, which use 2 to 7. The two rows lie 0.073 of the height apart, about 35 of
        // 480 reference pixels, which leaves a gap of 5 between panels 30 high.
        Centred(std::string(name) + "Panel", g, 0.744f, y, 20, Find("ShopTipsPanel"), 380, 30);
        Centred(std::string(name) + "Text", g, 0.6725f, y, 21, Find(picture), 250, 24);
        // Button places its object at depth 5, which would put it behind the panel at 20, so the
        // position is set again with the same x and y and depth 22.
        Button(close, g, 0.9325f, y, 50, 24, root).transform().SetLocalPosition({0.9325f, y, 22});
        return g;
    };
    tips.BetTips = &tip("BetTips", "ShopBetTip", "BetContentCloseBtnTips", 0.2479f);
    tips.CardTips = &tip("CardTips", "ShopCardTip", "CardContentCloseBtnTips", 0.175f);
    return root;
}

// ---- the scene ----

void BuildStage(ShopScreenManger& shop) {
    GameObject& cam = GameObject::Create("ShopCamera");
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<engine::Camera>();
    // A studio: a pale horizon under a dark vault, the same sun as on the tracks.
    camera.clearFlags = engine::CameraClearFlags::Skybox;
    camera.backgroundColor = {0.34f, 0.37f, 0.44f, 1.0f};
    camera.skyTopColor = {0.05f, 0.06f, 0.09f, 1.0f};
    camera.fieldOfView = 50.0f;
    // From here the look at the origin, where the car stands, points about 15 degrees down, enough
    // to show the turntable's surface.
    cam.transform().SetPosition({0.0f, 1.9f, -7.2f});
    cam.transform().LookAt(Vector3(0.0f));
    GameObject& look = GameObject::Create("LookCar");
    GameObject& move = GameObject::Create("CarMove");
    // A drop of 2.2 takes anything hung under CarMove below the table: the car box's top at 0.8
    // ends at -1.4, under the table's -0.66. The next car can then be changed out of sight and
    // raised by the second clip.
    AddSlide(move, "CarMoveOut", "y", 0.0f, -2.2f, 0.35f);
    AddSlide(move, "CarMoveIn2", "y", -2.2f, 0.0f, 0.45f);
    // A turntable under the car (not on the car layer, so the orbit only grabs the car).
    GameObject& floor = GameObject::Create("Turntable");
    floor.transform().SetPosition({0.0f, -0.66f, 0.0f});
    ProcMesh table;
    // The dark disc ends at local height 0, the floor object's own -0.66. The wider amber disc
    // ends at -0.01, so it shows as a rim 0.15 wide around the first and the two tops never share
    // a plane, which would flicker.
    table.Cylinder(Vector3(0.0f, -0.06f, 0.0f), 3.6f, 3.6f, 0.06f, 40, Color(0.2f, 0.22f, 0.27f, 1));
    table.Cylinder(Vector3(0.0f, -0.05f, 0.0f), 3.75f, 3.75f, 0.04f, 40, Color(0.75f, 0.55f, 0.15f, 1));
    floor.AddComponent<engine::MeshFilter>().mesh = table.ToMesh();
    auto floorMaterial = std::make_shared<engine::Material>("Diffuse");
    floorMaterial->SetFloat("_Gloss", 0.5f);
    floor.AddComponent<engine::MeshRenderer>().SetMaterial(floorMaterial);
    shop.CameraObject = &cam;
    shop.lookCar = &look;
    shop.CarMove = &move;
}

void BuildCarInfo(ShopScreenManger& shop, GameObject& root) {
    GameObject& info = Group("CarInfoUI", root);
    // Moving by -0.4 takes the panel's centre from 0.14 to -0.26, past the left edge of the
    // screen.
    AddSlide(info, "CarInfoUIOut", "x", 0.0f, -0.4f, 0.3f);
    AddSlide(info, "CarInfoUIIn", "x", -0.4f, 0.0f, 0.3f);
    Centred("CarInfoPanel", info, 0.14f, 0.55f, 2, Find("ShopInfoPanel"), 210, 230);
    for (int t = 0; t < 5; ++t) {
        // The rows run from 0.635 down to 0.355. The panel, 230 of 480 reference pixels high
        // around 0.55, covers about 0.31 to 0.79, so its title keeps the space above the first
        // row.
        const float y = 0.635f - 0.07f * t;
        Centred("CarInfoLabel" + std::to_string(t), info, 0.09f, y, 3, Find("ShopInfoLabel" + std::to_string(t)), 90, 22);
        // The speed row asks for the 'k' sign and the other four for '%'. The slot in
        // carPerformancePar follows the order of kInfoNames.
        ShowNum& num = Number("CarInfoNum" + std::to_string(t), info, 0.165f, y, 12, t == 0 ? 'k' : '%');
        shop.carPerformancePar[t] = &num;
    }
    shop.CarInfoUI = &info;
}

void BuildCarPage(ShopScreenManger& shop, GameObject& main, GameObject& root) {
    GameObject& buy = Group("CarBuyBtnUI", main);
    // A slide of -0.2 takes the buttons from 0.08 to -0.12; with a half-height of 24 in 480, or
    // 0.05, their tops end below the screen's lower edge.
    AddSlide(buy, "ShopCarBuyBtnOut", "y", 0.0f, -0.2f, 0.3f);
    AddSlide(buy, "ShopCarBuyBtnIn", "y", -0.2f, 0.0f, 0.3f);
    // Buy and Continue stand on exactly the same spot, so they must not be shown together.
    shop.BuyBtn = &Button("ShopBuyButtonUI", buy, 0.8708079f, 0.0798848f, 150, 48, root).gameObject();
    shop.ContinueBtn = &Button("ShopContinueButtonUI", buy, 0.8708079f, 0.0798848f, 150, 48, root).gameObject();
    shop.UpgradeBtn = &Button("ShopUpgradeButtonUI", buy, 0.607773f, 0.0798848f, 150, 48, root).gameObject();
    shop.CustomizeBtn = &Button("ShopCustomizeButtonUI", buy, 0.345516f, 0.0798848f, 150, 48, root).gameObject();
    shop.CarBuyBtnUI = &buy;

    // The shop main page's buttons.
    GameObject& start = Group("CarStartBtnUI", main);
    // The clip names repeat those of the buy row on purpose of use: either group can be slid by
    // the same name, as each has its own Animation.
    AddSlide(start, "ShopCarBuyBtnOut", "y", 0.0f, -0.2f, 0.3f);
    AddSlide(start, "ShopCarBuyBtnIn", "y", -0.2f, 0.0f, 0.3f);
    // The coin packs only where a store sells them; without, the other two close up.
    const bool store = GameManager::offers.store;
    if (store) Button("ShopCashButtonUI", start, 0.3f, 0.0798848f, 150, 48, root);
    // With or without the coin packs the row is centred on 0.5 in steps of 0.2.
    Button("ShopCarButtonUI", start, store ? 0.5f : 0.4f, 0.0798848f, 150, 48, root);
    Button("ShopCardButtonUI", start, store ? 0.7f : 0.6f, 0.0798848f, 150, 48, root);
    shop.CarStartBtnUI = &start;
}

void BuildUpgradePage(ShopScreenManger& shop, GameObject& main, GameObject& root) {
    GameObject& page = Group("UpgradeUI", main);
    // The tabs take their heights from the controller's own UpgradeFlagPosition, the same table
    // that serves the flag, so flag and tab stay level when it changes. The push order makes the
    // list index the upgrade's number.
    for (int t = 0; t < 5; ++t)
        shop.UpdatePerformanceObject.push_back(
            &Button(kUpgradeTabs[t], page, 0.85f, shop.UpgradeFlagPosition[t].y, 100, kUpgradeTabHeight, root)
                 .gameObject());
    // The flag's arrow points left, so it stands to the right of the tab column at 0.85.
    shop.UpgradeFlagButtonUI = &Centred("UpgradeFlagButtonUI", page, 0.934f, 0.848f, 2, Find("ShopFlag"), 16, 24);
    // The upgrade's name, its cells and its sentence on a panel above the turning car, clear of it
    // and of the purse, the tabs and the car's panel.
    Centred("UpgradePanel", page, 0.5f, 0.76f, 2, Find("ShopUpgradePanel"), 340, 104);
    shop.ItemName = &Centred("ItemName", page, 0.5f, 0.825f, 3, Find("ShopUpgradeName0"), 240, 32);
    // The four cells sit at 0.41, 0.47, 0.53 and 0.59, centred on the panel, and start dark.
    for (int c = 0; c < 4; ++c)
        shop.UpgradeProgress.push_back(
            &Centred("UpgradeProgress" + std::to_string(c), page, 0.41f + 0.06f * c, 0.76f, 3, Find("ShopCellOff"), 40, 14));
    // The order is the meaning: index 0 is the lit cell, index 1 the dark one.
    shop.UpgradeProgressTexture = {Find("ShopCellOn"), Find("ShopCellOff")};
    for (int t = 0; t < 5; ++t) shop.UpgradeNameTexture[t] = Find("ShopUpgradeName" + std::to_string(t));
    engine::ScreenText& desc = Text("UpdateDesc", page, 0.5f, 0.695f, 16);
    shop.UpdateDesc = &desc;
    shop.MoneyUpdateNeedDescNum = &Number("MoneyUpdateNeedDescNum", page, 0.36f, 0.0798848f, 14, '$');
    shop.UpdateBtn = &Button("UpdateBtn", page, 0.62f, 0.0798848f, 120, 44, root);
    shop.UpgradeUI = &page;
}

void BuildCustomizePage(ShopScreenManger& shop, GameObject& main, GameObject& root) {
    GameObject& page = Group("CustomizeUI", main);
    page.AddComponent<CustomizeUI>();
    // The whole page moves, tabs included. The drop of 0.3 takes the options from 0.12 to -0.18
    // and their ticks from 0.21 to -0.09, both below the screen.
    AddSlide(page, "CustomizeShowItemOut", "y", 0.0f, -0.3f, 0.3f);
    AddSlide(page, "CustomizeShowItemIn", "y", -0.3f, 0.0f, 0.3f);
    for (int t = 0; t < 3; ++t)
        shop.UpdateCustomObject.push_back(
            &Button(kCustomTabs[t], page, 0.85f, shop.CustomizeFlagPosition[t].y, 100, 40, root).gameObject());
    shop.CustomizeFlagButtonUI = &Centred("CustomizeFlagButtonUI", page, 0.935f, 0.689f, 2, Find("ShopFlag"), 16, 24);
    for (int i = 0; i < 5; ++i) {
        const float x = 0.3f + 0.1f * i;
        // The button names count from 1 while the ticks and picture lists count from 0: option i
        // is the button "UpdateCustomize" with i + 1. The three tabs share these five buttons, and
        // the arrays filled below hold one picture set for each tab.
        shop.UpdateCustomize.push_back(
            &Button("UpdateCustomize" + std::to_string(i + 1), page, x, 0.12f, 56, 56, root).gameObject());
        shop.UpCustomFlag.push_back(&Centred("UpCustomFlag" + std::to_string(i), page, x, 0.21f, 7, Find("ShopTick"), 40, 24));
        shop.PaintsTexture[i] = Find("ShopPaint" + std::to_string(i));
        shop.WindowsTexture[i] = Find("ShopWindow" + std::to_string(i));
        shop.CustomizeDecalTexture[i] = Find("ShopDecal" + std::to_string(i));
        // This is the plain decal for the car's paint, apart from the framed tile that stands for
        // it on the button.
        shop.CarDecalTexture[i] = carmodels::Decal(i);
    }
    shop.CustomizeUI = &page;
}

void BuildSelector(ShopScreenManger& shop, GameObject& main, GameObject& root) {
    // Under the car pages' group: showing that group brings the arrows back.
    GameObject& group = Group("SelectCarBtn", main);
    auto& select = group.AddComponent<SelectCarButton>();
    select.ReciveMessage = &root;
    const char* names[2] = {"SelectLeft", "SelectRight"};
    const char* pictures[2] = {"ShopArrowLeft", "ShopArrowRight"};
    for (int i = 0; i < 2; ++i) {
        // Below the car's panel; the touch area stays put while the arrow pictures pulse, clear of Continue.
        const float x = i == 0 ? 0.05f : 0.95f, y = 0.22f;
        // The touch area has no picture and is larger than its arrow, 70 by 90 against 48 by 72.
        // The left one is pushed first, so index 0 means left and 1 means right.
        select.acceptEventObject.push_back(&Centred(std::string(names[i]) + "Area", group, x, y, 4, nullptr, 70, 90));
        for (int k = 0; k < 2; ++k) {
            const float size = k == 0 ? 1.0f : 0.6f;
            // The second arrow is smaller and 0.03 nearer the middle of the screen: the left pair
            // stands at 0.05 and 0.08, the right pair at 0.95 and 0.92.
            GameObject& arrow = Centred(std::string(names[i]) + "Arrow" + std::to_string(k), group,
                                      x + (i == 0 ? 1 : -1) * 0.03f * k, y, 5.0f + k, Find(pictures[i]), 48 * size,
                                      72 * size);
            auto& anim = arrow.AddComponent<engine::Animation>();
            engine::AnimationClip pulse("Pulse");
            // The curve sets an absolute position, so it is built from each arrow's own place. The
            // push goes outwards, for the first left arrow 0.05 to 0.042 and back in 0.8 seconds,
            // and equal first and last keys keep the loop from jumping.
            const float at = arrow.transform().localPosition().x;
            const float push = (i == 0 ? -1.0f : 1.0f) * 0.008f;
            pulse.SetCurve("localPosition.x", engine::AnimationCurve({{0.0f, at}, {0.4f, at + push}, {0.8f, at}}));
            pulse.wrapMode = engine::WrapMode::Loop;
            anim.AddClip(pulse);
            anim.clip = "Pulse";
            select.animationPlayObject.push_back(&arrow);
        }
    }
    shop.SelectCarBtn = &group;
    shop.LeftAndRightSelectCarButton = &select;
}

void BuildShopScene() {
    GameObject& root = GameObject::Create("ShopUI");
    // The controller comes first because the builders below read its position tables and store
    // their objects in its fields.
    auto& shop = root.AddComponent<ShopScreenManger>();
    BuildStage(shop);

    GameObject& main = Group("CarMainUI", root);
    BuildCarPage(shop, main, root);
    BuildUpgradePage(shop, main, root);
    BuildCustomizePage(shop, main, root);
    BuildSelector(shop, main, root);
    shop.CarMainUI = &main;
    // The car's panel hangs under the root, not under the car pages, so hiding CarMainUI leaves it
    // alone.
    BuildCarInfo(shop, root);

    // The lock sign and the price go on and off together.
    GameObject& lock = Group("LockCarFlag", root);
    Centred("LockSign", lock, 0.5f, 0.68f, 6, Find("ShopLock"), 180, 44);
    shop.BuyCarNeedMoneyNum = &Number("BuyCarNeedMoneyNum", lock, 0.43f, 0.59f, 18, '$');
    shop.LockCarFlag = &lock;
    // Hidden until the controller calls for it, once its sign and price are in place.
    lock.SetActive(false);

    GameObject& money = Group("MoneyShowObject", root);
    // Here the way out is up: 0.92 plus 0.2 puts the purse at 1.12, above the screen.
    AddSlide(money, "MoneyShowOut", "y", 0.0f, 0.2f, 0.3f);
    AddSlide(money, "MoneyShowIn", "y", 0.2f, 0.0f, 0.3f);
    // Left of centre: the longest purse the display draws ends short of the video button, which
    // the upgrade page moves in to 0.78.
    // The coin icon opens the coin packs: without a store the purse takes its place.
    if (GameManager::offers.store) shop.AddMoneyBtn = &Button("MoneyAddIconUI", money, 0.40f, 0.92f, 40, 40, root);
    shop.MoneyShowNum = &Number("MoneyShowNum", money, GameManager::offers.store ? 0.44f : 0.40f, 0.92f, 16, '$');
    shop.MoneyShowObject = &money;

    // The rewarded-video button, where the host plays videos: its name makes its message, and it
    // shows whether a video is ready.
    if (GameManager::offers.video) {
        GameObject& video = Centred("VideoAdsControl", root, 0.88f, 0.92f, 5, Find("VideoAdsWaiting"), 80, 28);
        // The button reports to its own object, because VideoAdsControl sits on the same one
        // rather than on the shop's root.
        video.AddComponent<MySingleTouchPointButton>().ReciveMessage = &video;
        auto& ads = video.AddComponent<VideoAdsControl>();
        ads.IconTexture = &video;
        // Index 0 is the ready picture and 1 the waiting one; the button is created with the
        // waiting picture.
        ads.TextureStates = {Find("VideoAdsReady"), Find("VideoAdsWaiting")};
        shop.VideoAdsControlObject = &video;
    }
    Button("ShopBackButtonUI", root, 0.08f, 0.92f, 110, 44, root);

    CreateShopAudios();
}

}  // namespace

// The textures are registered at once, while the cars, the tips and the scene are registered as
// builders that run when they are asked for.
void RegisterShopContent() {
    RegisterShopTextures();
    for (int m = 0; m < carmodels::kModelCount; ++m)
        engine::Templates::Register("Car" + carmodels::NumberName(m), [m]() -> GameObject& { return BuildShowcaseCar(m); });
    engine::Templates::Register("ShopTips", [] () -> GameObject& { return BuildShopTips(); });
    engine::SceneManager::Register(Scenes::kShop, BuildShopScene);
}
