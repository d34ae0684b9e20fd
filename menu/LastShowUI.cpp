/*
 * Fills the career briefing and runs its map animation. EnterLastShowState looks up the track's
 * two textures, writes the texts from the GameManager tables and resets the animation; it runs at
 * the object's start and, except on low-end devices, each later time the object is switched on.
 * Update then feeds frame time to MapStep, which writes the progress to the map material. Level,
 * track, direction and laps are read from GameManager at that moment, so they must be set before
 * the briefing is shown.
 */
#include "menu/LastShowUI.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/LoadScence.h"
#include "core/Messenger.h"
#include "core/SceneNames.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"
#include "race/PauseInfo.h"
#include "race/TimeText.h"
#include "ui/ShowNum.h"

using Align = ShowNum::NumberAlignment;
using Mode = GameMode::Mode;

namespace {

// An empty reference or an object without a ScreenImage is skipped, so unassigned scene fields do
// no harm. An empty texture is still written and replaces the old one.
void SetImageTexture(const engine::Ref<engine::GameObject>& o, std::shared_ptr<engine::Texture> texture) {
    if (!o) return;
    if (auto* image = o->GetComponent<engine::ScreenImage>()) image->texture = std::move(texture);
}

}  // namespace

LastShowUI::LastShowUI() {
    OnMessage("SelectCarButtonUIOnClick", &LastShowUI::SelectCarButtonUIOnClick);
    OnMessage("CareerLastShowBackButtonUIOnClick", &LastShowUI::CareerLastShowBackButtonUIOnClick);
}

// The flag is static, so it is shared by all briefings. Raising it here keeps OnEnable from
// filling an object that Start is about to fill.
void LastShowUI::Awake() { isFirst = true; }

// The first showing of an object is filled at its start; later showings when switched on.
void LastShowUI::OnEnable() {
    // Low-end devices need no refill here: MainScreenManger destroys their briefing on leaving it,
    // so each visit gets a new object and a new Start.
    if (!GameManager::isGalaxyY() && !isFirst) EnterLastShowState();
}

void LastShowUI::Start() {
    EnterLastShowState();
    isFirst = false;
}

void LastShowUI::EnterLastShowState() {
    const int track = GameManager::trackNum;
    // One check covers both name arrays because each has five entries; they must grow together.
    // Track 2, for example, gives "saidao1" and "5".
    if (track >= 0 && track < static_cast<int>(ScenceMapName.size())) {
        ScenceMap = engine::Textures::Find(ScenceMapName[track]);
        ScenceThum = engine::Textures::Find(ScenceThumName[track]);
    } else {
        engine::Debug::LogWarning("[briefing] track " + std::to_string(track) + " has no map; the map stays empty");
        // Dropping the old textures keeps the previous track's map from showing under the new
        // level.
        ScenceMap.reset();
        ScenceThum.reset();
    }
    if (MapShowMaterial) {
        // The material keeps the progress of the last visit, and MapStep writes it only from
        // Update, so it is zeroed here along with tValue below.
        MapShowMaterial->SetFloat("_Progress", 0.0f);
        MapShowMaterial->SetTexture("_MainOneTex", ScenceMap);
        MapShowMaterial->SetTexture("_MainTwoTex", ScenceThum);
    }
    ActiveLastShowUI();
    tValue = 0.0f;
    nowMapMoveType = 0;
}

std::string LastShowUI::StyleTime(float time) { return TimeText::StyleTime(time); }

int LastShowUI::SecondToMinute(int& seconds) { return TimeText::SecondToMinute(seconds); }

std::string LastShowUI::RequireText(Mode mode, float requirement) {
    switch (mode) {
        case Mode::NORMAL_MATCH:
        case Mode::KONCKOUT_MATCH: return "r:" + PauseInfo::FloatText(requirement);
        case Mode::TIME_TRIAL: return StyleTime(requirement);
        case Mode::SURVIVAL_MATCH: return PauseInfo::FloatText(requirement) + "m";
        default: return {};
    }
}

void LastShowUI::ActiveLastShowUI() {
    // A local copy: falling back to level 0 changes the numbers shown, not the selection stored in
    // GameManager.
    int level = GameManager::currentSelectLevel;
    const int levels = static_cast<int>(GameManager::LevelThirdGradereward.size());
    if (level < 0 || level >= levels) {
        engine::Debug::LogWarning("[briefing] level " + std::to_string(level) + " is out of range, showing level 0");
        level = 0;
    }
    for (int i = 0; i < GRADE_COUNT; ++i)
        if (ShowRewardInfoNum[i])
            ShowRewardInfoNum[i]->show("$" + PauseInfo::FloatText(GameManager::LevelThirdGradereward[level][i]),
                                       INFO_DEPTH, Align::Left);

    SetImageTexture(DirectionName, DirectionTexture[GameManager::isReversalTrack == 1 ? 1 : 0]);

    const Mode mode = GameMode::GetGameMode();
    // The two arrays are ordered differently, so each mode needs both indexes. A time trial takes
    // tip 1 but title 2, while title 1 belongs to the knockout.
    int tip = -1, title = -1;
    bool laps = false;
    switch (mode) {
        case Mode::NORMAL_MATCH: tip = 0; title = 0; laps = true; break;
        case Mode::TIME_TRIAL: tip = 1; title = 2; laps = true; break;
        case Mode::KONCKOUT_MATCH: tip = 2; title = 1; break;
        case Mode::SURVIVAL_MATCH: tip = 3; title = 3; break;
        default: return;  // online: only the rewards
    }
    SetImageTexture(LastShowModeTips, ModeTipsTexture[tip]);
    SetImageTexture(TitleName, TitleTexture[title]);
    if (laps) {
        // A reused briefing may have hidden the row for a knockout or survival level before.
        if (LapInfo && !LapInfo->activeSelf()) LapInfo->SetActiveRecursively(true);
        if (LapInfValue) LapInfValue->show(GameManager::raceLapCount, INFO_DEPTH, Align::Left);
    } else {
        if (LapInfo) LapInfo->SetActiveRecursively(false);
        if (LapInfValue) LapInfValue->Hide();
    }
    for (int i = 0; i < GRADE_COUNT; ++i)
        if (ShowRewardValueNum[i])
            ShowRewardValueNum[i]->show(RequireText(mode, GameManager::LevelThirdGradeRequire[level][i]), INFO_DEPTH,
                                        Align::Left);
}

// Reveal over 2 s, hold about 1 s, hide over 2 s, rest about 1 s; values outside 0..1 are
// written as they are and read as fully shown or hidden.
void LastShowUI::MapStep(float dt) {
    // tValue is both the progress and the timer of the pauses. With dt 0.5 it climbs 0.25, 0.5,
    // 0.75, 1.0 and enters the hold, counts 1.5, 2.0, 2.5, then snaps back to 1.0 so that hiding
    // starts from fully shown. The rest below zero mirrors this.
    switch (nowMapMoveType) {
        case 0:
            tValue += 0.5f * dt;
            if (tValue >= 1.0f) nowMapMoveType = 1;
            break;
        case 1:
            tValue += dt;
            if (tValue > 2.0f) {
                tValue = 1.0f;
                nowMapMoveType = 2;
            }
            break;
        case 2:
            tValue -= 0.5f * dt;
            // The rest is state 4; state 3 has no case, so entering it would freeze the animation.
            if (tValue <= 0.0f) nowMapMoveType = 4;
            break;
        case 4:
            tValue -= dt;
            if (tValue < -1.0f) {
                tValue = 0.0f;
                nowMapMoveType = 0;
            }
            break;
        default: break;
    }
    if (MapShowMaterial) MapShowMaterial->SetFloat("_Progress", tValue);
}

void LastShowUI::Update() {
    if (Messenger::GetCurrentState() == STATE::CAREER_LAST_SHOW_STATE) MapStep(engine::Time::deltaTime());
}

void LastShowUI::SelectCarButtonUIOnClick() {
    GameManager::inShopType = 1;
    GameManager::ModeType = GameManager::MODETYPE::CAREER;
    // Destruction takes effect at the end of the frame, so the scene change below still runs.
    engine::Destroy(&gameObject());
    LoadScence::GoTo(Scenes::kShop);
}

// Only the state changes here; MainScreenManger hides or destroys this object when it leaves the
// briefing state.
void LastShowUI::CareerLastShowBackButtonUIOnClick() { Messenger::EnterState(STATE::CAREER_LEVEL_PASS_STATE); }
