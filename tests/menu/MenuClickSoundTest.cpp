// The main screen's buttons click with their own sounds: the racing types one click, shop and
// options another, the rest the common one.
#include "engine/audio/AudioSource.h"
#include "tests/menu/MainMenuFixture.h"
#include "ui/AudioController.h"
#include "ui/MainAudios.h"

using engine::GameObject;
using menutest::MainMenuFixture;

namespace {
class MenuClickSound : public MainMenuFixture {};
}  // namespace

TEST_F(MenuClickSound, EachMainButtonPlaysItsClick) {
    Boot();
    auto* player = dynamic_cast<MainAudios*>(AudioController::audios.get());
    ASSERT_NE(player, nullptr);
    struct Case {
        const char* button;
        engine::ClipRef MainAudios::*clip;
    } cases[] = {
        {"MainUI/CareerButtonUI", &MainAudios::audioBUttonRacingType},
        {"MainUI/QuickRaceButtonUI", &MainAudios::audioBUttonRacingType},
        {"MainUI/OptionsButtonUI", &MainAudios::audioButtonShopAndOptions},
        {"MainUI/RateButtonUI", &MainAudios::audioButtonPress},
    };
    ASSERT_TRUE(player->audioBUttonRacingType && player->audioButtonShopAndOptions && player->audioButtonPress);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_EQ(State(), STATE::MAIN_MENU_STATE);
        TapObject(c.button);
        auto* source = player->objectButtonPress->GetComponent<engine::AudioSource>();
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->clip(), player->*c.clip);
        // Back to the main screen for the next button.
        for (int i = 0; i < 4 && State() != STATE::MAIN_MENU_STATE; ++i) BackKey();
        world.StepSeconds(1.0);
    }
}
