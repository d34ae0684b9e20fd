#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/UiContent.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "race/PerformanceTips.h"
#include "ui/ImageScale.h"
#include "tests/ui/UiTestSupport.h"

void RegisterOverlayContent();

using engine::GameObject;
using engine::Vector2;

namespace {

// Stands in for the race controller's two answers to the dialog.
class AnswerLog : public engine::Behaviour {
public:
    // Binds by message name, so these strings must equal the names the dialog sends or the log
    // stays empty.
    AnswerLog() {
        OnMessage("PerformanceNoOnClick", &AnswerLog::No);
        OnMessage("PerformanceYesOnClick", &AnswerLog::Yes);
    }
    void No() { answers.push_back("no"); }
    void Yes() { answers.push_back("yes"); }
    std::vector<std::string> answers;
};

// Half the size is added to the corner: a button at x 100 and 60 wide is tapped at 130. The object
// must carry a ScreenImage.
Vector2 Centre(const GameObject& g) {
    const engine::Rect r = g.GetComponent<engine::ScreenImage>()->GetScreenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

struct DialogWorld {
    explicit DialogWorld(bool withRaceController, int width = 800, int height = 480) : ui(width, height) {
        engine::Textures::Clear();
        ImageScale::isInit = false;  // screen factors are taken once per run; each case has its own screen
        RegisterUiContent();
        RegisterOverlayContent();
        if (withRaceController) {
            // Made before the dialog, which is expected to hold a reference to its controller
            // after its first frame.
            GameObject& logic = GameObject::Create("CarGameLogic");
            logic.SetTag("CarGameLogic");
            log = &logic.AddComponent<AnswerLog>();
        }
        // The dialog opens with the race slowed to a stand.
        engine::Time::SetTimeScale(0.00001f);
        dialog = engine::Instantiate("Performance");
        // Gives the dialog one frame before a test reads its references or rectangles.
        ui.Step();
    }
    // The press and the release fall in different frames, so the button sees both. The frames
    // after the release leave time for the answer to be forwarded. The named button must exist.
    void Tap(const char* button) {
        const Vector2 p = Centre(*GameObject::Find(button));
        ui.fingers->Down(0, p);
        ui.Step();
        ui.fingers->Lift(0, p);
        ui.Step(3);
    }
    uitest::UiWorld ui;
    AnswerLog* log = nullptr;
    GameObject* dialog = nullptr;
};

}  // namespace

TEST(PerformanceTipsTest, EachButtonForwardsItsAnswerToTheRaceController) {
    for (const auto& [button, answer] : {std::pair{"PerformanceNo", "no"}, std::pair{"PerformanceYes", "yes"}}) {
        SCOPED_TRACE(button);
        DialogWorld w(true);
        ASSERT_NE(w.dialog, nullptr);
        ASSERT_TRUE(w.dialog->GetComponent<PerformanceTips>()->carGameLogicScripts);
        w.Tap(button);
        // Comparing the whole list also catches an answer sent twice or the other button's answer.
        EXPECT_EQ(w.log->answers, std::vector<std::string>{answer});
    }
}

TEST(PerformanceTipsTest, WithoutARaceControllerTheButtonsDoNothing) {
    DialogWorld w(false);
    ASSERT_NE(w.dialog, nullptr);
    EXPECT_FALSE(w.dialog->GetComponent<PerformanceTips>()->carGameLogicScripts);
    w.Tap("PerformanceNo");
    w.Tap("PerformanceYes");
    // With nobody to answer to, neither tap may close the dialog.
    EXPECT_TRUE(w.dialog->activeSelf());
}

TEST(PerformanceTipsTest, TheButtonsSitSideBySideOnThePanelAtAnyScreenSize) {
    for (const auto& [width, height] : {std::pair{800, 480}, std::pair{1280, 720}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(width);
        DialogWorld w(true, width, height);
        const engine::Rect panel = GameObject::Find("PerformancePanel")->GetComponent<engine::ScreenImage>()->GetScreenRect();
        const engine::Rect yes = GameObject::Find("PerformanceYes")->GetComponent<engine::ScreenImage>()->GetScreenRect();
        const engine::Rect no = GameObject::Find("PerformanceNo")->GetComponent<engine::ScreenImage>()->GetScreenRect();
        // The panel is 480 wide on an 800 wide screen and grows with the width: 768 at 1280 and
        // 1152 at 1920.
        EXPECT_NEAR(panel.width, 480.0f * width / 800.0f, 0.5f);
        for (const engine::Rect& b : {yes, no}) {
            EXPECT_GE(b.x, panel.x);
            EXPECT_LE(b.x + b.width, panel.x + panel.width);
            EXPECT_GE(b.y, panel.y);
            EXPECT_LE(b.y + b.height, panel.y + panel.height);
        }
        // Yes lies to the left of No with a gap between them, so one tap cannot fall on both.
        EXPECT_LT(yes.x + yes.width, no.x);
    }
}
