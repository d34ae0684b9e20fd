// The career walk: plays the career from a fresh store as a careful player would, on the real
// loop on the manual clock. Each level in order goes through the shop (its own buttons: the
// upgrade with the most effect per coin while it does more than saving up, a new car once one is
// clearly faster and the coins reach it, cards on a retry when they help the mode), then the race
// with the autopilot at the player's wheel (held to the player's own speed caps), then the
// results' own continue (or the back key's way out after a failed race). After a failed try it
// replays the best-paying level passed so far until the shop's planned purchases are affordable,
// betting on such a replay when that level was passed with the best grade; races are otherwise
// not bet on (a bet pays only the best grade and loses the stake otherwise). Prints one table row
// a race, with the coins it paid (reward, pickups, bet) and spent in the shop, and a summary;
// exits 1 when a level is not passed within the allowed tries (or the pickups pay too much).
//
//   torvane_career_walk [--levels 0-47] [--tries 3] [--seed 1] [--data-dir DIR] [--keep-going [--play-locked]]
//   Checks: --pickups-at-most PERCENT (of a race's silver reward).
//   Diagnosis: --garage C:U or C:UUUUU, --no-shop, --no-replays, --cards, --faster PERCENT.
//   The seed sets how long the player lingers in the menus, and so the race set-up's draws.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "content/Content.h"
#include "core/CONSTS.h"
#include "core/GameData.h"
#include "core/GameIdentity.h"
#include "core/GameManager.h"
#include "core/GameMode.h"
#include "core/LoadScence.h"
#include "core/MenuReturn.h"
#include "core/SceneNames.h"
#include "engine/json/Json.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenImage.h"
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

namespace {

using engine::GameObject;
using GM = GameManager;
using Shop = ShopScreenManger;

constexpr int kFps = 60;
// A race that has not shown its results after this much game time is stuck.
constexpr int kRaceFrameLimit = 60 * 60 * kFps;
constexpr int kSceneFrameLimit = 10 * kFps;
// Replays for coins before one try of a level, at most.
constexpr int kMaxReplays = 40;
// The stake on a level replayed for coins that was passed with the best grade (the largest bet).
constexpr int kSureBet = 1000;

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

struct Purchase {
    std::vector<std::string> bought;
};

using Levels = std::array<int, GM::UPDATE_TYPE_COUNT>;

Levels StoredLevels(int car) {
    Levels levels{};
    for (int t = 0; t < GM::UPDATE_TYPE_COUNT; ++t) levels[t] = GameData::ReadCarUpdateLevel(car, t);
    return levels;
}

// A car's pace: minus the logarithm of its lap time, up to a constant, so that a difference of
// pace is the fraction of a lap gained (0.05: a lap 5% faster). Fitted (to 1.3%) to the
// autopilot's best laps in the first topic's five time trials with each car stock, fully upgraded
// and with one upgrade type at the top: lap time goes with top speed^-0.56, grip^-0.17 and
// torque^-0.05, and falls by 0.11% for each km/h of nitro speed; the tyres' turning showed none.
float Pace(int car, const Levels& levels) {
    const GM::PerformanceRow row = GM::UpgradedRow(car, levels);
    return 0.56f * std::log(row[GM::ROW_TOP_SPEED]) + 0.17f * std::log(row[GM::ROW_TYRE_GRIP]) +
           0.05f * std::log(row[GM::ROW_MAX_TORQUE]) + 0.0011f * row[GM::ROW_NITRO_SPEED];
}

struct Offer {
    int what = -1;      // an upgrade type or a car; -1 none
    int price = 0;
    float perCoin = 0;  // pace per coin
};

// The next upgrade of `car` at levels `now` with the most pace per coin; none when every type is
// at the top.
Offer BestUpgrade(int car, const Levels& now) {
    Offer best;
    const float pace = Pace(car, now);
    for (int t = 0; t < Shop::UPGRADE_TYPE_COUNT; ++t) {
        if (now[t] >= Shop::UPDATE_GRADE_COUNT) continue;
        Levels next = now;
        ++next[t];
        const int price = Shop::carTypeUpdateNeedMoneyLevel[car][t][now[t]];
        const float perCoin = (Pace(car, next) - pace) / static_cast<float>(price);
        if (best.what < 0 || perCoin > best.perCoin) best = {t, price, perCoin};
    }
    return best;
}

// The lap a new car must gain over the selected one, both with every upgrade, to be worth saving
// for (a fraction).
float clearlyFaster = 0.05f;

constexpr Levels kTopLevels{Shop::UPDATE_GRADE_COUNT, Shop::UPDATE_GRADE_COUNT, Shop::UPDATE_GRADE_COUNT,
                            Shop::UPDATE_GRADE_COUNT, Shop::UPDATE_GRADE_COUNT, 0};

int UpgradesCost(int car) {
    int sum = 0;
    for (int t = 0; t < Shop::UPGRADE_TYPE_COUNT; ++t)
        for (int l = 0; l < Shop::UPDATE_GRADE_COUNT; ++l) sum += Shop::carTypeUpdateNeedMoneyLevel[car][t][l];
    return sum;
}

// The coins the upgrades of `car` cost, bought by most pace per coin, until it is as fast as
// `pace`; 0 when it is already.
int CatchUpCost(int car, float pace) {
    Levels levels{};
    int sum = 0;
    for (Offer up = BestUpgrade(car, levels); up.what >= 0 && Pace(car, levels) < pace; up = BestUpgrade(car, levels)) {
        sum += up.price;
        ++levels[up.what];
    }
    return sum;
}

// The car worth saving for: of the cars not owned that, with every upgrade, go clearly further
// than the selected car can, the one with the most of that gain per coin (its price and its
// upgrades). Its price in the offer is what to hold before buying it: the car, and the upgrades
// that make it as fast as the selected car is now (a player does not change to a slower car).
Offer CarToSaveFor(int selected, const Levels& levels) {
    Offer best;
    const float now = Pace(selected, levels);
    const float reach = Pace(selected, kTopLevels);
    for (int car = 0; car < CONSTS::PLAYER_CAR_COUNT; ++car) {
        if (Shop::IsOwned(car)) continue;
        const float gain = Pace(car, kTopLevels) - reach;
        if (gain < clearlyFaster) continue;
        const float perCoin = gain / static_cast<float>(Shop::CarTypePrice[car] + UpgradesCost(car));
        if (best.what < 0 || perCoin > best.perCoin) best = {car, Shop::CarTypePrice[car] + CatchUpCost(car, now), perCoin};
    }
    return best;
}

// The upgrade of the selected car at `levels` the shop buys next: the one with the most pace per
// coin while it does more per coin than the car worth saving for; none else.
Offer UpgradeWorthBuying(int selected, const Levels& levels) {
    const Offer up = BestUpgrade(selected, levels);
    const Offer saving = CarToSaveFor(selected, levels);
    return up.what >= 0 && (saving.what < 0 || up.perCoin >= saving.perCoin) ? up : Offer{};
}

// The coins the shop means to spend on the selected car: the upgrades it would buy one after
// another; with none left, what to hold for the car worth saving for.
int PlannedSpend(int selected) {
    Levels levels = StoredLevels(selected);
    int sum = 0;
    for (Offer up = UpgradeWorthBuying(selected, levels); up.what >= 0; up = UpgradeWorthBuying(selected, levels)) {
        sum += up.price;
        ++levels[up.what];
    }
    if (sum > 0) return sum;
    const Offer saving = CarToSaveFor(selected, levels);
    return saving.what >= 0 ? saving.price : 0;
}

// The car page and the upgrade page: the car worth saving for once the coins reach it; then the
// upgrades of the selected car with the most pace per coin, each while it is affordable and does
// more per coin than the car worth saving for (else the coins are kept for that car).
void ShopCarAndUpgrades(Shop& shop, Purchase& out) {
    const int selected = shop.nowSelectCar;
    const Offer next = CarToSaveFor(selected, StoredLevels(selected));
    if (next.what >= 0 && GM::playerConis >= next.price && ShowCar(shop, next.what)) {
        Press(&shop.gameObject(), "ShopBuyButtonUIOnClick");
        if (Shop::IsOwned(next.what)) out.bought.push_back("car " + std::to_string(next.what));
    }
    if (!Shop::IsOwned(shop.nowSelectCar)) ShowCar(shop, selected);
    const int car = shop.nowSelectCar;
    Press(&shop.gameObject(), "ShopUpgradeButtonUIOnClick", kFps / 2);
    while (true) {
        const Offer up = UpgradeWorthBuying(car, StoredLevels(car));
        if (up.what < 0 || GM::playerConis < up.price) break;
        const int level = GameData::ReadCarUpdateLevel(car, up.what);
        Press(&shop.gameObject(), kUpgradeButtons[up.what]);
        Press(&shop.gameObject(), "UpdateBtnOnClick");
        if (GameData::ReadCarUpdateLevel(car, up.what) != level + 1) break;  // the shop refused
        out.bought.push_back("up" + std::to_string(up.what) + ":" + std::to_string(level + 1));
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
    int pickups = 0, bet = 0;  // coins the race paid besides its reward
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
    r.pickups = report["pickUpCoins"].get<int>();
    r.bet = report["bet"].get<int>();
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
        GM::mainMenuState = MenuReturn::MAIN_MENU;
        if (logic) logic->Destory();
        LoadScence::GoTo(Scenes::kMainMenu);
    }
    WaitForScene(Scenes::kMainMenu);
}

std::string ValueText(GameMode::Mode mode, const Result& r) {
    char buf[32];
    if (mode == GameMode::Mode::TIME_TRIAL) std::snprintf(buf, sizeof buf, "%.2f s", static_cast<double>(r.value));
    else if (mode == GameMode::Mode::SURVIVAL_MATCH) std::snprintf(buf, sizeof buf, "%.0f m", static_cast<double>(r.value));
    else std::snprintf(buf, sizeof buf, "place %d", r.place);
    return buf;
}

struct Options {
    bool noShop = false, alwaysCards = false, replays = true;
    int tries = 3;
};

// What one race of a level did: its result, and the coins it paid and cost.
struct Play {
    Result r;
    int reward = 0, spent = 0;
    std::vector<std::string> bought;
};

std::mt19937 menuTime;  // how long the player lingers in the menus (the seed of the walk)

// One race of `level`, from the level screen to the menu again: the shop (unless `noShop`), cards
// on try `attempt` > 1 or always, a bet of `bet` coins, the race, and the way out.
std::optional<Play> PlayLevel(int level, int attempt, int bet, const Options& o) {
    // A player lingers in the menus for a while; the race set-up seeds its draws from the game time.
    Frames(static_cast<int>(menuTime() % static_cast<unsigned>(3 * kFps)));
    const int topic = level / CONSTS::EVERY_PASS_LEVEL_COUNT, index = level % CONSTS::EVERY_PASS_LEVEL_COUNT;
    // The level screen, then the briefing's car button.
    GM::currentPass = topic;
    GM::selectLevel = index;
    GM::CareerGenerateRaceInfo(level);
    GM::inShopType = 1;
    GM::ModeType = GM::MODETYPE::CAREER;
    LoadScence::GoTo(Scenes::kShop);
    Shop* shop = WaitForScene(Scenes::kShop) ? FindShop() : nullptr;
    if (!shop) {
        std::fprintf(stderr, "torvane_career_walk: the shop did not load\n");
        return std::nullopt;
    }
    Play play;
    const int coinsInShop = GM::playerConis;
    Purchase p;
    if (!o.noShop) ShopCarAndUpgrades(*shop, p);
    Press(&shop->gameObject(), "ShopContinueButtonUIOnClick", kFps / 2);  // to the card page
    if (auto* cards = GameObject::FindObjectOfType<CardUI>()) {
        if ((attempt > 1 && !o.noShop) || o.alwaysCards)
            ShopCards(*cards, GameMode::GetGameMode(), o.alwaysCards || attempt == o.tries, p);
        for (int b = 0; b < bet / 100 && GM::playerConis >= 100; ++b) Press(&cards->gameObject(), "BetAddBtnOnClick", 1);
        if (GM::playerBetNum > 0) p.bought.push_back("bet " + std::to_string(GM::playerBetNum));
    }
    play.bought = p.bought;
    play.spent = coinsInShop - GM::playerConis;
    // On the card page the continue button starts the race.
    Press(&shop->gameObject(), "ShopContinueButtonUIOnClick", 1);
    play.r = Race();
    if (!play.r.ran) {
        std::fprintf(stderr, "torvane_career_walk: level %d did not finish\n", level);
        return std::nullopt;
    }
    if (play.r.grade < 3) play.reward = static_cast<int>(GM::LevelThirdGradereward[level][play.r.grade]);
    LeaveRace(play.r.grade < 3);
    return play;
}

// The level worth replaying for coins: of the levels passed, the one paying the most for the
// grade it was passed with; of equals a time trial (alone on the track, the surest), then the later.
int BestPayingLevel(int below) {
    int best = -1;
    float pay = 0;
    bool trial = false;
    for (int level = 0; level < below; ++level) {
        const int grade = GameData::ReadLevelGetGrade(level);
        if (grade < 0 || grade > 2) continue;
        const float p = GM::LevelThirdGradereward[level][grade];
        const bool t = GM::LevelMode[level] == static_cast<int>(GameMode::Mode::TIME_TRIAL);
        if (p > pay || (p == pay && (t || !trial))) best = level, pay = p, trial = t;
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    std::string levels = "0-47";
    Options opt;
    int seed = 1;
    std::string dataDir;
    bool keepGoing = false, playLocked = false, noReplays = false;
    std::string garage;
    CLI::App cli{"torvane career walk: the career from a fresh store with the autopilot"};
    cli.add_option("--levels", levels, "First and last level, A-B (default 0-47)");
    cli.add_option("--tries", opt.tries, "Tries allowed per level (default 3)")->check(CLI::Range(1, 20));
    cli.add_option("--seed", seed, "Seed of the game's random generator and of the time spent in the menus");
    cli.add_option("--data-dir", dataDir, "Folder of the store (default: a fresh temporary folder)");
    cli.add_flag("--keep-going", keepGoing, "Go on to the next level after a level that was not passed");
    cli.add_flag("--play-locked", playLocked, "With --keep-going, also play levels the store has not unlocked");
    cli.add_option("--garage", garage,
                   "Diagnosis: start owning car C with every upgrade at level U (C:U), or each type at its own (C:UUUUU)");
    cli.add_flag("--no-shop", opt.noShop, "Diagnosis: buy nothing; race the car the store holds");
    cli.add_flag("--no-replays", noReplays, "Never replay a passed level for coins after a failed try");
    float faster = clearlyFaster * 100.0f;
    cli.add_option("--faster", faster,
                   "Lap a new car, fully upgraded, must gain over the selected one to be saved for, percent (default 5)")
        ->check(CLI::Range(0.0f, 100.0f));
    cli.add_flag("--cards", opt.alwaysCards, "Diagnosis: cards on every try, with any coins");
    float pickupsAtMost = 0;
    cli.add_option("--pickups-at-most", pickupsAtMost,
                   "Fail when a race's pickups pay more than this percent of its level's silver reward");
    CLI11_PARSE(cli, argc, argv);
    clearlyFaster = faster / 100.0f;
    opt.replays = !noReplays;
    menuTime.seed(static_cast<unsigned>(seed));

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
    engine::Prefs::UseFile(engine::Prefs::DefaultFile(kAppName, dir));
    engine::SetReferenceScreen(kReferenceScreenWidth, kReferenceScreenHeight);
    engine::Random::InitState(seed);
    engine::RenderSystem::Install(nullptr);
    engine::Application::headless = true;
    CarGameLogic::autopilot = true;
    RegisterContent();
    engine::Application::Start(std::make_unique<engine::ManualClock>());
    if (!engine::SceneManager::LoadSceneNow(Scenes::kBoot) || !WaitForScene(Scenes::kMainMenu)) {
        std::fprintf(stderr, "torvane_career_walk: the menu did not load\n");
        return 2;
    }

    if (!garage.empty()) {
        int car = 0;
        char ups[8] = {};
        bool ok = std::sscanf(garage.c_str(), "%d:%7s", &car, ups) == 2 && car >= 0 && car < CONSTS::PLAYER_CAR_COUNT;
        const std::string u = ups;
        ok = ok && (u.size() == 1 || u.size() == static_cast<size_t>(Shop::UPGRADE_TYPE_COUNT));
        for (char c : u) ok = ok && c >= '0' && c <= '0' + Shop::UPDATE_GRADE_COUNT;
        if (!ok) {
            std::fprintf(stderr, "torvane_career_walk: --garage wants C:U or C:UUUUU with C 0..7 and U 0..4\n");
            return 2;
        }
        GameData::SaveOwnCar(GameData::ReadOwnCar() | Shop::CarTypeValue[car]);
        GameData::SaveSelectCar(car);
        for (int t = 0; t < Shop::UPGRADE_TYPE_COUNT; ++t) GameData::SaveCarUpdateLevel(car, t, u[u.size() == 1 ? 0 : t] - '0');
    }

    // One row a race: reward + pickups + bet - spent takes the coins before it to the coins after.
    std::printf("%-5s %-9s %-6s %3s %-10s %5s %6s %6s %7s %5s %6s %7s %7s  %-11s %s\n", "level", "mode", "track",
                "try", "result", "grade", "silver", "reward", "pickups", "bet", "spent", "coins", "after", "car",
                "bought");
    int passed = 0, races = 0, replays = 0, stalled = -1;
    // The race whose pickups came nearest to (or furthest past) its level's silver reward.
    float worstShare = 0;
    int worstLevel = -1, worstPickups = 0;
    // Plays one race of `level` and prints its row; "+" marks a replay for coins.
    auto race = [&](int level, int attempt, bool replay) -> std::optional<Result> {
        const int before = GM::playerConis;
        // A level replayed for coins that was passed with the best grade is one to bet on.
        const int bet = replay && GameData::ReadLevelGetGrade(level) == 0 ? kSureBet : 0;
        const std::optional<Play> p = PlayLevel(level, attempt, bet, opt);
        if (!p) return std::nullopt;
        ++races;
        replays += replay;
        const int silver = static_cast<int>(GM::LevelThirdGradereward[level][1]);
        const float share = static_cast<float>(p->r.pickups) / static_cast<float>(silver);
        if (worstLevel < 0 || share > worstShare) worstShare = share, worstLevel = level, worstPickups = p->r.pickups;
        std::string list;
        for (const auto& b : p->bought) list += (list.empty() ? "" : ",") + b;
        char track[16];
        std::snprintf(track, sizeof track, "%d%s", GM::LevelTrackIndex[level], GM::LevelIsReverse[level] ? "r" : "");
        const std::string name = std::to_string(level) + (replay ? "+" : "");
        std::printf("%-5s %-9s %-6s %3d %-10s %5d %6d %6d %7d %5d %6d %7d %7d  %-11s %s\n", name.c_str(),
                    kModeNames[GM::LevelMode[level]], track, attempt,
                    ValueText(static_cast<GameMode::Mode>(GM::LevelMode[level]), p->r).c_str(), p->r.grade, silver,
                    p->reward, p->r.pickups, p->r.bet, p->spent, before, GM::playerConis,
                    CarText(GameData::ReadSelectCar()).c_str(), list.c_str());
        const int expected = before + p->reward + p->r.pickups + p->r.bet - p->spent;
        if (expected != GM::playerConis)
            std::printf("      (the coins do not add up: %d held, %d expected)\n", GM::playerConis, expected);
        std::fflush(stdout);
        return p->r;
    };
    for (int level = first; level <= last; ++level) {
        const int topic = level / CONSTS::EVERY_PASS_LEVEL_COUNT, index = level % CONSTS::EVERY_PASS_LEVEL_COUNT;
        const bool open = (GameData::ReadTopicUnlock() >= topic && GameData::ReadLevelUnlock(topic) >= index) ||
                          (keepGoing && playLocked);
        if (!open) std::printf("%-5d locked\n", level);
        int grade = 3;
        for (int t = 1; open && t <= opt.tries && grade >= 3; ++t) {
            // After a failed try, replay the best-paying level passed so far until the shop's
            // planned purchases are affordable.
            const int grind = BestPayingLevel(level);
            for (int k = 0; t > 1 && opt.replays && !opt.noShop && grind >= 0 && k < kMaxReplays; ++k) {
                if (GM::playerConis >= PlannedSpend(GameData::ReadSelectCar())) break;
                if (!race(grind, 1, true)) return 2;
            }
            const std::optional<Result> r = race(level, t, false);
            if (!r) return 2;
            grade = r->grade;
        }
        if (open && grade < 3) {
            ++passed;
        } else {
            if (stalled < 0) stalled = level;
            if (!keepGoing) break;
        }
    }
    const int count = last - first + 1;
    std::printf("summary: %d of %d levels passed in %d races (%d of them replays for coins)%s\n", passed, count,
                races, replays, stalled < 0 ? "" : (", stalled at level " + std::to_string(stalled)).c_str());
    const bool tooRich = pickupsAtMost > 0 && worstShare * 100.0f > pickupsAtMost;
    if (worstLevel >= 0)
        std::printf("pickups: at most %.0f%% of the level's silver reward in one race (level %d: %d of %d)%s\n",
                    static_cast<double>(worstShare * 100.0f), worstLevel, worstPickups,
                    static_cast<int>(GM::LevelThirdGradereward[worstLevel][1]), tooRich ? ", too many" : "");
    engine::Application::Shutdown();
    return stalled < 0 && !tooRich ? 0 : 1;
}
