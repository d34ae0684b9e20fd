// A player's walk through every shop page with taps, two fingers and the wheel: buy a car, upgrade
// it, paint and tint it, put cards in and take them out, bet, and open and close the full-screen
// view. What the store holds on disk must add up after every frame, after a normal quit, and after
// a kill at any frame followed by a restart.
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "core/SceneNames.h"
#include "engine/store/FilePrefsBackend.h"
#include "shop/CardItemSrollView.h"
#include "shop/CardUI.h"
#include "shop/SelectCarButton.h"
#include "tests/shop/ShopFixture.h"

namespace {

using S = SHOPSTATE;
using engine::GameObject;
using engine::Prefs;
using GM = GameManager;

constexpr int kStart = 200000;

nlohmann::json OnDisk(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return nlohmann::json::object();
    return nlohmann::json::parse(in);
}

// The coins plus what they bought, priced by the shop's own tables, as a restarted game would
// read them from the disk. A walk without coin packs or races must keep it at the start purse.
long long Worth(const nlohmann::json& disk, std::string* why = nullptr) {
    long long worth = disk.value(GameData::PLAYER_CONIS, 0);
    const int owned = disk.value(GameData::PLAYER_OWN_CAR, GameData::DEFAULT_OWN_CAR);
    for (int car = 0; car < ShopScreenManger::MAX_CAR; ++car) {
        if (owned & ShopScreenManger::CarTypeValue[car]) worth += ShopScreenManger::CarTypePrice[car];
        const int word = disk.value(GameData::PLAYER_CAR_UPDATE_LEVEL + std::to_string(car), 0);
        for (int type = 0; type < ShopScreenManger::UPGRADE_TYPE_COUNT; ++type)
            for (int l = 0; l < GameData::GetNBitValue(5, word, type); ++l)
                worth += ShopScreenManger::carTypeUpdateNeedMoneyLevel[car][type][l];
    }
    for (int k = 0; k < GM::CAR_BOX_COUNT; ++k) {
        const int card = disk.value(GameData::CAR_BOX + std::to_string(k), -1);
        if (CardTable::Valid(card)) worth += CardTable::kCoins[static_cast<size_t>(card)];
    }
    worth += disk.value(GameData::BET_COINS, 0);
    if (why) *why = disk.dump();
    return worth;
}

// The real store file, watched: every flush is a state a kill could leave on disk, even two flushes
// within one frame.
class WatchedFile : public engine::FilePrefsBackend {
public:
    WatchedFile(const std::filesystem::path& file, std::function<void(const nlohmann::json&)> watch)
        : FilePrefsBackend(file), watch_(std::move(watch)) {}
    bool Store(const std::map<std::string, int>& values) override {
        const bool stored = FilePrefsBackend::Store(values);
        if (stored && watch_) watch_(OnDisk(this->file()));
        return stored;
    }

private:
    std::function<void(const nlohmann::json&)> watch_;
};

class ShopWalk : public ShopFixture {
protected:
    std::filesystem::path dir, file;
    long long purse = kStart;  // what the disk must be worth throughout
    int frame = 0;        // frames of this walk
    int killAt = -1;      // the frame at which the process dies; -1: it never does
    bool dead = false;
    std::vector<int> flushes;  // the frame of every flush

    void SetUp() override {
        ShopFixture::SetUp();
        dir = std::filesystem::temp_directory_path() / ("torvane-walk-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        file = dir / "prefs.json";
    }
    void TearDown() override {
        Prefs::UseMemory();
        std::filesystem::remove_all(dir);
    }

    // A fresh install with the start purse on disk, and a fresh process.
    void FreshInstall() {
        std::filesystem::remove(file);
        Restart();
        Coins(static_cast<int>(purse));
        GameData::SaveShowTutorials(1);
        Prefs::Save();
    }
    // What a new process has: the store as the disk holds it and the record at its start values.
    void Restart() {
        Prefs::UseBackend(std::make_unique<WatchedFile>(file, [this](const nlohmann::json& disk) {
            flushes.push_back(frame);
            EXPECT_EQ(Worth(disk), purse) << "a flush at frame " << frame << ": " << disk.dump();
        }));
        GM::carBox = {-1, -1, -1};
        GM::playerBetNum = 0;
        GM::playerConis = 0;
        GM::cardCostAll = 0;
        ShopScreenManger::isDialogState = false;
        MySingleTouchPointButton::isDialogState = false;
        CardItemSrollView::isDialogState = false;
        ShopMessenger::SetNullState();
        frame = 0;
        dead = false;
        flushes.clear();
    }

    // Frames of the real loop, up to the kill.
    void Run(int n) {
        for (int i = 0; i < n && !dead; ++i) {
            if (killAt >= 0 && frame >= killAt) {
                dead = true;
                return;
            }
            world.Step();
            ++frame;
        }
    }
    void Script(const std::string& lines) {
        if (!dead) Play(lines);
    }
    void TapAt(engine::Vector2 p) {
        Script("0 touch 0 " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n2 lift 0\n");
        Run(20);
    }
    void TapObject(const GameObject* g) {
        if (dead) return;
        ASSERT_NE(g, nullptr);
        ASSERT_TRUE(g->activeInHierarchy()) << g->name() << " at frame " << frame;
        TapAt(Centre(*g));
    }
    void TapName(const std::string& name) {
        if (dead) return;
        TapObject(GameObject::Find(name));
    }
    // A finger held on a purchase and then taken away by the system (the window lost the focus
    // with the mouse held): it buys nothing and leaves the page as it was. Then the real tap.
    void CancelThenTap(const GameObject* g) {
        if (dead) return;
        ASSERT_NE(g, nullptr);
        const engine::Vector2 p = Centre(*g);
        const int coins = StoredCoins();
        const S state = State();
        Script("0 touch 0 " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n6 cancel 0\n");
        Run(30);
        if (dead) return;
        EXPECT_EQ(StoredCoins(), coins) << "a cancelled touch on " << g->name() << " spent coins";
        EXPECT_EQ(GM::playerConis, coins);
        EXPECT_EQ(State(), state);
        TapObject(g);
    }
    void CancelThenTap(const std::string& name) {
        if (dead) return;
        CancelThenTap(GameObject::Find(name));
    }
    void Key(const char* key) {
        Script(std::string("0 key ") + key + " down\n1 key " + key + " up\n");
        Run(3);
    }
    void Expect(S state) {
        if (!dead) {
            ASSERT_EQ(State(), state) << "frame " << frame;
        }
    }

    // The walk itself, as a player does it on the way into a race.
    void Walk() {
        GM::inShopType = 1;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(Scenes::kShop));
        shop = GameObject::FindObjectOfType<ShopScreenManger>();
        ASSERT_NE(shop, nullptr);
        Run(60);
        Expect(S::CAR_MAIN_STATE);
        // Buy the second car.
        if (!dead) TapObject(shop->LeftAndRightSelectCarButton->acceptEventObject[1].get());
        Run(60);
        if (!dead) CancelThenTap(shop->BuyBtn.get());
        // Two levels of top speed and one of acceleration.
        TapName("ShopUpgradeButtonUI");
        Expect(S::CAR_UPGRADE_STATE);
        CancelThenTap("UpdateBtn");
        CancelThenTap("UpdateBtn");
        TapName("AccButtonUI");
        CancelThenTap("UpdateBtn");
        Key("Escape");
        Expect(S::CAR_MAIN_STATE);
        // A paint and a window tint, and the car full screen with two fingers.
        TapName("ShopCustomizeButtonUI");
        Expect(S::CAR_CUSTOME_STASE);
        TapName("UpdateCustomize4");
        TapName("WindowButtonUI");
        TapName("UpdateCustomize3");
        Script("0 touch 0 300 240\n0 touch 1 500 240\n2 touch 0 280 240\n2 touch 1 520 240\n4 lift 0\n4 lift 1\n");
        Run(30);
        Expect(S::CAR_FULLSCREEN_SHOW_STATE);
        Script("0 touch 0 280 240\n0 touch 1 520 240\n2 touch 0 300 240\n2 touch 1 500 240\n4 lift 0\n4 lift 1\n");
        Run(30);
        Expect(S::CAR_CUSTOME_STASE);
        TapName("ShopBackButtonUI");
        Expect(S::CAR_MAIN_STATE);
        // The wheel over the car.
        Script("0 mouse 400 230\n0 wheel 1\n");
        Run(30);
        Expect(S::CAR_FULLSCREEN_SHOW_STATE);
        Script("0 mouse 400 230\n0 wheel -1\n");
        Run(30);
        Expect(S::CAR_MAIN_STATE);
        // Cards and the bet.
        TapName("ShopContinueButtonUI");
        Expect(S::CARD_STATE);
        Run(5);
        if (dead) return;
        auto* list = shop->CardUI->GetComponentInChildren<CardItemSrollView>();
        ASSERT_NE(list, nullptr);
        CancelThenTap(list->changeTextureObject1[2].get());
        CancelThenTap(list->changeTextureObject1[4].get());
        TapName("Box1UI");  // card 2 comes out again
        for (int i = 0; i < 3; ++i) CancelThenTap("BetAddBtn");
        TapName("BetSubBtn");
        Key("Escape");
        Expect(S::CAR_MAIN_STATE);
    }
};

TEST_F(ShopWalk, EveryPageAndANormalQuitLeaveTheStoreAddingUp) {
    FreshInstall();
    Walk();
    ASSERT_FALSE(dead);
    ASSERT_GE(flushes.size(), 9u) << "every payment reached the disk as it was made";
    // Leave the shop and quit as the program does.
    Key("Escape");
    Run(3);
    EXPECT_NE(engine::SceneManager::activeSceneName(), "Shop") << "the back key left the shop";
    Prefs::Save();
    Restart();
    const nlohmann::json disk = OnDisk(file);
    struct Stored {
        std::string key;
        int value;
    } expected[] = {
        {GameData::PLAYER_CONIS, kStart - 50000 - 1000 - 1500 - 1000 - 5000 - 200},
        {GameData::PLAYER_OWN_CAR, 1 | 2},
        {GameData::PLAYER_SELECT_CAR, 1},
        {GameData::PLAYER_CAR_UPDATE_LEVEL + "1", 2 | (1 << 5)},
        {GameData::PLAYER_SELECT_CAR_CUSTOMZE + "1_0", 3},
        {GameData::PLAYER_SELECT_CAR_CUSTOMZE + "1_2", 2},
        {GameData::CAR_BOX + "0", -1},
        {GameData::CAR_BOX + "1", 4},
        {GameData::CAR_BOX + "2", -1},
        {GameData::BET_COINS, 200},
    };
    for (const Stored& k : expected) EXPECT_EQ(disk.value(k.key, -99), k.value) << k.key;
    EXPECT_EQ(Worth(disk), kStart);
}

TEST_F(ShopWalk, AKillAtAnyFrameNeitherMakesNorLosesCoins) {
    // The whole walk once, to know its length and when the disk changes.
    FreshInstall();
    Walk();
    ASSERT_FALSE(dead);
    const int length = frame;
    const std::vector<int> changed = flushes;
    ASSERT_GE(changed.size(), 9u);
    // Kills just before and just after some flushes, and at plain frames between them.
    std::vector<int> kills = {length / 3, (2 * length) / 3 + 7, length - 1};
    for (size_t i = 1; i < changed.size(); i += 3) {
        kills.push_back(changed[i] - 1);
        kills.push_back(changed[i]);
    }
    for (int kill : kills) {
        SCOPED_TRACE("killed at frame " + std::to_string(kill) + " of " + std::to_string(length));
        FreshInstall();
        killAt = kill;
        Walk();
        // The process dies: nothing of memory survives, no quit save runs.
        killAt = -1;
        Restart();
        const nlohmann::json disk = OnDisk(file);
        ASSERT_EQ(Worth(disk), kStart) << disk.dump();
        // The restarted shop shows the purse on disk, and taking every card out and the bet back
        // refunds each once: the disk then holds only coins, cars and upgrades, still adding up.
        GM::inShopType = 1;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(Scenes::kShop));
        shop = GameObject::FindObjectOfType<ShopScreenManger>();
        Run(60);
        EXPECT_EQ(Shown(shop->MoneyShowNum), "$" + std::to_string(disk.value(GameData::PLAYER_CONIS, 0)));
        if (!ShopScreenManger::IsOwned(shop->nowSelectCar)) {
            TapObject(shop->LeftAndRightSelectCarButton->acceptEventObject[0].get());
            Run(60);
        }
        ASSERT_TRUE(ShopScreenManger::IsOwned(shop->nowSelectCar));
        TapName("ShopContinueButtonUI");
        ASSERT_EQ(State(), S::CARD_STATE);
        Run(5);
        for (int box = 1; box <= 3; ++box) TapName("Box" + std::to_string(box) + "UI");
        for (int i = 0; i < 10; ++i) TapName("BetSubBtn");
        killAt = frame;  // and dies again
        Run(1);
        killAt = -1;
        Restart();
        const nlohmann::json after = OnDisk(file);
        EXPECT_EQ(Worth(after), kStart) << after.dump();
        EXPECT_EQ(after.value(GameData::BET_COINS, 0), 0);
        for (int k = 0; k < GM::CAR_BOX_COUNT; ++k)
            EXPECT_EQ(after.value(GameData::CAR_BOX + std::to_string(k), -1), -1) << "box " << k;
    }
}

TEST_F(ShopWalk, ACardTakenOutIsRefundedOnceAcrossARestart) {
    struct Case {
        const char* name;
        bool bySlot;  // else by a second tap on the card in the list
    } cases[] = {{"by its slot button", true}, {"by a second tap on the card", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        purse = 20000;
        FreshInstall();
        for (int visit = 0; visit < 2; ++visit) {
            Restart();
            GM::inShopType = 1;
            ASSERT_TRUE(engine::SceneManager::LoadSceneNow(Scenes::kShop));
            shop = GameObject::FindObjectOfType<ShopScreenManger>();
            Run(60);
            TapName("ShopContinueButtonUI");
            ASSERT_EQ(State(), S::CARD_STATE);
            Run(5);
            auto* list = shop->CardUI->GetComponentInChildren<CardItemSrollView>();
            ASSERT_NE(list, nullptr);
            if (visit == 0) {
                TapObject(list->changeTextureObject1[3].get());
                EXPECT_EQ(StoredCoins(), 15000);
                if (c.bySlot) TapName("Box1UI");
                else TapObject(list->changeTextureObject1[3].get());
            } else {
                // After the restart the slot is empty: its button has nothing to refund.
                TapName("Box1UI");
            }
            EXPECT_EQ(StoredCoins(), 20000);
            const nlohmann::json disk = OnDisk(file);
            EXPECT_EQ(disk.value(GameData::PLAYER_CONIS, -1), 20000);
            EXPECT_EQ(disk.value(GameData::CAR_BOX + "0", -99), -1) << "the empty slot reached the disk with the refund";
            // Killed here, before any quit save.
        }
    }
}

}  // namespace
