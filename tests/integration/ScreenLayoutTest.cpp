// Every screen built at 800 x 480 and at 1600 x 960: what the larger screen draws, halved, is what
// the smaller one draws, image by image, up to rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "content/Content.h"
#include "core/GameManager.h"
#include "core/Messenger.h"
#include "core/RaceCommand.h"
#include "core/SceneNames.h"
#include "core/ShopMessenger.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Scene.h"
#include "race/CarGameLogic.h"
#include "race/GameScenceState.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/shop/ShopForRace.h"
#include "ui/ImageEqualRatioScale.h"
#include "ui/ImageScale.h"

namespace {

using engine::GameObject;
using engine::Rect;
using Race = GameScenceState::GameState;

// Walks from the object up to its root, putting each parent's name in front, so a Label under
// Panel under Canvas gives "Canvas/Panel/Label". These paths are the keys by which two shots of a
// screen are matched.
std::string PathOf(const GameObject& g) {
    std::string path = g.name();
    for (engine::Transform* p = g.transform().parent(); p; p = p->parent()) path = p->gameObject().name() + "/" + path;
    return path;
}

// The screen rectangles of the images drawn this frame, by object path (repeats numbered).
std::map<std::string, Rect> DrawnImages() {
    // The rectangles are stored by value, so the map stays usable after the world that drew them
    // has been torn down.
    std::map<std::string, Rect> out;
    const engine::RenderFrame frame = engine::RenderSystem::Gather();
    for (const auto& item : frame.screen) {
        if (!item.image || !item.image->isDrawn() || !item.image->texture) continue;
        std::string key = PathOf(item.image->gameObject());
        // The first object at a path keeps the plain key, the second gets "#2", the third "#3".
        // The numbers follow the order Gather returns, so repeats pair up between two shots only
        // if both list them in the same order.
        for (int n = 2; out.count(key); ++n) key = PathOf(item.image->gameObject()) + "#" + std::to_string(n);
        out[key] = item.image->GetScreenRect();
    }
    // The interface camera's 3D pieces (HUD numbers, gauges, the mini-map): their projected boxes.
    for (engine::Camera* cam : frame.cameras) {
        if (!cam->orthographic) continue;
        for (engine::MeshRenderer* r : frame.meshes) {
            const int layer = r->gameObject().layer();
            const engine::Bounds b = r->worldBounds();
            if (!cam->DrawsLayer(layer) || !cam->Sees(b, layer)) continue;
            // Two opposite corners of the world box are projected. Either may land further left or
            // lower, so the rectangle below takes the smaller coordinate as its origin and the
            // absolute difference as its size, which keeps width and height from going negative.
            const engine::Vector3 lo = cam->WorldToScreenPoint(b.min()), hi = cam->WorldToScreenPoint(b.max());
            // The camera's name leads the key, so a mesh seen by two orthographic cameras gets an
            // entry for each view, and a mesh does not share a key with an image at the same path.
            std::string key = cam->gameObject().name() + ":" + PathOf(r->gameObject());
            for (int n = 2; out.count(key); ++n) key = cam->gameObject().name() + ":" + PathOf(r->gameObject()) + "#" + std::to_string(n);
            out[key] = Rect{std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
        }
    }
    return out;
}

void Boot(testsupport::HeadlessWorld& world) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(Scenes::kBoot));
    // Stops as soon as the main menu state is reached, or after 120 steps if it never is; running
    // out of steps is not itself a failure here.
    for (int i = 0; i < 120 && Messenger::GetCurrentState() != STATE::MAIN_MENU_STATE; ++i) world.Step();
    world.StepSeconds(1.0);
}

void MenuState(testsupport::HeadlessWorld& world, STATE state) {
    Boot(world);
    Messenger::EnterState(state);
    world.StepSeconds(2.0);
}

void ShopState(testsupport::HeadlessWorld& world, SHOPSTATE state) {
    Boot(world);
    // A fatal failure inside the helper would only return from that helper, so the macro makes
    // this function stop too.
    ASSERT_NO_FATAL_FAILURE(testsupport::OpenShopForRace(world));
    world.StepSeconds(1.0);
    // The car page is photographed as opening the shop leaves it; the other pages are entered
    // explicitly, after the shop has had a second to run.
    if (state != SHOPSTATE::CAR_MAIN_STATE) ShopMessenger::EnterState(state);
    world.StepSeconds(2.0);
}

void RaceState(testsupport::HeadlessWorld& world, Race until) {
    // A static that outlives the world; Shoot sets it back to false once the picture is taken.
    CarGameLogic::autopilot = true;
    Boot(world);
    StartRace(RaceSpec{});
    // The state is a static of the last race until the new track's controller starts.
    for (int i = 0; i < 600 && GameScenceState::GetCurrentState() != Race::GAME_START_ANIMATION_STATE; ++i) world.Step();
    // Waiting for the start animation first matters: a play state left by an earlier race would
    // end this loop at once. The limit is 3600 steps, and the assertion below reports a race that
    // never got going.
    for (int i = 0; i < 60 * 60 && GameScenceState::GetCurrentState() != Race::GAME_PLAY_STATE; ++i) world.Step();
    ASSERT_EQ(GameScenceState::GetCurrentState(), Race::GAME_PLAY_STATE);
    world.StepSeconds(1.0);
    if (until == Race::GAME_PAUSE_STATE) {
        engine::GameObject::FindWithTag("CarGameLogic")->GetComponent<CarGameLogic>()->GamePauseOnClick();
    } else if (until == Race::GAME_SHOW_FINISH_RESULT_STATE) {
        // The race is not driven to its end: the finish state is set by hand and given a second to
        // run before the results state follows.
        GameScenceState::SetCurrentState(Race::GAME_FINISH_STATE);
        world.StepSeconds(1.0);
        GameScenceState::SetCurrentState(Race::GAME_SHOW_FINISH_RESULT_STATE);
    }
    world.StepSeconds(1.5);
}

// One screen under test. The name becomes the test's suffix, so it must hold only characters gtest
// accepts there, and show must leave the given world displaying the screen. The type shares its
// name with engine::Screen, which is why that one is written in full.
struct Screen {
    const char* name;
    std::function<void(testsupport::HeadlessWorld&)> show;
};

// Builds the screen at w x h; with a resize size, the window then takes that size live and the
// picture is taken a few frames later.
std::map<std::string, Rect> Shoot(const Screen& screen, int w, int h, int resizeW = 0, int resizeH = 0) {
    // These statics outlive a world, so they are cleared before each build; otherwise a shot could
    // start from the scale of the previous screen size.
    ImageScale::isInit = false;
    ImageScale::screenScale = {0.0f, 0.0f};
    ImageEqualRatioScale::isInit = false;
    ImageEqualRatioScale::screenScale = {0.0f, 0.0f};
    engine::Screen::SetSize(w, h);
    // The same seed for each shot, so that random choices do not make two pictures of one screen
    // differ.
    engine::Random::InitState(7);
    std::map<std::string, Rect> drawn;
    {
        testsupport::HeadlessWorld world;
        RegisterContent();
        screen.show(world);
        if (resizeW > 0) engine::Screen::Resize(resizeW, resizeH);
        world.Step(3);  // the same frames with or without the resize, so moving pieces agree
        drawn = DrawnImages();
    }
    CarGameLogic::autopilot = false;
    engine::Screen::SetSize(800, 480);
    return drawn;
}

class ScreenLayout : public ::testing::TestWithParam<Screen> {};

// Scales got before comparing it with want: at scale 0.5 and tolerance 1.5, an x of 200 passes
// against anything from 98.5 to 101.5.
void ExpectSame(const std::map<std::string, Rect>& want, const std::map<std::string, Rect>& got, float scale,
                float tolerance) {
    // The loop below visits only the paths in want, so extra images in got show up through this
    // count alone.
    EXPECT_EQ(want.size(), got.size());
    for (const auto& [path, a] : want) {
        auto it = got.find(path);
        if (it == got.end()) {
            ADD_FAILURE() << path << " is missing";
            continue;
        }
        const Rect& b = it->second;
        EXPECT_NEAR(b.x * scale, a.x, tolerance) << path;
        EXPECT_NEAR(b.y * scale, a.y, tolerance) << path;
        EXPECT_NEAR(b.width * scale, a.width, tolerance) << path;
        EXPECT_NEAR(b.height * scale, a.height, tolerance) << path;
    }
}

}  // namespace

TEST_P(ScreenLayout, TheLargerScreenHalvedMatchesTheReferenceScreen) {
    const Screen& screen = GetParam();
    const auto small = Shoot(screen, 800, 480);
    const auto large = Shoot(screen, 1600, 960);
    // Two empty maps would compare as equal, so a screen that drew next to nothing must fail here.
    EXPECT_GE(small.size(), 3u) << screen.name << " shows its images";
    // A pixel of rounding on each side at the smaller size.
    ExpectSame(small, large, 0.5f, 1.5f);
}

TEST_P(ScreenLayout, AResizedWindowLaysTheScreenOutAsOneBuiltAtThatSize) {
    const Screen& screen = GetParam();
    // This size changes the shape as well as the scale: from 800 x 480, width grows 1.6 times and
    // height 1.5 times, so one common factor cannot turn the old layout into the new one.
    const auto built = Shoot(screen, 1280, 720);
    const auto resized = Shoot(screen, 800, 480, 1280, 720);
    ASSERT_GE(built.size(), 3u) << screen.name << " shows its images";
    ExpectSame(built, resized, 1.0f, 2.0f);
}

// Fourteen screens with two tests each make 28 tests, named by the lambda at the end.
INSTANTIATE_TEST_SUITE_P(
    EveryScreen, ScreenLayout,
    ::testing::Values(
        Screen{"MainMenu", [](auto& w) { Boot(w); }},
        Screen{"CareerTopics", [](auto& w) { MenuState(w, STATE::CAREER_TOPIC_PASS_STATE); }},
        Screen{"CareerLevel", [](auto& w) { MenuState(w, STATE::CAREER_LEVEL_PASS_STATE); }},
        Screen{"Briefing",
               [](auto& w) {
                   GameManager::CareerGenerateRaceInfo(0);
                   MenuState(w, STATE::CAREER_LAST_SHOW_STATE);
               }},
        Screen{"Options", [](auto& w) { MenuState(w, STATE::OPTIONS_STATE); }},
        Screen{"QuickRace", [](auto& w) { MenuState(w, STATE::QUICK_RACE_STATE); }},
        Screen{"ShopCar", [](auto& w) { ShopState(w, SHOPSTATE::CAR_MAIN_STATE); }},
        Screen{"ShopUpgrade", [](auto& w) { ShopState(w, SHOPSTATE::CAR_UPGRADE_STATE); }},
        Screen{"ShopCustomise", [](auto& w) { ShopState(w, SHOPSTATE::CAR_CUSTOME_STASE); }},
        Screen{"ShopCards", [](auto& w) { ShopState(w, SHOPSTATE::CARD_STATE); }},
        Screen{"ShopCoins", [](auto& w) { ShopState(w, SHOPSTATE::CASH_STATE); }},
        Screen{"RaceHud", [](auto& w) { RaceState(w, Race::GAME_PLAY_STATE); }},
        Screen{"Pause", [](auto& w) { RaceState(w, Race::GAME_PAUSE_STATE); }},
        Screen{"Results", [](auto& w) { RaceState(w, Race::GAME_SHOW_FINISH_RESULT_STATE); }}),
    [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

namespace {

// The drawn rectangle of the image whose object is `name` (the first of its repeats).
std::optional<Rect> Named(const std::map<std::string, Rect>& drawn, const std::string& name) {
    // The name must be the whole path or its last part after a slash: "VideoAdsControl" matches
    // "Shop/VideoAdsControl" but not "Shop/OldVideoAdsControl". Keys ending in "#2" do not match,
    // which leaves the unnumbered first one. The length check comes first so that the subtraction
    // cannot wrap below zero.
    for (const auto& [path, rect] : drawn)
        if (path == name || (path.size() > name.size() && path.compare(path.size() - name.size() - 1, name.size() + 1,
                                                                        "/" + name) == 0))
            return rect;
    return std::nullopt;
}

}  // namespace

// Shop pieces that stood on each other: the video button, moved beside the coins on the upgrade
// page, and the top upgrade tab; the car arrows and the car's panel above them.
TEST(ShopLayout, ButtonsAndPanelsStandClearOfEachOther) {
    struct Case {
        Screen screen;
        std::vector<std::pair<std::string, std::string>> apart;
    };
    const Case cases[] = {
        {Screen{"ShopUpgrade", [](auto& w) { ShopState(w, SHOPSTATE::CAR_UPGRADE_STATE); }},
         {{"VideoAdsControl", "TopSpeedButtonUI"}}},
        {Screen{"ShopCar", [](auto& w) { ShopState(w, SHOPSTATE::CAR_MAIN_STATE); }},
         {{"SelectLeftArrow0", "CarInfoPanel"}, {"SelectRightArrow0", "ShopContinueButtonUI"}}},
    };
    for (const Case& c : cases)
        for (const auto& [w, h] : {std::pair{800, 480}, std::pair{1600, 960}}) {
            SCOPED_TRACE(std::string(c.screen.name) + " " + std::to_string(w));
            const auto drawn = Shoot(c.screen, w, h);
            for (const auto& [one, other] : c.apart) {
                const auto a = Named(drawn, one), b = Named(drawn, other);
                // A piece that is not drawn counts as a failure, since there is no rectangle to
                // compare, and the remaining pairs are still checked.
                if (!a || !b) {
                    ADD_FAILURE() << (a ? other : one) << " is not drawn";
                    continue;
                }
                // A gap along one axis is enough. The comparisons are strict, so a right edge at
                // 100 against a left edge at 100 counts as touching.
                const bool clear = a->xMax() < b->x || b->xMax() < a->x || a->yMax() < b->y || b->yMax() < a->y;
                EXPECT_TRUE(clear) << one << " touches " << other;
            }
        }
}
