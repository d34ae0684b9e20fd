/*
 * Runs the tutorial overlay in a headless world and checks which player input moves it from tip to
 * tip, how long it waits, and when it removes itself. The tests write tilt, steering, brake and
 * nitro straight into the input objects, step frames, then read the overlay's current step and
 * which tips are active. The steps run in one order, from tilt through brake, nitro and drift to
 * the options note, so a test of a late tip first plays through the earlier ones. The last tests
 * cover the banners themselves, drawn as 3D items or, with the low-end flag set, as plain text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/UiContent.h"
#include "core/GameManager.h"
#include "core/PhysicsLayers.h"
#include "engine/animation/Animation.h"
#include "engine/input/Input.h"
#include "engine/input/InputBackend.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ScreenText.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "race/CarGameLogic.h"
#include "race/GameScenceState.h"
#include "race/TutorialSelect.h"
#include "race/TutorialsControl.h"
#include "race/UserControlInput.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/UI3D.h"

// Declared at global scope on purpose: inside the unnamed namespace below it would name a
// different function that has no definition.
void RegisterOverlayContent();

using Step = TutorialsControl::TutorialState;
using engine::GameObject;

namespace {

// The phone's tilt, set by the test between frames.
class Tilt : public engine::InputBackend {
public:
    float x = 0.0f;
    // Each poll reports the current x, so a value set by a test holds until the test changes it.
    void Poll(int, engine::RawInput& raw) override { raw.acceleration = engine::Vector3(x, 0.0f, -1.0f); }
};

// A track scene's pieces the overlay needs: the interface camera and the player's controls, and
// the overlay created from its template as the race controller does.
struct TutorialRace {
    // The order matters: the content is registered before the template is instantiated by name,
    // and the tagged controls exist before the overlay that has to find them. The closing step
    // runs the overlay's first frame, so tests begin with the tilt tip already up.
    TutorialRace() {
        engine::Screen::SetSize(800, 480);
        auto tilt = std::make_unique<Tilt>();
        // The plain pointer is taken before ownership moves to the input system; afterwards the
        // unique_ptr is empty.
        this->tilt = tilt.get();
        engine::Input::SetBackend(std::move(tilt));
        engine::Textures::Clear();
        RegisterUiContent();
        RegisterOverlayContent();
        // Outside play, so the controls leave the fields the test sets alone.
        GameScenceState::currentState = GameScenceState::GameState::GAME_START_ANIMATION_STATE;
        GameObject::Create("Camera_UI").AddComponent<engine::Camera>();
        GameObject& controls = GameObject::Create("UserControlInput");
        controls.SetTag("UserControlInput");
        input = &controls.AddComponent<UserControlInput>();
        root = engine::Instantiate("Tutorials");
        control = root->GetComponent<TutorialsControl>();
        world.Step();
    }
    // These flags are static and outlive the world, so they are cleared here to keep one test from
    // changing the next.
    ~TutorialRace() {
        CarGameLogic::autopilot = false;
        GameManager::isgalaxyY = false;
    }
    // Steps frames until the step changes (or the overlay is gone); false after `seconds`.
    bool StepUntilLeft(Step from, double seconds) {
        // Counts frames at 60 a second: 0.5 s gives 30 steps.
        const int frames = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < frames; ++i) {
            world.Step();
            // The overlay is checked first because its control goes away with it and must not be
            // read afterwards. With rootRef unset this returns true after one frame, whatever the
            // step.
            if (!overlay() || control->currentState != from) return true;
        }
        return false;
    }
    // Asks the Ref, which turns false once the object is destroyed; the plain root pointer would
    // stay non-null.
    bool overlay() const { return static_cast<bool>(rootRef); }
    bool Shown(const char* tip) const {
        // A tip that does not exist counts as not shown, so a false result alone does not prove
        // that the name is right.
        GameObject* g = root->transform().Find(tip) ? &root->transform().Find(tip)->gameObject() : nullptr;
        return g && g->activeInHierarchy();
    }
    // Leads the player through the tips up to `target` with the actions each asks for.
    void AdvanceTo(Step target) {
        // Expects the overlay to be on the tilt tip. A failed ASSERT in here leaves only this
        // function, not the calling test, which is why callers check the step again. The
        // five-second limit covers the two seconds in which steering is not yet detected.
        input->carSteer = 0.5f;
        ASSERT_TRUE(StepUntilLeft(Step::SHOW_TITL_TIPS, 5.0));
        // Each input is let go once its tip has passed, since one still held could answer a later
        // tip.
        input->carSteer = 0.0f;
        if (target == Step::SHOW_CONTROL_TIPS_LEFT) return;
        input->brakeKey = true;
        ASSERT_TRUE(StepUntilLeft(Step::SHOW_CONTROL_TIPS_LEFT, 1.0));
        input->brakeKey = false;
        if (target == Step::SHOW_CONTROL_TIPS_RIGHT) return;
        input->carNitro = true;
        ASSERT_TRUE(StepUntilLeft(Step::SHOW_CONTROL_TIPS_RIGHT, 1.0));
        input->carNitro = false;
        if (target == Step::SHOW_DRIF_TIPS) return;
        // Brake and steering are set before the same step, because the drift tip wants both in one
        // frame.
        input->brakeKey = true;
        input->carSteer = -0.6f;
        ASSERT_TRUE(StepUntilLeft(Step::SHOW_DRIF_TIPS, 1.0));
        input->brakeKey = false;
        input->carSteer = 0.0f;
    }

    testsupport::HeadlessWorld world;
    Tilt* tilt = nullptr;
    UserControlInput* input = nullptr;
    GameObject* root = nullptr;
    engine::Ref<GameObject> rootRef{nullptr};
    TutorialsControl* control = nullptr;
};

}  // namespace

class TutorialTest : public ::testing::Test {
protected:
    // Without this the overlay would read as gone from the start, and StepUntilLeft would succeed
    // at once.
    void SetUp() override { race.rootRef = race.root; }
    TutorialRace race;
};

TEST_F(TutorialTest, StartsOnTheTiltTipWithEveryOtherTipOff) {
    EXPECT_EQ(race.control->currentState, Step::SHOW_TITL_TIPS);
    EXPECT_EQ(race.control->UserControlInputScripts.get(), race.input);
    EXPECT_TRUE(race.Shown("TitleTips"));
    for (const char* tip : {"BrakeTips", "NitroTips", "DriftTips", "OptionsTips", "EnjoyGoTips"}) EXPECT_FALSE(race.Shown(tip)) << tip;
    EXPECT_FALSE(race.control->startDetect);
}

TEST_F(TutorialTest, TiltingInTheFirstTwoSecondsDoesNotAdvanceButAfterwardsAtOnce) {
    race.tilt->x = 0.35f;
    race.world.StepSeconds(1.95);
    EXPECT_EQ(race.control->currentState, Step::SHOW_TITL_TIPS);
    EXPECT_FALSE(race.control->startDetect);
    ASSERT_TRUE(race.StepUntilLeft(Step::SHOW_TITL_TIPS, 0.5));
    EXPECT_TRUE(race.control->startDetect);
    EXPECT_EQ(race.control->currentState, Step::SHOW_CONTROL_TIPS_LEFT);
    // Allows three frames past the two seconds, 2.05 s in all: the tilt was held throughout, so it
    // has to count as soon as detection starts.
    EXPECT_LE(engine::Time::time(), 2.0f + 3.0f / 60.0f);
    EXPECT_FALSE(race.Shown("TitleTips"));
    EXPECT_TRUE(race.Shown("BrakeTips"));
}

TEST_F(TutorialTest, ATiltBelowTheThresholdNeverPasses) {
    race.tilt->x = 0.2f;
    race.input->carSteer = 0.3f;
    EXPECT_FALSE(race.StepUntilLeft(Step::SHOW_TITL_TIPS, 8.0));
    // Detection was running, so it was the size of the tilt and steering that kept the tip up, not
    // the initial wait.
    EXPECT_TRUE(race.control->startDetect);
}

TEST_F(TutorialTest, HoldingTheBrakeWhileTheTiltTipEndsPassesTheBrakeTipOnTheNextFrame) {
    // The brake is read as a held state, so the brake tip needs no fresh press.
    race.input->brakeKey = true;
    race.input->carSteer = 0.5f;
    ASSERT_TRUE(race.StepUntilLeft(Step::SHOW_TITL_TIPS, 5.0));
    ASSERT_EQ(race.control->currentState, Step::SHOW_CONTROL_TIPS_LEFT);
    race.world.Step();
    EXPECT_EQ(race.control->currentState, Step::SHOW_CONTROL_TIPS_RIGHT);
    EXPECT_TRUE(race.Shown("NitroTips"));
    EXPECT_FALSE(race.Shown("BrakeTips"));
}

TEST_F(TutorialTest, WithoutNitroTheNitroTipStaysWithItsTouchAnimationsPlaying) {
    UserControlInput::desktopKeys = false;  // the rings show where touches brake and boost
    race.AdvanceTo(Step::SHOW_CONTROL_TIPS_RIGHT);
    ASSERT_EQ(race.control->currentState, Step::SHOW_CONTROL_TIPS_RIGHT);
    race.world.StepSeconds(0.2);
    // The three rings start a third of a second apart.
    auto playing = [&] {
        int n = 0;
        for (auto& a : race.control->RightTouchAnim)
            if (a && a->GetComponent<engine::Animation>()->isPlaying()) ++n;
        return n;
    };
    // At 0.2 s only the first ring has started. The third starts at about 0.67 s, so at 0.8 s all
    // three play.
    EXPECT_EQ(playing(), 1);
    race.world.StepSeconds(0.6);
    EXPECT_EQ(playing(), 3);
    // A whole minute shows that this tip has no timeout.
    race.world.StepSeconds(60.0);
    EXPECT_EQ(race.control->currentState, Step::SHOW_CONTROL_TIPS_RIGHT);
    EXPECT_TRUE(race.Shown("NitroTips"));
}

struct DriftCase {
    bool brake;
    float steer;
    bool passes;
};

TEST_F(TutorialTest, TheDriftTipNeedsBrakeAndSteeringBeyondPointThreeInOneFrame) {
    race.AdvanceTo(Step::SHOW_DRIF_TIPS);
    ASSERT_EQ(race.control->currentState, Step::SHOW_DRIF_TIPS);
    // All cases share one overlay, so the passing one comes last. Exactly 0.3 is not enough in
    // either direction, while -0.31 with the brake is; brake alone or steering alone does nothing.
    const DriftCase cases[] = {{true, 0.3f, false}, {true, -0.3f, false}, {false, 0.9f, false}, {true, 0.0f, false},
                               {true, -0.31f, true}};
    for (const DriftCase& c : cases) {
        SCOPED_TRACE(c.steer);
        race.input->brakeKey = c.brake;
        race.input->carSteer = c.steer;
        EXPECT_EQ(race.StepUntilLeft(Step::SHOW_DRIF_TIPS, 0.5), c.passes);
    }
    EXPECT_EQ(race.control->currentState, Step::SHOW_OPTIONS_TIPS);
    EXPECT_TRUE(race.Shown("OptionsTips"));
}

TEST_F(TutorialTest, TheOptionsNoteGoesWithTheWholeOverlayThreeSecondsLater) {
    race.AdvanceTo(Step::SHOW_OPTIONS_TIPS);
    ASSERT_EQ(race.control->currentState, Step::SHOW_OPTIONS_TIPS);
    // The two checks, at about 2.9 s and 3.1 s, bracket the three-second life of the note. After
    // the second, root and control must not be used.
    race.world.StepSeconds(2.9);
    EXPECT_TRUE(race.overlay());
    race.world.StepSeconds(0.2);
    EXPECT_FALSE(race.overlay());
}

TEST_F(TutorialTest, EveryStepEntrySetsTheTipMaterialColourButAnUnknownStepOnlyResetsTheClock) {
    ASSERT_TRUE(race.control->materials);
    EXPECT_EQ(race.control->materials->color().a, 0.0f);
    // The colour and the clock are given values that entering a step would not leave, so the
    // checks below can tell a reset from no change.
    race.control->materials->SetColor(engine::Color(0.2f, 0.3f, 0.4f, 1.0f));
    race.control->alpha = 1.5f;
    // A value outside the named steps is still stored and the clock still returns to 0, but the
    // colour and the visible tip stay as they were.
    race.control->SetCurrentState(static_cast<Step>(42));
    EXPECT_EQ(static_cast<int>(race.control->currentState), 42);
    EXPECT_EQ(race.control->alpha, 0.0f);
    EXPECT_FLOAT_EQ(race.control->materials->color().r, 0.2f);
    EXPECT_TRUE(race.Shown("TitleTips"));
    race.world.StepSeconds(5.0);  // no step runs: nothing advances
    EXPECT_EQ(static_cast<int>(race.control->currentState), 42);
    race.control->SetCurrentState(Step::SHOW_DRIF_TIPS);
    EXPECT_EQ(race.control->materials->color(), engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
}

TEST_F(TutorialTest, TouchAnimationSetsShorterThanThreeOrWithGapsPlayWhatTheyHave) {
    UserControlInput::desktopKeys = false;  // the rings show where touches brake and boost
    GameObject* first = race.control->LeftTouchAnim[0].get();
    // The gap comes first, so the animation after it has to play although the first slot is null.
    std::vector<engine::Ref<GameObject>> gaps{nullptr, first};
    race.control->PlayAnim({});
    race.control->PlayAnim({first});
    EXPECT_TRUE(first->GetComponent<engine::Animation>()->isPlaying());
    race.control->PlayAnim(gaps);
    GameObject& bare = GameObject::Create("NoAnimation");
    race.control->PlayAnim({&bare, &bare, &bare});
    // One second runs past the staggered starts of the second and third rings, so the delayed part
    // also meets the short sets, the gap and the objects without an animation.
    race.world.StepSeconds(1.0);
    EXPECT_EQ(race.control->currentState, Step::SHOW_TITL_TIPS);
}

TEST_F(TutorialTest, TheAutopilotAnswersEveryTipAsAPlayerWouldUntilTheOverlayEnds) {
    CarGameLogic::autopilot = true;
    std::vector<Step> seen{race.control->currentState};
    for (int frame = 0; frame < 60 * 20 && race.overlay(); ++frame) {
        race.world.Step();
        // The step just taken may have ended the overlay, so that is checked before control is
        // read. Only changes are recorded, giving each step once in order.
        if (race.overlay() && race.control->currentState != seen.back()) seen.push_back(race.control->currentState);
    }
    EXPECT_FALSE(race.overlay());
    EXPECT_EQ(seen, (std::vector<Step>{Step::SHOW_TITL_TIPS, Step::SHOW_CONTROL_TIPS_LEFT, Step::SHOW_CONTROL_TIPS_RIGHT,
                                        Step::SHOW_DRIF_TIPS, Step::SHOW_OPTIONS_TIPS}));
}

TEST(TutorialAutopilotTest, EachTipStaysUpAMomentBeforeTheAutopilotAnswers) {
    TutorialRace race;
    // This test does not use the fixture, so it has to set the reference itself.
    race.rootRef = race.root;
    CarGameLogic::autopilot = true;
    race.world.StepSeconds(2.9);  // armed at 2 s; a second to react
    EXPECT_EQ(race.control->currentState, Step::SHOW_TITL_TIPS);
    // The tilt tip must go between about 2.9 s and 3.2 s, and the brake tip between 0.9 s and 1.2
    // s after that.
    ASSERT_TRUE(race.StepUntilLeft(Step::SHOW_TITL_TIPS, 0.3));
    race.world.StepSeconds(0.9);
    EXPECT_EQ(race.control->currentState, Step::SHOW_CONTROL_TIPS_LEFT);
    ASSERT_TRUE(race.StepUntilLeft(Step::SHOW_CONTROL_TIPS_LEFT, 0.3));
}

TEST_F(TutorialTest, BannersAreThreeDItemsOnTheTipLayer) {
    GameObject& banner = race.root->transform().Find("TitleTips")->Find("Banner")->gameObject();
    race.world.Step();
    auto* item = banner.GetComponent<UI3D>();
    EXPECT_TRUE(item->enabled());
    ASSERT_TRUE(item->mesh);
    EXPECT_EQ(item->mesh->vertices().size(), 4u);
    EXPECT_EQ(banner.layer(), Layers::kInterface);
    EXPECT_NEAR(banner.transform().position().z, -0.67f, 1e-5f);
    // The plain text stays off here; it is used in place of the 3D item when the low-end flag is
    // set.
    EXPECT_FALSE(banner.GetComponent<engine::ScreenText>()->enabled);
    // The tilt tip's row of the atlas: the first of seven.
    EXPECT_FLOAT_EQ(item->UIImageRect.y, 0.0f);
    EXPECT_FLOAT_EQ(item->UIImageRect.height * TutorialSelect::TIPS_COUNT, item->PanelSize.y);
}

namespace {

struct LowEndCase {
    int index;
    std::string text;  // "" when nothing is shown
};

}  // namespace

TEST(TutorialSelectTest, LowEndBannersShowTheirTextAtTheirPositionAndIgnoreUnknownIndices) {
    // Indices 0 and 6 are the two ends of the valid range; 7 and -1 lie just outside it and must
    // show nothing.
    const LowEndCase cases[] = {{0, "Press LEFT or RIGHT to steer"}, {6, "WRONG DIRECTION!"}, {7, ""}, {-1, ""}};
    for (const LowEndCase& c : cases) {
        SCOPED_TRACE(c.index);
        testsupport::HeadlessWorld world;
        GameManager::isgalaxyY = true;
        GameObject& g = GameObject::Create("Banner");
        auto& text = g.AddComponent<engine::ScreenText>();
        // Text and 3D item both start switched off, so text that is on after the step was switched
        // on by the selection.
        text.enabled = false;
        auto& item = g.AddComponent<UI3D>();
        item.SetEnabled(false);
        auto& select = g.AddComponent<TutorialSelect>();
        select.uiText = &text;
        select.ui3d = &item;
        select.index = c.index;
        select.TextPosition = engine::Vector3(0.5f, 0.7f, 3.0f);
        // Starts on the interface layer so that the move to the default layer can be seen. The
        // layer and the position are expected to change even for an index without text.
        g.SetLayer(Layers::kInterface);
        world.Step();
        EXPECT_EQ(text.enabled, !c.text.empty());
        EXPECT_EQ(text.text, c.text);
        EXPECT_FALSE(item.enabled());
        EXPECT_EQ(g.layer(), Layers::kDefault);
        EXPECT_FLOAT_EQ(g.transform().position().y, 0.7f);
        GameManager::isgalaxyY = false;
    }
}
