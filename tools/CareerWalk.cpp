// The career walk: plays the career from a fresh store as a careful player would, on the real
// loop on the manual clock. Each level in order goes through the shop (its own buttons: a car that
// is a real step up once the coins reach it, the cheapest next upgrades of the selected car, cards
// on a retry when they help the mode; no bets, which pay only a first place and lose the stake
// otherwise), then the race with the autopilot at the player's wheel, then the results' own
// continue (or the back key's way out after a failed race). Prints one table row a level and a
// summary; exits 1 when a level is not passed within the allowed tries.
//
//   torvane_career_walk [--levels 0-47] [--tries 3] [--seed 1] [--data-dir DIR] [--keep-going [--play-locked]]
//   Diagnosis: --garage C:U, --no-shop, --cards, --car-step KMH.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "content/Content.h"
#include "core/CONSTS.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/GameMode.h"
#include "engine/json/Json.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Message.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "engine/store/Prefs.h"
#include "race/CarGameLogic.h"
#include "race/RaceReport.h"
#include "shop/CardItemSrollView.h"  // CardTable
#include "shop/CardUI.h"
#include "shop/ShopScreenManger.h"
#include "ui/AudioController.h"

namespace {

using engine::GameObject;
using GM = GameManager;
using Shop = ShopScreenManger;

constexpr int kFps = 60;
// A race that has not shown its results after this much game time is stuck.
constexpr int kRaceFrameLimit = 60 * 60 * kFps;
constexpr int kSceneFrameLimit = 10 * kFps;

const char* const kModeNames[] = {"race", "trial", "knockout", "survival", "online"};

void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Application::RunFrame();
}

bool WaitForScene(const std::string& name) {
    for (int i = 0; i < kSceneFrameLimit; ++i) {
        engine::Application::RunFrame();
        if (engine::SceneManager::activeSceneName() == name) {
            Frames(kFps / 2);  // starts, entry animations and the first state change
            return true;
        }
    }
    return false;
}

int CarTopSpeed(int car) {
    const int level = std::clamp(GameData::ReadCarUpdateLevel(car, 0), 0, Shop::UPDATE_GRADE_COUNT);
    return static_cast<int>(GM::carTypeUpdateLevel[car][0][level]);
}

std::string CarText(int car) {
    std::string s = "car " + std::to_string(car) + " ";
    for (int t = 0; t < Shop::UPGRADE_TYPE_COUNT; ++t) s += std::to_string(GameData::ReadCarUpdateLevel(car, t));
    return s;
}

Shop* FindShop() {
    GameObject* root = GameObject::Find("ShopUI");
    return root ? root->GetComponent<Shop>() : nullptr;
}

void Press(GameObject* target, const char* handler, int frames = 2) {
    engine::SendMessage(target, handler);
    Frames(frames);
}

// Turns the showcase to `car` with the arrow button, as a player browses.
bool ShowCar(Shop& shop, int car) {
    for (int i = 0; i < Shop::MAX_CAR && shop.nowSelectCar != car; ++i) {
        Press(&shop.gameObject(), "SelectRightButtonUIOnClick", 1);
        for (int f = 0; f < 3 * kFps && shop.isSwitching(); ++f) Frames(1);
    }
    return shop.nowSelectCar == car;
}

const char* const kUpgradeButtons[] = {"TopSpeedButtonUIOnClick", "AccButtonUIOnClick", "NitroButtonUIOnClick",
                                       "HandlingButtonUIOnClick", "TyreButtonUIOnClick"};

// The cheapest next upgrade of `car`; all types cost the same per level, so the lowest level
// first, top speed before acceleration before nitro before handling before tyres.
int NextUpgrade(int car) {
    int best = -1, bestLevel = Shop::UPDATE_GRADE_COUNT;
    for (int t = 0; t < Shop::UPGRADE_TYPE_COUNT; ++t) {
        const int level = GameData::ReadCarUpdateLevel(car, t);
        if (level < bestLevel) best = t, bestLevel = level;
    }
    return best;
}

struct Purchase {
    std::vector<std::string> bought;
};

int MaxTopSpeed(int car) { return static_cast<int>(GM::carTypeUpdateLevel[car][0][Shop::UPDATE_GRADE_COUNT]); }

// The step in top speed that makes a car worth saving for (km/h).
int carStep = 20;

// The car worth saving for: the cheapest one whose stock top speed is a real step above what the
// selected car reaches fully upgraded; cars in between are skipped.
int CarToSaveFor(int selected) {
    for (int car = selected + 1; car < CONSTS::PLAYER_CAR_COUNT; ++car)
        if (!Shop::IsOwned(car) && static_cast<int>(GM::carTypeUpdateLevel[car][0][0]) >= MaxTopSpeed(selected) + carStep)
            return car;
    return -1;
}

// The car page and the upgrade page: the car worth saving for once the coins reach it, then the
// cheapest next upgrades of the selected car while they are affordable.
void ShopCarAndUpgrades(Shop& shop, Purchase& out) {
    const int selected = shop.nowSelectCar;
    const int next = CarToSaveFor(selected);
    if (next >= 0 && GM::playerConis >= Shop::CarTypePrice[next] && ShowCar(shop, next)) {
        Press(&shop.gameObject(), "ShopBuyButtonUIOnClick");
        if (Shop::IsOwned(next)) out.bought.push_back("car " + std::to_string(next));
    }
    if (!Shop::IsOwned(shop.nowSelectCar)) ShowCar(shop, selected);
    const int car = shop.nowSelectCar;
    Press(&shop.gameObject(), "ShopUpgradeButtonUIOnClick", kFps / 2);
    while (true) {
        const int type = NextUpgrade(car);
        if (type < 0) break;
        const int level = GameData::ReadCarUpdateLevel(car, type);
        if (GM::playerConis < Shop::carTypeUpdateNeedMoneyLevel[car][type][level]) break;
        Press(&shop.gameObject(), kUpgradeButtons[type]);
        Press(&shop.gameObject(), "UpdateBtnOnClick");
        if (GameData::ReadCarUpdateLevel(car, type) != level + 1) break;  // the shop refused
        out.bought.push_back("up" + std::to_string(type) + ":" + std::to_string(level + 1));
    }
    Press(&shop.gameObject(), "ShopCarButtonUIOnClick", kFps / 2);
}

// Cards that help the mode, for a retry: top speed, torque and a better grid place for races,
// more time first for survival; within half the coins, so the savings for the next car stay,
// unless this is the last try.
void ShopCards(CardUI& cards, GameMode::Mode mode, bool allCoins, Purchase& out) {
    std::vector<int> wanted;
    switch (mode) {
        case GameMode::Mode::SURVIVAL_MATCH: wanted = {6, 3, 4}; break;
        case GameMode::Mode::TIME_TRIAL: wanted = {3, 4, 0}; break;
        default: wanted = {3, 4, 2}; break;
    }
    int budget = allCoins ? GM::playerConis : GM::playerConis / 2;
    for (int id : wanted) {
        const int price = CardTable::kCoins[static_cast<size_t>(id)];
        if (GM::isHaveCard(id) || price > budget) continue;
        budget -= price;
        engine::SendMessage(&cards.gameObject(), "CardItemOnClick", id);
        Frames(2);
        if (GM::isHaveCard(id)) out.bought.push_back("card " + std::to_string(id));
    }
}

struct Result {
    bool ran = false;
    int grade = 3, place = 0;
    float value = 0;
};

Result Race() {
    Result r;
    // The results of the previous race count only once this race's scene has started.
    if (!WaitForScene(GM::raceScence)) return r;
    for (int i = 0; i < kRaceFrameLimit; ++i) {
        engine::Application::RunFrame();
        if (RaceReport::RunFinished(engine::Time::time())) {
            r.ran = true;
            break;
        }
    }
    if (!r.ran) return r;
    const engine::Json report = RaceReport::Report();
    r.grade = report["grade"].get<int>();
    r.place = report["cars"][0]["place"].get<int>();
    if (GameObject* o = GameObject::FindWithTag("CarGameLogic"))
        if (auto* logic = o->GetComponent<CarGameLogic>()) r.value = logic->finishGradeValue;
    return r;
}

// Out of the results to the menu: the continue button when it is on, else the back key's way.
void LeaveRace(bool passed) {
    GameObject* o = GameObject::FindWithTag("CarGameLogic");
    auto* logic = o ? o->GetComponent<CarGameLogic>() : nullptr;
    if (passed && logic) {
        engine::SendMessage(o, "FinishResumeButtonUIOnClick");
    } else {
        GM::mainMenuState = 0;
        GM::nextLoadScence = "MainMenu";
        AudioController::stopAllSounds();
        GM::DisableFeatureView();
        if (logic) logic->Destory();
        engine::SceneManager::LoadScene("LoadScence");
    }
    WaitForScene("MainMenu");
}

std::string ValueText(GameMode::Mode mode, const Result& r) {
    char buf[32];
    if (mode == GameMode::Mode::TIME_TRIAL) std::snprintf(buf, sizeof buf, "%.2f s", static_cast<double>(r.value));
    else if (mode == GameMode::Mode::SURVIVAL_MATCH) std::snprintf(buf, sizeof buf, "%.0f m", static_cast<double>(r.value));
    else std::snprintf(buf, sizeof buf, "place %d", r.place);
    return buf;
}

}  // namespace

int main(int argc, char** argv) {
    std::string levels = "0-47";
    int tries = 3;
    int seed = 1;
    std::string dataDir;
    bool keepGoing = false, playLocked = false, noShop = false, alwaysCards = false;
    std::string garage;
    CLI::App cli{"torvane career walk: the career from a fresh store with the autopilot"};
    cli.add_option("--levels", levels, "First and last level, A-B (default 0-47)");
    cli.add_option("--tries", tries, "Tries allowed per level (default 3)")->check(CLI::Range(1, 20));
    cli.add_option("--seed", seed, "Seed of the game's random generator");
    cli.add_option("--data-dir", dataDir, "Folder of the store (default: a fresh temporary folder)");
    cli.add_flag("--keep-going", keepGoing, "Go on to the next level after a level that was not passed");
    cli.add_flag("--play-locked", playLocked, "With --keep-going, also play levels the store has not unlocked");
    cli.add_option("--garage", garage, "Diagnosis: start owning car C with every upgrade at level U (C:U)");
    cli.add_flag("--no-shop", noShop, "Diagnosis: buy nothing; race the car the store holds");
    cli.add_option("--car-step", carStep, "Top speed a new car must add over the selected one, km/h (default 20)");
    cli.add_flag("--cards", alwaysCards, "Diagnosis: cards on every try, with any coins");
    CLI11_PARSE(cli, argc, argv);

    int first = 0, last = 47;
    if (std::sscanf(levels.c_str(), "%d-%d", &first, &last) != 2 || first < 0 || last > 47 || first > last) {
        std::fprintf(stderr, "torvane_career_walk: --levels wants A-B within 0-47, not '%s'\n", levels.c_str());
        return 2;
    }
    namespace fs = std::filesystem;
    fs::path dir = dataDir.empty() ? fs::temp_directory_path() / ("torvane-walk-" + std::to_string(::getpid()))
                                   : fs::path(dataDir);
    std::error_code ec;
    if (dataDir.empty()) fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    // A store of our own making goes with the walk, whichever way it ends.
    struct TempStore {
        fs::path dir;
        ~TempStore() {
            std::error_code ignored;
            if (!dir.empty()) fs::remove_all(dir, ignored);
        }
    } temp{dataDir.empty() ? dir : fs::path()};

    engine::Debug::minimumLevel = 2;
    engine::Prefs::UseFile(engine::Prefs::DefaultFile(dir));
    engine::Random::InitState(seed);
    engine::RenderSystem::Install(nullptr);
    engine::Application::headless = true;
    CarGameLogic::autopilot = true;
    RegisterContent();
    engine::Application::Start(std::make_unique<engine::ManualClock>());
    if (!engine::SceneManager::LoadSceneNow("Boot") || !WaitForScene("MainMenu")) {
        std::fprintf(stderr, "torvane_career_walk: the menu did not load\n");
        return 2;
    }

    if (!garage.empty()) {
        int car = 0, up = 0;
        if (std::sscanf(garage.c_str(), "%d:%d", &car, &up) != 2 || car < 0 || car >= CONSTS::PLAYER_CAR_COUNT ||
            up < 0 || up > Shop::UPDATE_GRADE_COUNT) {
            std::fprintf(stderr, "torvane_career_walk: --garage wants C:U with C 0..7 and U 0..4\n");
            return 2;
        }
        GameData::SaveOwnCar(GameData::ReadOwnCar() | Shop::CarTypeValue[car]);
        GameData::SaveSelectCar(car);
        for (int t = 0; t < Shop::UPGRADE_TYPE_COUNT; ++t) GameData::SaveCarUpdateLevel(car, t, up);
    }

    std::printf("%-5s %-9s %-6s %5s %-10s %5s %8s %8s  %-14s %s\n", "level", "mode", "track", "tries", "result",
                "grade", "coins", "after", "car", "bought");
    int passed = 0, races = 0, stalled = -1;
    for (int level = first; level <= last; ++level) {
        const int topic = level / CONSTS::EVERY_PASS_LEVEL_COUNT, index = level % CONSTS::EVERY_PASS_LEVEL_COUNT;
        const bool open = GameData::ReadTopicUnlock() >= topic && GameData::ReadLevelUnlock(topic) >= index ||
                          (keepGoing && playLocked);
        const int coinsBefore = GM::playerConis;
        Result r;
        int t = 0;
        std::vector<std::string> bought;
        for (t = 1; open && t <= tries; ++t) {
            // The level screen, then the briefing's car button.
            GM::currentPass = topic;
            GM::selectLevel = index;
            GM::CareerGenerateRaceInfo(level);
            GM::nextLoadScence = "Shop";
            GM::inShopType = 1;
            GM::ModeType = GM::MODETYPE::CAREER;
            AudioController::stopAllSounds();
            engine::SceneManager::LoadScene("LoadScence");
            Shop* shop = WaitForScene("Shop") ? FindShop() : nullptr;
            if (!shop) {
                std::fprintf(stderr, "torvane_career_walk: the shop did not load\n");
                return 2;
            }
            Purchase p;
            if (!noShop) ShopCarAndUpgrades(*shop, p);
            Press(&shop->gameObject(), "ShopContinueButtonUIOnClick", kFps / 2);  // to the card page
            if ((t > 1 && !noShop) || alwaysCards)
                if (auto* cards = GameObject::FindObjectOfType<CardUI>())
                    ShopCards(*cards, GameMode::GetGameMode(), alwaysCards || t == tries, p);
            for (auto& b : p.bought) bought.push_back(b);
            // On the card page the continue button starts the race.
            Press(&shop->gameObject(), "ShopContinueButtonUIOnClick", 1);
            r = Race();
            ++races;
            if (!r.ran) {
                std::fprintf(stderr, "torvane_career_walk: level %d did not finish\n", level);
                return 2;
            }
            LeaveRace(r.grade < 3);
            if (r.grade < 3) break;
        }
        const int used = std::min(t, tries);
        const int car = GameData::ReadSelectCar();
        std::string list;
        for (const auto& b : bought) list += (list.empty() ? "" : ",") + b;
        char track[16];
        std::snprintf(track, sizeof track, "%d%s", GM::LevelTrackIndex[level], GM::LevelIsReverse[level] ? "r" : "");
        std::printf("%-5d %-9s %-6s %5d %-10s %5d %8d %8d  %-14s %s\n", level,
                    kModeNames[GM::LevelMode[level]], track, open ? used : 0,
                    open ? ValueText(static_cast<GameMode::Mode>(GM::LevelMode[level]), r).c_str() : "locked", r.grade, coinsBefore, GM::playerConis,
                    CarText(car).c_str(), list.c_str());
        std::fflush(stdout);
        if (open && r.grade < 3) {
            ++passed;
        } else {
            if (stalled < 0) stalled = level;
            if (!keepGoing) break;
        }
    }
    const int count = last - first + 1;
    std::printf("summary: %d of %d levels passed in %d races%s\n", passed, count, races,
                stalled < 0 ? "" : (", stalled at level " + std::to_string(stalled)).c_str());
    engine::Application::Shutdown();
    return stalled < 0 ? 0 : 1;
}
