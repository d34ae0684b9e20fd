/*
 * Runs the menu scene as a state machine. Buttons and the back key don't touch the screens
 * themselves: they ask Messenger for a state, and the EnterState and ExitState callbacks then
 * show, hide, create or destroy the screens. Some screens are kept switched off between visits and
 * others are rebuilt, so the screen references may be empty at any time and are checked before
 * use. Most entries also record in GameManager the code of the screen to come back to from the
 * shop. Start picks the first state from such a code.
 */
#include "menu/MainScreenManger.h"

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/GameMode.h"
#include "core/LoadScence.h"
#include "core/MenuReturn.h"
#include "core/Messenger.h"
#include "core/SceneNames.h"
#include "engine/animation/Animation.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Scene.h"
#include "race/TimeText.h"
#include "ui/AudioController.h"
#include "ui/MySingleTouchPointButton.h"

using engine::GameObject;
using engine::Ref;

// Binds each message name to its handler. The names are plain strings matched at run time, so
// renaming a button object without its entry here leaves the button without effect.
MainScreenManger::MainScreenManger() {
    OnMessage("CareerButtonUIOnClick", &MainScreenManger::CareerButtonUIOnClick);
    OnMessage("QuickRaceButtonUIOnClick", &MainScreenManger::QuickRaceButtonUIOnClick);
    OnMessage("OptionsButtonUIOnClick", &MainScreenManger::OptionsButtonUIOnClick);
    OnMessage("OptionsBackButtonUIOnClick", &MainScreenManger::OptionsBackButtonUIOnClick);
    OnMessage("MultiPlayerButtonUIOnClick", &MainScreenManger::MultiPlayerButtonUIOnClick);
    OnMessage("OnlineRaceBackButtonUIOnClick", &MainScreenManger::OnlineRaceBackButtonUIOnClick);
    OnMessage("ShopButtonUIOnClick", &MainScreenManger::ShopButtonUIOnClick);
    OnMessage("MoreGameButtonUIOnClick", &MainScreenManger::MoreGameButtonUIOnClick);
    OnMessage("RateButtonUIOnClick", &MainScreenManger::RateButtonUIOnClick);
    OnMessage("QuickRaceUIOnClick", &MainScreenManger::QuickRaceUIOnClick);
    OnMessage("InviteRaceUIOnClick", &MainScreenManger::InviteRaceUIOnClick);
    OnMessage("showRaceUIOnClick", &MainScreenManger::showRaceUIOnClick);
    OnMessage("InvitationsButtonUIOnClick", &MainScreenManger::InvitationsButtonUIOnClick);
    OnMessage("QuickStartButtonUIOnClick", &MainScreenManger::QuickStartButtonUIOnClick);
    OnMessage("InviteFriendsButtonUIOnClick", &MainScreenManger::InviteFriendsButtonUIOnClick);
    OnMessage("PlayMainButtonAnim", &MainScreenManger::PlayMainButtonAnim);
}

namespace {

// A screen asked to be destroyed lives on to the end of the frame; it already counts as gone.
bool Live(const Ref<GameObject>& screen) { return screen && !screen->destroyRequested(); }

// The reference is cleared at once although the object lasts until the end of the frame, so an
// entry later in the same frame builds a new screen instead of finding the dying one.
void DestroyScreen(Ref<GameObject>& screen) {
    if (screen) engine::Destroy(screen.get());
    screen.reset();
}

// Screens kept between visits are switched on again; a missing one is made from its template
// (a missing template logs and leaves the reference empty, so the next entry tries again).
void ShowOrCreate(Ref<GameObject>& screen, const char* templateName) {
    // Live rather than a plain null check: switching on a screen already due for destruction would
    // show it for the rest of the frame and then lose it.
    if (Live(screen)) screen->SetActiveRecursively(true);
    else screen = engine::Instantiate(templateName);
}

// Overwrites the reference without destroying what it held, so callers first make sure that no
// live screen is there.
void CreateAtOrigin(Ref<GameObject>& screen, const char* templateName) {
    screen = engine::Instantiate(templateName, {0.0f, 0.0f, 0.0f}, engine::Quat::identity);
}

// Undoes both halves of HideGroup. Switching the group on without moving it back would leave it
// one unit to the left.
void ShowGroup(const Ref<GameObject>& group) {
    if (!group) return;
    group->SetActiveRecursively(true);
    group->transform().SetPosition({0.0f, 0.0f, 0.0f});
}

// The group is moved aside as well as switched off, so it must be shown again through ShowGroup
// and not by activation alone.
void HideGroup(const Ref<GameObject>& group) {
    if (!group) return;
    group->transform().SetPosition({-1.0f, 0.0f, 0.0f});
    group->SetActiveRecursively(false);
}

void PlayClip(const Ref<GameObject>& object) {
    if (!object) return;
    if (auto* animation = object->GetComponent<engine::Animation>()) animation->Play();
}

}  // namespace

void MainScreenManger::Awake() {
    // Registration has to come before Start, which may enter the first state at once; the callback
    // for that state would otherwise not reach this object.
    Messenger::AddListener(this);
    MainMenuBackGround = engine::Textures::Find("beijing");
    OtherBackGround = engine::Textures::Find("beijing2");
    // The menu's sound player registers itself with the sound facade as it wakes.
    engine::Instantiate("AudioController");
}

// On an unknown code `state` is left unwritten, so callers must look at the result before reading
// it.
bool MainScreenManger::FirstState(int code, STATE& state) {
    switch (code) {
        case MenuReturn::MAIN_MENU: state = STATE::MAIN_MENU_STATE; return true;
        case MenuReturn::CAREER_BRIEFING: state = STATE::CAREER_LAST_SHOW_STATE; return true;
        case MenuReturn::QUICK_RACE: state = STATE::QUICK_RACE_STATE; return true;
        case MenuReturn::CAREER_TOPICS: state = STATE::CAREER_TOPIC_PASS_STATE; return true;
        case MenuReturn::CAREER_LEVELS: state = STATE::CAREER_LEVEL_PASS_STATE; return true;
        case MenuReturn::ONLINE_MENU: state = STATE::ONLINE_MENU_STATE; return true;
        default: return false;
    }
}

void MainScreenManger::Start() {
    GameManager::currentScence = 0;
    // The flag is static and outlives a scene, so one left set by an earlier dialog is cleared
    // before the menu is used.
    MySingleTouchPointButton::isDialogState = false;
    // This has to precede the first state. Were the briefing entered first, ShowOrCreate would
    // build one and the assignment here would then replace the reference, leaving two briefings in
    // the scene.
    if (!GameManager::isGalaxyY()) {
        // Made once and kept switched off, so that entering them later costs nothing.
        LastShowUI = engine::Instantiate("LastShowUI");
        if (LastShowUI) LastShowUI->SetActiveRecursively(false);
        CareerLevel = engine::Instantiate("CareerLevel");
        if (CareerLevel) CareerLevel->SetActiveRecursively(false);
    }
    STATE first;
    if (FirstState(GameManager::mainMenuState, first)) {
        // Only the main menu can be held back by the opening wait; a return to any other screen is
        // entered directly. Until the wait ends no state has been entered, which is why BackKey
        // has a case for NULL_STATE.
        if (first == STATE::MAIN_MENU_STATE && GameManager::IsOpen())
            StartCoroutine(WaitStartTime(GameManager::WaitTime()), "WaitStartTime");
        else
            Messenger::EnterState(first);
    }
    AudioController::playSound(AUDIO_NAME::Music_Menu);
}

// Pairs with the registration in Awake, so that Messenger does not keep calling an object that is
// switched off or going away.
void MainScreenManger::OnDisable() { Messenger::RemoveListener(this); }

engine::Routine MainScreenManger::WaitStartTime(float time) {
    co_await engine::WaitForSeconds{time};
    GameManager::StopWaitView();
    Messenger::EnterState(STATE::MAIN_MENU_STATE);
}

engine::Routine MainScreenManger::Wait(float time) {
    co_await engine::WaitForSeconds{time};
    PlayMainButtonAnim();
}

void MainScreenManger::PlayMainButtonAnim() {
    if (CareerButton) CareerButton->isEnable = true;
    if (QuickRaceButton) QuickRaceButton->isEnable = true;
}

// The texture is written even when empty, so a background that was not found replaces the previous
// one.
void MainScreenManger::SetBackground(const std::shared_ptr<engine::Texture>& texture) {
    if (!BackGroundUI) return;
    if (auto* image = BackGroundUI->GetComponent<engine::ScreenImage>()) image->texture = texture;
}

// Each case removes what the states leading to it may have left visible. The main menu can follow
// the options, quick race or online menu, so it clears all three; the career screens hide
// themselves and are not handled here.
void MainScreenManger::EnterState(STATE state) {
    switch (state) {
        case STATE::MAIN_MENU_STATE:
            // ExitState has no case for quick race, so its screen stays alive after the state is
            // left and is destroyed here or on entering the options.
            DestroyScreen(QuickRaceUI);
            DestroyScreen(OptionsUI);
            HideGroup(OnlineUI);
            ShowGroup(MainUI);
            PlayMainButtonAnim();
            // These are the MenuReturn codes that FirstState translates, so a new screen with a
            // shop return needs a code, a case there and an assignment here.
            GameManager::mainInShopState = MenuReturn::MAIN_MENU;
            SetBackground(MainMenuBackGround);
            break;
        case STATE::OPTIONS_STATE:
            HideGroup(OnlineUI);
            HideGroup(MainUI);
            DestroyScreen(QuickRaceUI);
            if (GameLogo) GameLogo->SetActive(false);
            if (Live(OptionsUI)) ShowGroup(OptionsUI);
            else CreateAtOrigin(OptionsUI, "OptionsUI");
            GameManager::showFeatureView();
            // The options have no code of their own in FirstState, so the main menu is recorded as
            // the place to return to.
            GameManager::mainInShopState = MenuReturn::MAIN_MENU;
            break;
        case STATE::QUICK_RACE_STATE:
            HideGroup(MainUI);
            // A live quick-race screen needs no switching on, because no code here ever hides it
            // without destroying it.
            if (!Live(QuickRaceUI)) CreateAtOrigin(QuickRaceUI, "QuickRaceUI");
            GameManager::mainInShopState = MenuReturn::QUICK_RACE;
            SetBackground(OtherBackGround);
            break;
        case STATE::CAREER_TOPIC_PASS_STATE:
            GameManager::showFeatureView1();
            HideGroup(MainUI);
            ShowOrCreate(CareerUI, "CareerUI");
            AudioController::playSound(AUDIO_NAME::Slide_In);
            GameManager::mainInShopState = MenuReturn::CAREER_TOPICS;
            SetBackground(OtherBackGround);
            break;
        case STATE::CAREER_LEVEL_PASS_STATE:
            ShowOrCreate(CareerLevel, "CareerLevel");
            GameManager::mainInShopState = MenuReturn::CAREER_LEVELS;
            SetBackground(OtherBackGround);
            break;
        case STATE::CAREER_LAST_SHOW_STATE:
            if (BkLoading) {
                BkLoading->SetActive(true);
                PlayClip(BkLoading);
            }
            // Switching a kept briefing on runs its OnEnable, which refills it for the level now
            // selected; a newly made one fills itself in Start. The level must therefore be chosen
            // before this state is entered.
            ShowOrCreate(LastShowUI, "LastShowUI");
            GameManager::mainInShopState = MenuReturn::CAREER_BRIEFING;
            SetBackground(OtherBackGround);
            break;
        case STATE::ONLINE_MENU_STATE:
            HideGroup(MainUI);
            ShowGroup(OnlineUI);
            GameManager::mainInShopState = MenuReturn::ONLINE_MENU;
            // The online menu shares the main screen's picture, so it has to be set again after
            // leaving the main menu has swapped it.
            SetBackground(MainMenuBackGround);
            break;
        case STATE::NULL_STATE:
            break;
    }
}

void MainScreenManger::ExitState(STATE state) {
    switch (state) {
        case STATE::MAIN_MENU_STATE:
            // Entering the options sets no background, so this line is what gives them the second
            // picture.
            SetBackground(OtherBackGround);
            break;
        case STATE::OPTIONS_STATE:
            // Closes the view opened on entry. The career topics do the same, so both states must
            // keep their open and close calls in pairs.
            GameManager::DisableFeatureView();
            if (GameLogo) GameLogo->SetActiveRecursively(true);
            DestroyScreen(OptionsUI);
            break;
        case STATE::CAREER_TOPIC_PASS_STATE:
            GameManager::DisableFeatureView();
            break;
        case STATE::CAREER_LAST_SHOW_STATE:
            // Low-end devices skip the advance creation in Start, so their briefing is built on
            // entry and destroyed here. Elsewhere the single instance is only switched off for the
            // next visit.
            if (GameManager::isGalaxyY()) DestroyScreen(LastShowUI);
            else if (LastShowUI) LastShowUI->SetActiveRecursively(false);
            break;
        default:  // the topic and level screens hide themselves
            break;
    }
}

void MainScreenManger::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) BackKey();
}

// Walks one level up at each press. From the briefing it goes to the levels, the topics and the
// main menu, and the fourth press quits the game.
void MainScreenManger::BackKey() {
    switch (Messenger::GetCurrentState()) {
        case STATE::MAIN_MENU_STATE:
            // Saving and unbinding come before Quit, since nothing after it can be relied on to
            // run.
            GameData::Save();
            GameManager::UnbindService();
            engine::Application::Quit();
            break;
        case STATE::OPTIONS_STATE:
            Messenger::EnterPreState();
            break;
        case STATE::QUICK_RACE_STATE:
        case STATE::CAREER_TOPIC_PASS_STATE:
        case STATE::ONLINE_MENU_STATE:
            Messenger::EnterState(STATE::MAIN_MENU_STATE);
            break;
        case STATE::CAREER_LEVEL_PASS_STATE:
            Messenger::EnterState(STATE::CAREER_TOPIC_PASS_STATE);
            break;
        case STATE::CAREER_LAST_SHOW_STATE:
            Messenger::EnterState(STATE::CAREER_LEVEL_PASS_STATE);
            break;
        case STATE::NULL_STATE:  // still in the start-up wait
            break;
    }
}

// ---- buttons ----

void MainScreenManger::CareerButtonUIOnClick() { Messenger::EnterState(STATE::CAREER_TOPIC_PASS_STATE); }
void MainScreenManger::QuickRaceButtonUIOnClick() { Messenger::EnterState(STATE::QUICK_RACE_STATE); }
void MainScreenManger::OptionsButtonUIOnClick() { Messenger::EnterState(STATE::OPTIONS_STATE); }
// Takes the same way out as the back key, so both leave the options for the same state.
void MainScreenManger::OptionsBackButtonUIOnClick() { Messenger::EnterPreState(); }
void MainScreenManger::MultiPlayerButtonUIOnClick() { Messenger::EnterState(STATE::ONLINE_MENU_STATE); }
void MainScreenManger::OnlineRaceBackButtonUIOnClick() { Messenger::EnterState(STATE::MAIN_MENU_STATE); }

void MainScreenManger::ShopButtonUIOnClick() {
    // A plain shop visit passes 0, while the briefing and the online buttons pass 1. It is set
    // before the scene change so that the shop finds it.
    GameManager::inShopType = 0;
    LoadScence::GoTo(Scenes::kShop);
}

// This handler and the next five, up to the invitation box, pass straight to GameManager and leave
// the menu state unchanged.
void MainScreenManger::MoreGameButtonUIOnClick() { GameManager::DirectToMoreGame(); }
void MainScreenManger::RateButtonUIOnClick() { GameManager::DirectToMarket(); }
void MainScreenManger::QuickRaceUIOnClick() { GameManager::StartQuickName(); }
void MainScreenManger::InviteRaceUIOnClick() { GameManager::InvitePlayer(); }
void MainScreenManger::showRaceUIOnClick() { GameManager::OpenInviteBox(); }
void MainScreenManger::InvitationsButtonUIOnClick() { GameManager::OpenInviteBox(); }

void MainScreenManger::QuickStartButtonUIOnClick() {
    // Has to be set before OnlineGoShop, which already starts the scene change.
    GameManager::onlineType = 0;  // quick match
    OnlineGoShop();
}

void MainScreenManger::InviteFriendsButtonUIOnClick() {
    GameManager::onlineType = 1;  // invited friends
    OnlineGoShop();
}

// Shared end of both online buttons. It does not set onlineType, so a caller must have chosen it
// beforehand.
void MainScreenManger::OnlineGoShop() {
    GameMode::SetGameMode(GameMode::Mode::ONLINE_MATCH);
    GameManager::inShopType = 1;
    LoadScence::GoTo(Scenes::kShop);
}

std::string MainScreenManger::StyleTime(float time) { return TimeText::StyleTime(time); }
// `seconds` is passed on by reference, so whatever TimeText writes to it reaches the caller.
int MainScreenManger::SecondToMinute(int& seconds) { return TimeText::SecondToMinute(seconds); }
