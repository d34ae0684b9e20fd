// The menu scene "MainMenu": the 3D backdrop, the background, the logo, the main screen and the online menu with
// their buttons, the loading overlay and the controller; the career screens are templates.
#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

#include "bridge/OnlineStateControl.h"
#include "content/UiContent.h"
#include "content/menu/CareerContent.h"
#include "content/menu/MainMenuArt.h"
#include "content/menu/MenuStage.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Scene.h"
#include "menu/MainScreenManger.h"
#include "ui/AUDIO_NAME.h"
#include "ui/MySingleTouchPointButton.h"

using engine::GameObject;

namespace {

using Style = UiContent::ButtonStyle;

struct MenuButton {
    const char* name;  // the object name: the handler without "OnClick"
    const char* label;
    float x, y;
    int w, h;
    Style style;
    AUDIO_NAME sound = AUDIO_NAME::ButtonPress;  // the click
};

constexpr MenuButton kMainButtons[] = {
    // The three racing types and the shop and options buttons have clicks of their own.
    {"CareerButtonUI", "CAREER", 0.5f, 0.56f, 240, 58, Style::Orange, AUDIO_NAME::Button_RacingType},
    {"QuickRaceButtonUI", "QUICK RACE", 0.5f, 0.425f, 240, 58, Style::Blue, AUDIO_NAME::Button_RacingType},
    {"MultiPlayerButtonUI", "ONLINE", 0.5f, 0.29f, 240, 58, Style::Blue, AUDIO_NAME::Button_RacingType},
    {"OptionsButtonUI", "OPTIONS", 0.13f, 0.09f, 150, 48, Style::Grey, AUDIO_NAME::Button_ShopAndOption},
    {"MoreGameButtonUI", "MORE GAMES", 0.37f, 0.09f, 150, 48, Style::Grey},
    {"RateButtonUI", "RATE", 0.60f, 0.09f, 120, 48, Style::Grey},
    {"ShopButtonUI", "SHOP", 0.86f, 0.09f, 150, 48, Style::Green, AUDIO_NAME::Button_ShopAndOption},
};

constexpr MenuButton kOnlineButtons[] = {
    {"QuickStartButtonUI", "QUICK MATCH", 0.5f, 0.56f, 240, 58, Style::Orange},
    {"InviteFriendsButtonUI", "INVITE FRIENDS", 0.5f, 0.425f, 240, 58, Style::Blue},
    {"InvitationsButtonUI", "INVITATIONS", 0.5f, 0.29f, 240, 58, Style::Blue},
    {"OnlineRaceBackButtonUI", "BACK", 0.11f, 0.09f, 120, 48, Style::Grey},
};

// Texture names of their own: other scenes draw buttons of the same object names differently.
std::string TextureOf(const MenuButton& b) { return std::string("Menu") + b.name; }

void RegisterMenuTextures() {
    menuart::RegisterArt();
    for (const MenuButton& b : kMainButtons) UiContent::MakeButton(TextureOf(b), b.label, b.w, b.h, b.style);
    for (const MenuButton& b : kOnlineButtons) UiContent::MakeButton(TextureOf(b), b.label, b.w, b.h, b.style);
}

// Whether the host serves what the button offers: a desktop has no other games and no rating page.
bool Offered(const MenuButton& b) {
    const std::string_view name = b.name;
    if (name == "MoreGameButtonUI") return GameManager::offers.otherGames;
    if (name == "RateButtonUI") return GameManager::offers.rating;
    return true;
}

// The buttons the host serves; a row that lost some spreads the rest evenly between its first and
// last places.
std::vector<MenuButton> OfferedButtons(const MenuButton* buttons, int count) {
    std::vector<MenuButton> kept;
    for (int i = 0; i < count; ++i)
        if (Offered(buttons[i])) kept.push_back(buttons[i]);
    for (int i = 0; i < count; ++i) {
        if (Offered(buttons[i])) continue;
        const float y = buttons[i].y;
        float first = buttons[i].x, last = buttons[i].x;
        for (int k = 0; k < count; ++k)
            if (buttons[k].y == y) {
                first = std::min(first, buttons[k].x);
                last = std::max(last, buttons[k].x);
            }
        std::vector<MenuButton*> row;
        for (MenuButton& b : kept)
            if (b.y == y) row.push_back(&b);
        for (size_t k = 0; row.size() >= 2 && k < row.size(); ++k)
            row[k]->x = first + (last - first) * static_cast<float>(k) / static_cast<float>(row.size() - 1);
    }
    return kept;
}

// A button group that the controller shows at (0, 0, 0) and parks at (-1, 0, 0) when hidden. It
// is built hidden: the first state of a visit shows what it needs, so the briefing or the level
// screen opened after a race never has the main screen's buttons live underneath.
GameObject& Group(const char* name, const MenuButton* buttons, int count, GameObject& target) {
    GameObject& group = GameObject::Create(name);
    for (const MenuButton& b : OfferedButtons(buttons, count)) {
        menuart::Button(b.name, &group, b.x, b.y, 5.0f, TextureOf(b), static_cast<float>(b.w), static_cast<float>(b.h),
                        target)
            .AudioPlayName = b.sound;
    }
    group.transform().SetPosition({-1.0f, 0.0f, 0.0f});
    group.SetActiveRecursively(false);
    return group;
}

void BuildMenuScene() {
    GameObject& camObj = GameObject::Create("Main Camera");
    camObj.SetTag("MainCamera");
    camObj.AddComponent<engine::Camera>();
    menustage::Build(camObj);

    GameObject& managerObject = GameObject::Create("ScreenManger");
    auto& manager = managerObject.AddComponent<MainScreenManger>();

    GameObject& background = menuart::Image("BackGroundUI", nullptr, 0.5f, 0.5f, 0.0f, "beijing", 800.0f, 480.0f);
    manager.BackGroundUI = background;
    manager.GameLogo = menuart::Image("GameLogo", nullptr, 0.5f, 0.83f, 2.0f, "MenuLogo", 420.0f, 90.0f);

    GameObject& mainUI = Group("MainUI", kMainButtons, static_cast<int>(std::size(kMainButtons)), managerObject);
    manager.MainUI = mainUI;
    manager.CareerButton = mainUI.transform().Find("CareerButtonUI")->gameObject().GetComponent<MySingleTouchPointButton>();
    manager.QuickRaceButton =
        mainUI.transform().Find("QuickRaceButtonUI")->gameObject().GetComponent<MySingleTouchPointButton>();
    manager.OnlineUI = Group("OnlineUI", kOnlineButtons, static_cast<int>(std::size(kOnlineButtons)), managerObject);
    // The sign-in button of the online menu shows whether the player is signed in.
    MySingleTouchPointButton& logButton =
        menuart::Button("LogButtonUI", manager.OnlineUI.get(), 0.88f, 0.91f, 5.0f, "OnlineLogIn", 120.0f, 44.0f,
                        managerObject);
    GameObject& log = logButton.gameObject();
    logButton.ReciveMessage = log;
    auto& signIn = log.AddComponent<OnlineStateControl>();
    signIn.LogTextture = log;
    signIn.TexttureLogIn = engine::Textures::TryFind("OnlineLogIn");
    signIn.TextureLogOut = engine::Textures::TryFind("OnlineLogOut");

    GameObject& loading = menuart::LoadingOverlay(nullptr, 40.0f);
    menuart::AddFadeClip(loading);
    loading.SetActive(false);
    manager.BkLoading = loading;
}

}  // namespace

void RegisterMenuContent() {
    RegisterMenuTextures();
    RegisterCareerUiContent();
    RegisterCareerLevelContent();
    engine::SceneManager::Register(Scenes::kMainMenu, BuildMenuScene);
}
