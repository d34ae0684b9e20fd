// The menu's briefing, options and quick-race screens: their textures (drawn here at start-up) and
// the templates "LastShowUI", "OptionsUI" and "QuickRaceUI" that the menu creates by name.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "content/UiContent.h"
#include "content/menu/OptionsTips.h"
#include "content/track/TrackData.h"
#include "content/ui/ScreenImages.h"
#include "content/ui/UiCanvas.h"
#include "core/GameManager.h"
#include "engine/math/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Scene.h"
#include "menu/LastShowUI.h"
#include "menu/OptionScrollView.h"
#include "menu/OptionsControl.h"
#include "menu/ExQuickRaceScrollView.h"
#include "menu/QuickModeSelect.h"
#include "menu/QuickRaceModeSelect.h"
#include "menu/QuickRaceUI.h"
#include "ui/MySingleTouchPointButton.h"
#include "ui/ShowNum.h"

using engine::Color;
using engine::GameObject;
using engine::Rect;
using engine::Texture;
using engine::Vector2;
using engine::Vector3;
using UiContent::LabelTexture;

namespace {

// Paints the pictures of three menu screens, registers them by name, and builds the screens'
// object trees as templates that look those pictures up again by the same names. Boxes and track
// pictures go in as deferred textures: a lambda holding copies of its inputs paints them when the
// pixels are first read. The builders create a root with its controller, hang a layer in front of
// the menu, and store references to images, numbers and buttons in the controller's fields. A
// mistyped name therefore shows up only when a screen is created, as a lookup in Find that doesn't
// match.
constexpr std::string_view kFont = "DejaVuSans-Bold";
// Texels per reference pixel. Picture sizes are multiplied by it when painting, while the
// rectangles passed to Centred stay in plain reference pixels, so changing it alters sharpness and
// not layout.
constexpr int kScale = UiContent::kTexelsPerReferencePixel;
// Used in pairs as the upper and lower colours of lettering: white to pale for plain text, gold to
// amber for headings and highlighted lines.
const Color kWhite{1, 1, 1, 1}, kPale{0.82f, 0.87f, 0.95f, 1}, kGold{1, 0.88f, 0.35f, 1}, kAmber{1, 0.62f, 0.12f, 1};

// ---- textures ----

// A rounded box with an optional label.
std::shared_ptr<Texture> BoxTextureNow(int w, int h, const Color& top, const Color& bottom, const Color& edge,
                                       const std::string& label) {
    uicanvas::Canvas canvas(w * kScale, h * kScale);
    // Leaves one free texel on all four sides of the box. The corner radius follows the shorter
    // side, so a long low box gets small corners.
    const Rect r{1.0f, 1.0f, canvas.width() - 2.0f, canvas.height() - 2.0f};
    const float radius = std::min(r.width, r.height) * 0.3f;
    canvas.FillRoundedRect(r, radius, top, bottom);
    canvas.StrokeRoundedRect(r, radius, 2.0f * kScale, edge);
    if (!label.empty()) {
        // The first try is 45% of the box height. If the text is wider than the box less 12
        // reference pixels, it is set once more at a size reduced in proportion: a mask twice as
        // wide as the room gets half the size, but not below 6. Multiplying before dividing keeps
        // the integer ratio from collapsing to zero.
        int size = static_cast<int>(h * kScale * 0.45f);
        uicanvas::Mask m = uicanvas::TextMask(kFont, label, size);
        const int room = canvas.width() - 12 * kScale;
        if (m.width > room && m.width > 0) m = uicanvas::TextMask(kFont, label, std::max(6, size * room / m.width));
        canvas.DrawMask(m, (canvas.width() - m.width) / 2, (canvas.height() - m.height) / 2, kWhite, kPale);
    }
    return canvas.ToTexture();
}

// Drawn when its pixels are first read.
std::shared_ptr<Texture> BoxTexture(int w, int h, const Color& top, const Color& bottom, const Color& edge,
                                    std::string_view label = {}) {
    // The size given here must equal the canvas size in BoxTextureNow, since the texture has its
    // dimensions before it is painted. The label is copied into a string because the view's
    // characters may be gone by the time the lambda runs; the colours are copied for the same
    // reason.
    return uicanvas::Deferred(w * kScale, h * kScale, [=, label = std::string(label)] {
        return BoxTextureNow(w, h, top, bottom, edge, label);
    });
}

// A frame only: the marker of the chosen steering kind.
std::shared_ptr<Texture> FrameTexture(int w, int h, const Color& c) {
    // Painted at once, unlike the boxes. Only the outline is drawn, so the button under the marker
    // shows through the middle.
    uicanvas::Canvas canvas(w * kScale, h * kScale);
    const Rect r{1.0f, 1.0f, canvas.width() - 2.0f, canvas.height() - 2.0f};
    canvas.StrokeRoundedRect(r, std::min(r.width, r.height) * 0.25f, 3.0f * kScale, c);
    return canvas.ToTexture();
}

// A tick mark.
std::shared_ptr<Texture> TickTexture(int size) {
    uicanvas::Canvas canvas(size * kScale, size * kScale);
    const float s = static_cast<float>(canvas.width());
    // Draws a thick line by stamping discs along it. Taking one step more than the whole-texel
    // length keeps neighbouring discs less than a texel apart, and also keeps the divisor above
    // zero for a segment of no length.
    auto stroke = [&](Vector2 a, Vector2 b) {
        const float pen = s * 0.09f;
        const int steps = static_cast<int>(glm::length(b - a)) + 1;
        for (int k = 0; k <= steps; ++k) {
            const Vector2 p = a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps));
            for (int y = static_cast<int>(p.y - pen); y <= static_cast<int>(p.y + pen); ++y)
                for (int x = static_cast<int>(p.x - pen); x <= static_cast<int>(p.x + pen); ++x)
                    if (glm::length(Vector2(x, y) - p) <= pen) canvas.Blend(x, y, {0.35f, 1.0f, 0.45f, 1.0f}, 1.0f);
        }
    };
    // The canvas has its origin at the bottom, so this is the short stroke going down to the
    // right; the next one starts at the same point and climbs to the upper right, which joins the
    // two without a gap.
    stroke({s * 0.18f, s * 0.52f}, {s * 0.42f, s * 0.24f});
    stroke({s * 0.42f, s * 0.24f}, {s * 0.84f, s * 0.80f});
    return canvas.ToTexture();
}

// The square of a track picture that holds the map: every track picture of a w x h texture frames
// its map the same way, above a band for the track's name, so a blend of two never shows the
// track twice.
Rect TrackFrame(int w, int h) {
    const float side = static_cast<float>(h - 40 * kScale);
    return {(w - side) * 0.5f, h - side - 6.0f * kScale, side, side};
}

// The whole track seen from above in `frame`: a dark box, the centre line as a light road and the
// start as a dot, for the reversed direction with a second one a little further on.
void DrawTrack(uicanvas::Canvas& canvas, const std::vector<Vector3>& line, const Rect& frame, bool reversedArrow) {
    const float size = frame.width;
    canvas.FillRoundedRect(frame, size * 0.08f, {0, 0, 0, 0.25f}, {0, 0, 0, 0.35f});
    if (line.size() < 2) return;
    float minX = line[0].x, maxX = line[0].x, minZ = line[0].z, maxZ = line[0].z;
    for (const Vector3& p : line) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    const float span = std::max({maxX - minX, maxZ - minZ, 1.0f});
    const float margin = size * 0.14f, usable = size - 2.0f * margin;
    auto toPixel = [&](const Vector3& p) {
        return Vector2(frame.x + margin + (p.x - minX + (span - (maxX - minX)) * 0.5f) / span * usable,
                       frame.y + margin + (p.z - minZ + (span - (maxZ - minZ)) * 0.5f) / span * usable);
    };
    const float pen = size * 0.022f + 1.0f;
    for (size_t i = 0; i < line.size(); ++i) {
        const Vector2 a = toPixel(line[i]), b = toPixel(line[(i + 1) % line.size()]);
        const int steps = std::max(1, static_cast<int>(glm::length(b - a)));
        for (int k = 0; k <= steps; ++k) {
            const Vector2 p = a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps));
            for (int y = static_cast<int>(p.y - pen - 1); y <= static_cast<int>(p.y + pen + 1); ++y)
                for (int x = static_cast<int>(p.x - pen - 1); x <= static_cast<int>(p.x + pen + 1); ++x) {
                    const float d = glm::length(Vector2(x, y) - p);
                    if (d <= pen + 1.0f) canvas.Blend(x, y, {0.93f, 0.94f, 0.97f, 1.0f}, std::clamp(pen + 1.0f - d, 0.0f, 1.0f));
                }
        }
    }
    auto dot = [&](Vector2 c, const Color& colour) {
        const float r = pen * 1.8f;
        for (int y = static_cast<int>(c.y - r); y <= static_cast<int>(c.y + r); ++y)
            for (int x = static_cast<int>(c.x - r); x <= static_cast<int>(c.x + r); ++x)
                if (glm::length(Vector2(x, y) - c) <= r) canvas.Blend(x, y, colour, 1.0f);
    };
    dot(toPixel(line[0]), {1.0f, 0.3f, 0.2f, 1.0f});
    if (reversedArrow) dot(toPixel(line[line.size() - std::min<size_t>(line.size() - 1, 3)]), {1.0f, 0.85f, 0.2f, 1.0f});
}

// A track picture: a tinted card (framed when `edge` shows) with the map in its frame and the
// name and a second line under it.
std::shared_ptr<Texture> TrackPictureNow(const std::vector<Vector3>& line, const std::string& title,
                                         const std::string& subtitle, const Color& top, const Color& bottom,
                                         const Color& edge, bool reversed, int w, int h) {
    uicanvas::Canvas canvas(w, h);
    canvas.FillRoundedRect({1, 1, w - 2.0f, h - 2.0f}, 12.0f * kScale, top, bottom);
    if (edge.a > 0.0f) canvas.StrokeRoundedRect({1, 1, w - 2.0f, h - 2.0f}, 12.0f * kScale, 2.0f * kScale, edge);
    DrawTrack(canvas, line, TrackFrame(w, h), reversed);
    if (!title.empty()) {
        const uicanvas::Mask t = uicanvas::TextMask(kFont, title, 15 * kScale);
        canvas.DrawMask(t, (w - t.width) / 2, 18 * kScale, kWhite, kPale);
    }
    if (!subtitle.empty()) {
        const uicanvas::Mask s = uicanvas::TextMask(kFont, subtitle, 11 * kScale);
        canvas.DrawMask(s, (w - s.width) / 2, 4 * kScale, kGold, kAmber);
    }
    return canvas.ToTexture();
}

// Keeps the order of the track data, which the closed loop and the start dot at index 0 depend on.
std::vector<Vector3> CentreLine(const TrackData& track) {
    std::vector<Vector3> line;
    for (const auto& p : track.centerLine) line.push_back(p.position);
    return line;
}

// A track's centre line, read from its data when a picture of the track is first drawn (a
// headless run draws none); the pictures of one track share one reading.
class TrackLine {
public:
    TrackLine(int track, std::string scene) : track_(track), scene_(std::move(scene)) {}
    // The first caller loads the track and later callers get the stored line, even if pictures are
    // painted on several threads at once. If loading throws, the flag stays unset and the next
    // call tries again. The returned reference is valid only while this object lives.
    const std::vector<Vector3>& line() {
        std::call_once(once_, [this] { line_ = CentreLine(LoadTrackData(track_, scene_)); });
        return line_;
    }

private:
    int track_;
    std::string scene_;
    // A once_flag can be neither copied nor moved, which makes the whole class the same; it is
    // therefore handed around through SharedTrackLine.
    std::once_flag once_;
    std::vector<Vector3> line_;
};
using SharedTrackLine = std::shared_ptr<TrackLine>;

// Drawn when its pixels are first read.
std::shared_ptr<Texture> TrackPicture(const SharedTrackLine& track, std::string_view title, std::string_view subtitle,
                                      const Color& top, const Color& bottom, const Color& edge, bool reversed, int w,
                                      int h) {
    return uicanvas::Deferred(w, h, [track, title = std::string(title), subtitle = std::string(subtitle), top, bottom,
                                     edge, reversed, w, h] {
        return TrackPictureNow(track->line(), title, subtitle, top, bottom, edge, reversed, w, h);
    });
}

std::shared_ptr<Texture> Find(const std::string& name) { return engine::Textures::TryFind(name); }

const char* const kTrackTitles[] = {"HARBOUR LOOP", "CANYON RUN", "FOREST RING", "CITY CIRCUIT", "SUNSET BEACH"};
const Color kTrackTop[] = {{0.20f, 0.45f, 0.70f, 1}, {0.70f, 0.40f, 0.20f, 1}, {0.22f, 0.55f, 0.30f, 1},
                           {0.45f, 0.35f, 0.65f, 1}, {0.85f, 0.60f, 0.25f, 1}};
// The direction words of the quick-race cards, by `isReversalTrack`.
const char* const kDirectionNames[] = {"FORWARD", "REVERSED"};
const Color kCardEdge{1, 1, 1, 0.7f};
// Ordered by mode number, as kModeTips is. Entries 1 and 2 are the other way round in kTitleNames,
// so texture "LastShowTitle1" reads KNOCKOUT while "LastShowTips1" and "QuickModeLabel1" belong to
// the time trial. An index for one set can't be used unchanged for the other.
const char* const kModeNames[] = {"RACE", "TIME TRIAL", "KNOCKOUT", "SURVIVAL"};
// Briefing titles are ordered normal, knockout, time trial, survival; tips by mode number.
const char* const kTitleNames[] = {"RACE", "KNOCKOUT", "TIME TRIAL", "SURVIVAL"};
const char* const kModeTips[] = {"FINISH IN THE TOP THREE", "BEAT THE CLOCK ON YOUR BEST LAP",
                                 "DON'T BE LAST WHEN THE TIMER RUNS OUT", "REACH EACH CHECKPOINT IN TIME"};
// The position here is the scheme's number: it forms the texture name and gives the order of the
// items in the options carousel.
const char* const kSchemeNames[] = {"TILT + AUTO GAS", "TILT + PEDALS", "WHEEL + AUTO GAS", "WHEEL + PEDALS"};

void RegisterTextures() {
    for (int t = 0; t < GameManager::TRACK_COUNT; ++t) {
        const auto track = std::make_shared<TrackLine>(t, GameManager::trackName[t]);
        const Color top = kTrackTop[t];
        const Color bottom{top.r * 0.45f, top.g * 0.45f, top.b * 0.45f, 1.0f};
        // The briefing blends the map into the card: the same framing, only the card's colour and
        // name come in.
        engine::Textures::Register(LastShowUI::ScenceMapName[t],
                                   TrackPicture(track, "", "", {0.10f, 0.12f, 0.18f, 0.95f}, {0.05f, 0.06f, 0.10f, 0.95f},
                                                Color::clear, false, 160 * kScale, 160 * kScale));
        engine::Textures::Register(LastShowUI::ScenceThumName[t], TrackPicture(track, kTrackTitles[t], "", top, bottom,
                                                                               kCardEdge, false, 160 * kScale, 160 * kScale));
        for (int dir = 0; dir < 2; ++dir)
            engine::Textures::Register("QuickTrack" + std::to_string(t * 2 + dir),
                                       TrackPicture(track, kTrackTitles[t], kDirectionNames[dir], top, bottom, kCardEdge,
                                                    dir == 1, 180 * kScale, 120 * kScale));
    }
    for (int k = 0; k < 4; ++k) {
        engine::Textures::Register("LastShowTitle" + std::to_string(k), LabelTexture(kTitleNames[k], 300, 48, kGold, kAmber));
        engine::Textures::Register("LastShowTips" + std::to_string(k), LabelTexture(kModeTips[k], 340, 30, kWhite, kPale));
        engine::Textures::Register("QuickModeLabel" + std::to_string(k), LabelTexture(kModeNames[k], 140, 30, kWhite, kPale));
        engine::Textures::Register("ControlScheme" + std::to_string(k),
                                   BoxTexture(200, 64, {0.22f, 0.40f, 0.62f, 0.95f}, {0.10f, 0.18f, 0.32f, 0.95f},
                                              {0.7f, 0.85f, 1, 0.9f}, kSchemeNames[k]));
    }
    const char* const medals[] = {"GOLD", "SILVER", "BRONZE"};
    const Color medalColours[] = {{1.0f, 0.8f, 0.2f, 1}, {0.8f, 0.84f, 0.9f, 1}, {0.8f, 0.5f, 0.25f, 1}};
    for (int g = 0; g < 3; ++g)
        engine::Textures::Register(std::string("LastShowMedal") + std::to_string(g),
                                   BoxTexture(84, 28, medalColours[g], {medalColours[g].r * 0.6f, medalColours[g].g * 0.6f,
                                                                        medalColours[g].b * 0.6f, 1}, kWhite, medals[g]));
    engine::Textures::Register("LastShowLaps", LabelTexture("LAPS", 80, 26, kWhite, kPale));
    engine::Textures::Register("LastShowReward", LabelTexture("REWARD", 110, 22, kGold, kAmber));
    engine::Textures::Register("LastShowGoal", LabelTexture("GOAL", 110, 22, kGold, kAmber));
    // Square-cornered: it covers the whole screen, and the menu under it must not show in corners.
    engine::Textures::Register("LastShowBackdrop", uicanvas::Deferred(400 * kScale, 240 * kScale, [] {
                                   uicanvas::Canvas canvas(400 * kScale, 240 * kScale);
                                   canvas.FillRoundedRect({0, 0, 400.0f * kScale, 240.0f * kScale}, 0.0f,
                                                          {0.10f, 0.14f, 0.24f, 1}, {0.03f, 0.04f, 0.08f, 1});
                                   return canvas.ToTexture();
                               }));
    for (int dir = 0; dir < 2; ++dir)
        engine::Textures::Register("LastShowDirection" + std::to_string(dir),
                                   LabelTexture(kDirectionNames[dir], 160, 24, kGold, kAmber));
    UiContent::MakePanel("LastShowPanel", 360, 330, "BRIEFING");
    UiContent::MakeButton("SelectCarButtonUI", "SELECT CAR", 190, 56, UiContent::ButtonStyle::Green);
    UiContent::MakeButton("CareerLastShowBackButtonUI", "BACK", 130, 48, UiContent::ButtonStyle::Grey);

    // Options.
    UiContent::MakePanel("OptionsPanel", 780, 460, "OPTIONS");
    const char* const sliders[] = {"SOUND", "MUSIC", "SENSITIVITY", "QUALITY"};
    for (int k = 0; k < 4; ++k)
        engine::Textures::Register("OptionsLabel" + std::to_string(k), LabelTexture(sliders[k], 110, 24, kWhite, kPale));
    engine::Textures::Register("OptionsSliderTrack", BoxTexture(200, 10, {0.55f, 0.62f, 0.75f, 1}, {0.30f, 0.35f, 0.45f, 1},
                                                                {0.1f, 0.1f, 0.15f, 1}));
    engine::Textures::Register("OptionsKnob", BoxTexture(28, 34, {1, 0.85f, 0.35f, 1}, {0.9f, 0.5f, 0.1f, 1}, kWhite));
    engine::Textures::Register("OptionsTilt", BoxTexture(120, 56, {0.25f, 0.50f, 0.85f, 1}, {0.12f, 0.25f, 0.55f, 1},
                                                         {0.8f, 0.9f, 1, 1}, "TILT"));
    engine::Textures::Register("OptionsWheel", BoxTexture(120, 56, {0.25f, 0.50f, 0.85f, 1}, {0.12f, 0.25f, 0.55f, 1},
                                                          {0.8f, 0.9f, 1, 1}, "WHEEL"));
    engine::Textures::Register("OptionsSelect", FrameTexture(132, 68, {1, 0.85f, 0.3f, 1}));
    engine::Textures::Register("OptionsToggleBox", BoxTexture(36, 36, {0.2f, 0.22f, 0.3f, 1}, {0.1f, 0.11f, 0.16f, 1},
                                                              {0.8f, 0.85f, 0.95f, 1}));
    engine::Textures::Register("OptionsTick", TickTexture(36));
    engine::Textures::Register("OptionsAutoAccLabel", LabelTexture("AUTO GAS", 150, 26, kWhite, kPale));
    engine::Textures::Register("OptionsTutorialLabel", LabelTexture("TUTORIALS", 150, 26, kWhite, kPale));
    for (const optionstips::Tip& tip : optionstips::kSteer)
        engine::Textures::Register(tip.texture, LabelTexture(tip.text, 300, 26, kWhite, kPale));
    for (const optionstips::Tip& tip : optionstips::kBrake)
        engine::Textures::Register(tip.texture, LabelTexture(tip.text, 300, 26, kGold, kAmber));
    engine::Textures::Register("OptionsSwipeArea", BoxTexture(220, 80, {1, 1, 1, 0.06f}, {1, 1, 1, 0.03f}, {1, 1, 1, 0.2f}));
    UiContent::MakeButton("LeftButtonUI", "<", 48, 48, UiContent::ButtonStyle::Blue);
    UiContent::MakeButton("RightButtonUI", ">", 48, 48, UiContent::ButtonStyle::Blue);
    UiContent::MakeButton("OptionsBackButtonUI", "BACK", 130, 48, UiContent::ButtonStyle::Grey);

    // Quick race.
    UiContent::MakePanel("QuickRacePanel", 300, 330, "MODE");
    engine::Textures::Register("QuickModeBox", BoxTexture(150, 52, {0.25f, 0.30f, 0.42f, 0.95f}, {0.12f, 0.14f, 0.22f, 0.95f},
                                                          {0.6f, 0.7f, 0.9f, 0.9f}));
    engine::Textures::Register("QuickModeBoxActive", BoxTexture(150, 52, {1.0f, 0.72f, 0.25f, 1.0f}, {0.85f, 0.42f, 0.08f, 1.0f},
                                                                {1, 1, 1, 1}));
    engine::Textures::Register("QuickLock", LabelTexture("LOCKED", 120, 30, {1, 0.45f, 0.35f, 1}, {0.85f, 0.2f, 0.15f, 1}));
    engine::Textures::Register("QuickItemBk", BoxTexture(196, 134, {0, 0, 0, 0.55f}, {0, 0, 0, 0.55f}, {1, 1, 1, 0.35f}));
    engine::Textures::Register("QuickUnlockTips", LabelTexture("WIN CAREER TOPICS TO UNLOCK MORE TRACKS", 380, 22, kWhite, kPale));
    UiContent::MakeButton("QuickRaceGoButtonUI", "GO", 150, 56, UiContent::ButtonStyle::Green);
    UiContent::MakeButton("QuickRaceBackButtonUI", "BACK", 130, 48, UiContent::ButtonStyle::Grey);
    // A plain button: orange marks the chosen mode.
    UiContent::MakeButton("QuickRaceRandomButtonUI", "RANDOM", 150, 48, UiContent::ButtonStyle::Blue);
}

// ---- object helpers ----

using screenimages::Centred;
using screenimages::Image;

// Places a number whose first glyph starts at the given point and is centred on it vertically. A
// glyph width of 16 gives a rectangle 24 high that starts 12 below the point, with punctuation 8
// wide. entry11 is the extra sign that goes with the digits, and the same character must reach
// both the texture list and the proportion call.
ShowNum& Number(const std::string& name, GameObject& parent, float x, float y, float glyph, char entry11) {
    GameObject& o = GameObject::Create(name, &parent);
    o.transform().SetLocalPosition({x, y, 0});
    ShowNum& num = o.AddComponent<ShowNum>();
    num.numberTextures = UiContent::DigitTextures("DigitsWhite", ':', entry11);
    num.pixelInset = {0, -glyph * 0.75f, glyph, glyph * 1.5f};
    num.punctuatePixelInset = {0, 0, glyph * 0.5f, glyph * 1.5f};
    UiContent::KeepSignProportions(num, entry11, glyph * 1.5f);
    return num;
}

// The object name is also the texture name, and the pressed look is searched under that name plus
// "_pressed", so renaming a button means renaming its textures. Depth 8 lifts it above its
// siblings on these screens, which use 5 at most. A null target leaves the button's default
// receiver in place.
MySingleTouchPointButton& Button(const std::string& name, GameObject& parent, float x, float y, int w, int h,
                                 GameObject* target) {
    GameObject& o = Image(name, parent, x, y, 8, Find(name), Centred(static_cast<float>(w), static_cast<float>(h)));
    auto& button = o.AddComponent<MySingleTouchPointButton>();
    button.normalTexture = Find(name);
    button.activatedTexture = Find(name + "_pressed");
    if (target) button.ReciveMessage = target;
    return button;
}

// Shows a material's "_Progress" blend of "_MainOneTex" into "_MainTwoTex" on a screen image,
// since screen images draw over the cameras' pictures and the briefing covers the screen.
class MapBlendView : public engine::Behaviour {
public:
    // BuildLastShowUI gives the same material to LastShowUI, so textures and progress set on it
    // there appear here without any further call.
    std::shared_ptr<engine::Material> material;

protected:
    void LateUpdate() override {
        auto* image = GetComponent<engine::ScreenImage>();
        if (!image || !material) return;
        const auto one = material->GetTexture("_MainOneTex");
        const auto two = material->GetTexture("_MainTwoTex");
        // 64 steps are enough for the eye and spare most frames the blend.
        const int step = static_cast<int>(std::lround(std::clamp(material->GetFloat("_Progress"), 0.0f, 1.0f) * 64.0f));
        // Skips the blend while neither texture nor the rounded progress has changed. A progress
        // of 0.500 and one of 0.505 both round to step 32, for example. The last condition forces
        // a new pass if the image has lost its texture.
        if (one == one_ && two == two_ && step == step_ && image->texture) return;
        one_ = one, two_ = two, step_ = step;
        // With nothing to show, the image is emptied so that the previous map doesn't stay on
        // screen.
        if (!one && !two) {
            image->texture.reset();
            return;
        }
        // The result takes the first texture's size, or the second's if there is no first. The
        // buffer is kept from blend to blend and made anew only when that size changes.
        const auto& base = one ? one : two;
        if (!out_ || out_->width() != base->width() || out_->height() != base->height())
            out_ = std::make_shared<Texture>(base->width(), base->height());
        const float p = static_cast<float>(step) / 64.0f;
        auto& px = out_->mutablePixels();
        for (int y = 0; y < out_->height(); ++y)
            for (int x = 0; x < out_->width(); ++x) {
                // A missing side counts as clear, so a single map fades in or out. With no first
                // texture and a progress of 0.25, a channel of 0.8 in the second becomes 0.2 and
                // is stored as 51.
                const Color a = one ? Sample(*one, x, y) : Color::clear;
                const Color b = two ? Sample(*two, x, y) : Color::clear;
                const Color c{a.r + (b.r - a.r) * p, a.g + (b.g - a.g) * p, a.b + (b.b - a.b) * p, a.a + (b.a - a.a) * p};
                // Four bytes per pixel in the order red, green, blue, alpha, row after row. The
                // channels are clamped before the conversion because a value above 255 wouldn't
                // fit into a byte.
                const size_t i = (static_cast<size_t>(y) * out_->width() + x) * 4;
                px[i] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255.0f));
                px[i + 1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255.0f));
                px[i + 2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255.0f));
                px[i + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255.0f));
            }
        image->texture = out_;
    }

private:
    // Nearest-texel lookup that lets the two maps differ in size: with a source 320 wide and an
    // output 160 wide, x 10 reads texel 20. As x stays below the output width, the result stays
    // inside the source. out_ must exist before this is called.
    Color Sample(const Texture& t, int x, int y) const {
        return t.GetPixel(x * t.width() / out_->width(), y * t.height() / out_->height());
    }
    // The inputs of the last blend are held as owners, not just as addresses: a released texture's
    // address could be reused by a new one, and the comparison would then miss the change.
    std::shared_ptr<Texture> one_, two_, out_;
    // Lies outside the 0 to 64 range of real steps, so the first pass never counts as unchanged.
    int step_ = -1;
};

// ---- templates ----

// Screen images and texts draw by depth: the screens stand in front of whatever the menu scene
// keeps on screen under them.
constexpr float kScreenDepth = 20.0f;

// Moves only the depth: x and y stay 0, so children still give their places as fractions of the
// screen, and their own small depths add to the layer's.
GameObject& ScreenLayer(GameObject& root) {
    GameObject& layer = GameObject::Create(root.name() + "Layer", &root);
    layer.transform().SetLocalPosition({0, 0, kScreenDepth});
    return layer;
}

GameObject& BuildLastShowUI() {
    GameObject& root = GameObject::Create("LastShowUI");
    GameObject& layer = ScreenLayer(root);
    auto& ui = root.AddComponent<LastShowUI>();
    // Covers the whole screen: the menu leaves its main group in place under the briefing.
    Image("LastShowBackdrop", layer, 0.5f, 0.5f, 0, Find("LastShowBackdrop"), Centred(800, 480));
    ui.TitleName = Image("TitleName", layer, 0.5f, 0.9f, 3, Find("LastShowTitle0"), Centred(300, 48));
    for (int k = 0; k < 4; ++k) {
        ui.TitleTexture[k] = Find("LastShowTitle" + std::to_string(k));
        ui.ModeTipsTexture[k] = Find("LastShowTips" + std::to_string(k));
    }
    ui.MapShowMaterial = std::make_shared<engine::Material>("Progress/Reveal");
    GameObject& map = Image("MapShow", layer, 0.27f, 0.545f, 2, nullptr, Centred(230, 230));
    map.AddComponent<MapBlendView>().material = ui.MapShowMaterial;
    ui.MapShow = map;
    // The direction under the map, in the quick-race cards' words.
    ui.DirectionName = Image("DirectionName", layer, 0.27f, 0.255f, 3, Find("LastShowDirection0"), Centred(160, 24));
    for (int dir = 0; dir < 2; ++dir) ui.DirectionTexture[dir] = Find("LastShowDirection" + std::to_string(dir));
    ui.LastShowModeTips = Image("LastShowModeTips", layer, 0.27f, 0.16f, 3, Find("LastShowTips0"), Centred(340, 30));

    GameObject& info = GameObject::Create("LastShowInfo", &layer);
    info.transform().SetLocalPosition({0.72f, 0.5f, 0});
    Image("LastShowPanel", info, 0, 0.02f, 1, Find("LastShowPanel"), Centred(360, 330));
    GameObject& laps = Image("LapInfo", info, -0.12f, 0.19f, 3, Find("LastShowLaps"), Centred(80, 26));
    ui.LapInfo = laps;
    ui.LapInfValue = &Number("LapInfValue", info, -0.05f, 0.19f, 16, '$');
    Image("RewardHead", info, -0.06f, 0.1f, 3, Find("LastShowReward"), Centred(110, 22));
    Image("GoalHead", info, 0.12f, 0.1f, 3, Find("LastShowGoal"), Centred(110, 22));
    for (int g = 0; g < LastShowUI::GRADE_COUNT; ++g) {
        const float y = 0.02f - 0.09f * g;
        // Clear of the panel's border on the left and of the reward on the right.
        Image("GradeMedal" + std::to_string(g), info, -0.16f, y, 3, Find("LastShowMedal" + std::to_string(g)),
              Centred(84, 28));
        ui.ShowRewardInfoNum[g] = &Number("RewardInfo" + std::to_string(g), info, -0.1f, y, 14, '$');
        ui.ShowRewardValueNum[g] = &Number("RequireInfo" + std::to_string(g), info, 0.06f, y, 14, 'm');
    }
    Button("SelectCarButtonUI", info, 0.0f, -0.4f, 190, 56, &root);
    Button("CareerLastShowBackButtonUI", layer, 0.1f, 0.9f, 130, 48, &root);
    return root;
}

// A part of the options panel at a reference-screen point (its centre, or for `r` given, the
// point its rectangle is offset from): the panel keeps its shape in a window of any proportions.
GameObject& OptionsPart(const std::string& name, GameObject& parent, Vector2 at, float depth, std::shared_ptr<Texture> texture,
                        const Rect& r) {
    return screenimages::PanelPart(name, parent, (at.x - 400.0f) / 800.0f, (at.y - 240.0f) / 480.0f, depth,
                                   std::move(texture), r);
}

MySingleTouchPointButton& OptionsButton(const std::string& name, GameObject& parent, Vector2 at, int w, int h,
                                        GameObject* target) {
    GameObject& o = OptionsPart(name, parent, at, 8, Find(name), Centred(static_cast<float>(w), static_cast<float>(h)));
    auto& button = o.AddComponent<MySingleTouchPointButton>();
    button.normalTexture = Find(name);
    button.activatedTexture = Find(name + "_pressed");
    if (target) button.ReciveMessage = target;
    return button;
}

GameObject& BuildOptionsUI() {
    GameObject& root = GameObject::Create("OptionsUI");
    GameObject& layer = ScreenLayer(root);
    // Every part hangs off the screen's centre, where the panel is.
    layer.transform().SetLocalPosition({0.5f, 0.5f, kScreenDepth});
    auto& options = root.AddComponent<OptionsControl>();
    OptionsPart("OptionsPanel", layer, {400, 240}, 0, Find("OptionsPanel"), Centred(780, 460));

    // Sliders: a knob's place on its track is its centre's distance from the track's left end.
    constexpr float trackLeft = 140.0f, trackWidth = 200.0f;
    const float rows[] = {350.0f, 290.0f, 230.0f, 170.0f};
    const char* const knobNames[] = {"SoundKnob", "MusicKnob", "SensitivityKnob", "QualityKnob"};
    for (int k = 0; k < 4; ++k) {
        const float y = rows[k];
        OptionsPart("OptionsLabel" + std::to_string(k), layer, {66, y}, 2, Find("OptionsLabel" + std::to_string(k)),
                    Centred(110, 24));
        options.SliderValue.push_back(
            OptionsPart("SliderValue" + std::to_string(k), layer, {trackLeft, y}, 2, Find("OptionsSliderTrack"),
                        {0, -5, trackWidth, 10}));
        options.UIbtton[k] = OptionsPart(knobNames[k], layer, {trackLeft, y}, 3, Find("OptionsKnob"), {-14, -17, 28, 34});
    }
    // The steering kinds, their frame clear of the knobs at the right end of their tracks.
    const Vector2 tilt{440, 239.5f}, wheel{596, 239.5f};
    options.UIbtton[OptionsControl::TILT_BUTTON] = OptionsPart("TiltButton", layer, tilt, 3, Find("OptionsTilt"), Centred(120, 56));
    options.UIbtton[OptionsControl::WHEEL_BUTTON] =
        OptionsPart("WheelButton", layer, wheel, 3, Find("OptionsWheel"), Centred(120, 56));
    // The frame goes onto the chosen kind's button.
    options.SelectUI = OptionsPart("SelectUI", layer, tilt, 4, Find("OptionsSelect"), Centred(132, 68));
    // Clear of the knobs at the right end of their tracks.
    options.TipsSteerUI = OptionsPart("TipsSteerUI", layer, {524, 360}, 3, Find("OptionsTipsSteer0"), Centred(300, 26));
    options.TipsBrakeUI = OptionsPart("TipsBrakeUI", layer, {524, 321.6f}, 3, Find("OptionsTipsBrake1"), Centred(300, 26));
    options.TipsSteerTexture = {Find("OptionsTipsSteer0"), Find("OptionsTipsSteer1")};
    options.TipsBrakeTexture = {Find("OptionsTipsBrake0"), Find("OptionsTipsBrake1")};
    options.AutoAccFlagTexture = Find("OptionsTick");

    // The toggles: box, tick and label move and hide together; the tick and the label sit at the
    // box's point, offset as the box is.
    const Vector2 autoAccAt{446, 158.4f}, tutorialAt{446, 105.6f};
    GameObject& autoAcc = OptionsPart("AutoAccButton", layer, autoAccAt, 3, Find("OptionsToggleBox"), Centred(36, 36));
    options.UIbtton[OptionsControl::AUTO_ACC_BUTTON] = autoAcc;
    options.AutoAccFlagUI = OptionsPart("AutoAccFlagUI", autoAcc, autoAccAt, 1, Find("OptionsTick"), Centred(36, 36));
    OptionsPart("AutoAccLabel", autoAcc, autoAccAt, 0, Find("OptionsAutoAccLabel"), {26, -13, 150, 26});
    GameObject& tutorial = OptionsPart("TutorialButton", layer, tutorialAt, 3, Find("OptionsToggleBox"), Centred(36, 36));
    options.UIbtton[OptionsControl::TUTORIAL_BUTTON] = tutorial;
    options.TurtorialAccFlagUI = OptionsPart("TurtorialAccFlagUI", tutorial, tutorialAt, 1, nullptr, Centred(36, 36));
    OptionsPart("TutorialLabel", tutorial, tutorialAt, 0, Find("OptionsTutorialLabel"), {26, -13, 150, 26});

    // The scheme carousel, in front of the panel: each picture slides inside the swipe area's frame.
    const Vector2 carouselAt{240, 52.8f};
    GameObject& carousel = GameObject::Create("OptionScrollView", &layer);
    carousel.transform().SetLocalPosition({0, 0, 10});
    auto& scroll = carousel.AddComponent<OptionScrollView>();
    scroll.RectObject = OptionsPart("SwipeArea", carousel, carouselAt, -5, Find("OptionsSwipeArea"), Centred(220, 80));
    auto* frame = scroll.RectObject->GetComponent<engine::ScreenImage>();
    for (int k = 0; k < 4; ++k) {
        GameObject& item = OptionsPart("ControlScheme" + std::to_string(k), carousel, carouselAt, -4,
                                       Find("ControlScheme" + std::to_string(k)), Centred(200, 64));
        item.GetComponent<engine::ScreenImage>()->clipTo = frame;
        scroll.Items.push_back(item);
    }
    OptionsButton("LeftButtonUI", carousel, carouselAt - Vector2(144, 0), 48, 48, &carousel);
    OptionsButton("RightButtonUI", carousel, carouselAt + Vector2(144, 0), 48, 48, &carousel);

    // No target: the button answers to the menu controller "ScreenManger".
    OptionsButton("OptionsBackButtonUI", layer, {80, 432}, 130, 48, nullptr);
    return root;
}

GameObject& BuildQuickRaceUI() {
    GameObject& root = GameObject::Create("QuickRaceUI");
    GameObject& layer = ScreenLayer(root);
    auto& ui = root.AddComponent<QuickRaceUI>();
    // The menu's own backdrop again, over the logo that the panel and the track list would cut through.
    Image("QuickRaceBackdrop", root, 0.5f, 0.5f, 3, Find("beijing2"), Centred(800, 480));

    // The modes, on a panel at the left.
    GameObject& modes = GameObject::Create("QuickModeSelect", &layer);
    modes.transform().SetLocalPosition({0.2f, 0.5f, 0});
    modes.AddComponent<QuickModeSelect>();
    auto& select = modes.AddComponent<QuickRaceModeSelect>();
    Image("QuickRacePanel", modes, 0, 0.02f, 0, Find("QuickRacePanel"), Centred(300, 330));
    // Each item is a box that lights up when chosen, with the mode's name over it.
    select.normalTexture = Find("QuickModeBox");
    select.activeTexture = Find("QuickModeBoxActive");
    for (int m = 0; m < QuickRaceModeSelect::MODE_COUNT; ++m) {
        // Below the panel's "MODE" band.
        GameObject& item = Image("ModeItem" + std::to_string(m), modes, 0, 0.2f - 0.11f * m, 2, select.normalTexture,
                                 Centred(150, 52));
        Image("ModeLabel" + std::to_string(m), item, 0, 0, 1, Find("QuickModeLabel" + std::to_string(m)), Centred(140, 30));
        select.ModeItem[m] = item;
    }
    ui.QuickRaceModeSelectScript = &select;

    // The track list on the right; item positions and sizes follow from item 0's parts.
    GameObject& list = GameObject::Create("ExQuickRaceScrollView", &layer);
    // The items step one pitch up the diagonal per place: a pitch of 100 pixels and the list 14
    // pixels down keep the items two places out whole inside the screen (the small ones' pictures
    // sit a little below their boxes).
    list.transform().SetLocalPosition({0, -14.0f / 480.0f, 0});
    auto& view = list.AddComponent<ExQuickRaceScrollView>();
    view.imgRect = {0, 0, 170, 100};
    view.selectDirection = ExScroll::ScrollDirection::VERTICAL;
    // The right part of the screen, top-left origin: a drag there moves the list.
    view.activeArea = {330, 0, 470, 480};
    view.itemsLen = ExQuickRaceScrollView::ITEM_COUNT;
    view.startValue = 0;
    for (int k = 0; k < ExQuickRaceScrollView::ITEM_COUNT; ++k) {
        GameObject& item = GameObject::Create("TrackItem" + std::to_string(k), &list);
        view.ScrollViewItems.push_back(item);
        view.ScrollViewItemBk[k] = Image("ItemBk" + std::to_string(k), item, 0.68f, 0.538f, 1, Find("QuickItemBk"),
                                         Centred(196, 134));
        view.ScrollViewItemColum.push_back(Image("ItemColum" + std::to_string(k), item, 0.68f, 0.538f, 2,
                                                 Find("QuickTrack" + std::to_string(k)), Centred(170, 110)));
        view.LockFlag[k] = Image("LockFlag" + std::to_string(k), item, 0.675f, 0.53f, 3, Find("QuickLock"), Centred(120, 30));
    }
    view.unLockTips = Image("UnLockTips", layer, 0.53f, 0.94f, 5, Find("QuickUnlockTips"), Centred(380, 22));
    ui.ExQuickRaceScript = &view;

    MySingleTouchPointButton& go = Button("QuickRaceGoButtonUI", layer, 0.2f, 0.1f, 150, 56, &root);
    ui.QuickRaceGoButton = &go;
    view.QuickRaceGoButton = &go;
    Button("QuickRaceRandomButtonUI", modes, 0, -0.24f, 150, 48, &root);
    Button("QuickRaceBackButtonUI", layer, 0.1f, 0.92f, 130, 48, &root);
    return root;
}

}  // namespace

void RegisterMenuScreensContent() {
    // Comes before the templates so that the names the builders look up are already registered.
    // The calls below only store the functions; the objects are made when the menu creates a
    // template.
    RegisterTextures();
    engine::Templates::Register("LastShowUI", BuildLastShowUI);
    engine::Templates::Register("OptionsUI", BuildOptionsUI);
    engine::Templates::Register("QuickRaceUI", BuildQuickRaceUI);
}
