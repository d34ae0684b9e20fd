// The upgrade page: five types of four levels per car, their prices and shown values, and the car
// information panel.
#include <algorithm>
#include <charconv>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/ScreenText.h"
#include "engine/runtime/Debug.h"
#include "shop/ShopScreenManger.h"
#include "ui/MySingleTouchPointButton.h"
#include "ui/ShowNum.h"

using engine::Debug;
using engine::GameObject;

namespace {

using PriceRow = std::array<int, ShopScreenManger::UPDATE_GRADE_COUNT>;
using PriceCar = std::array<PriceRow, ShopScreenManger::UPGRADE_TYPE_COUNT>;
using ShowRow = std::array<float, ShopScreenManger::UPDATE_GRADE_COUNT + 1>;
using ShowCar = std::array<ShowRow, ShopScreenManger::UPGRADE_TYPE_COUNT>;

// Gives all five upgrade types the same four prices; the braces must hold as many copies of the
// row as there are types.
constexpr PriceCar Same(PriceRow r) { return {r, r, r, r, r}; }

}  // namespace

// Indexed by car, type and the level already reached, so an entry is the price of the step up from
// that level. Car 0 at level 2 pays 1500 to reach level 3. Car 7 is written out because the last
// step of its type 3 costs 10500 where its other types cost 12000.
const std::array<PriceCar, ShopScreenManger::CAR_TABLE_COUNT> ShopScreenManger::carTypeUpdateNeedMoneyLevel{{
    Same({500, 1000, 1500, 2500}),
    Same({1000, 1500, 2000, 3000}),
    Same({1500, 2000, 2500, 3500}),
    Same({2000, 2500, 3000, 4000}),
    Same({3500, 4000, 4500, 5500}),
    Same({5000, 5500, 6000, 7000}),
    Same({8000, 8500, 9500, 12000}),
    {{{8000, 8500, 9500, 12000}, {8000, 8500, 9500, 12000}, {8000, 8500, 9500, 12000}, {8000, 8500, 9500, 10500},
      {8000, 8500, 9500, 12000}}},
    Same({10000, 10500, 11500, 14000}),
    Same({10000, 10500, 11500, 14000}),
}};

// Indexed by car, type and level. Each row has one value more than the price row: entry 0 is the
// value before any upgrade and entry 4 the one after the last. Type 0 is shown in km/h, the others
// in percent.
const std::array<ShowCar, ShopScreenManger::CAR_TABLE_COUNT> ShopScreenManger::carTypeUpdateShowLevel{{
    {{{200, 210, 220, 230, 240}, {50, 53, 56, 59, 62}, {50, 53, 56, 59, 62}, {70, 73, 76, 79, 82}, {50, 53, 56, 59, 62}}},
    {{{240, 245, 250, 255, 260}, {55, 58, 61, 64, 67}, {50, 53, 56, 59, 62}, {67, 70, 73, 76, 79}, {55, 58, 61, 64, 67}}},
    {{{260, 265, 270, 275, 280}, {55, 58, 61, 64, 67}, {50, 53, 56, 59, 62}, {65, 67, 69, 72, 74}, {60, 63, 66, 69, 72}}},
    {{{280, 285, 290, 295, 300}, {60, 63, 66, 69, 72}, {50, 53, 56, 59, 62}, {64, 67, 70, 73, 76}, {63, 66, 69, 72, 75}}},
    {{{300, 305, 310, 315, 320}, {65, 68, 69, 71, 73}, {50, 53, 56, 59, 62}, {62, 65, 68, 71, 74}, {66, 69, 73, 76, 79}}},
    {{{320, 325, 330, 335, 340}, {70, 72, 74, 76, 78}, {50, 53, 56, 59, 62}, {61, 64, 67, 70, 73}, {70, 73, 77, 80, 83}}},
    {{{350, 353, 356, 359, 362}, {75, 77, 79, 81, 83}, {50, 53, 56, 59, 62}, {55, 58, 61, 64, 67}, {80, 83, 86, 89, 92}}},
    {{{350, 353, 356, 359, 362}, {80, 82, 84, 86, 88}, {50, 53, 56, 59, 62}, {65, 68, 71, 84, 87}, {90, 93, 95, 98, 100}}},
    {{{360, 363, 366, 369, 372}, {82, 84, 86, 88, 90}, {50, 53, 56, 59, 62}, {68, 71, 84, 87, 90}, {90, 93, 95, 98, 100}}},
    {{{360, 363, 366, 369, 372}, {84, 86, 88, 90, 92}, {50, 53, 56, 59, 62}, {68, 71, 84, 87, 90}, {90, 93, 95, 98, 100}}},
}};

namespace {

// An empty reference or an object without a ScreenImage is passed over, so callers need not check
// their widgets first.
void SetTexture(const ShopScreenManger::Obj& g, const ShopScreenManger::TexturePtr& t) {
    if (GameObject* o = g.get())
        if (auto* img = o->GetComponent<engine::ScreenImage>()) img->texture = t;
}

void SetTint(const ShopScreenManger::Obj& g, const engine::Color& c) {
    if (GameObject* o = g.get())
        if (auto* img = o->GetComponent<engine::ScreenImage>()) img->color = c;
}

void ShowPrice(ShowNum* num, int price) {
    if (num) num->show("$" + std::to_string(price), 4, ShowNum::NumberAlignment::Left);
}

}  // namespace

// to_chars writes the shortest text that reads back as the same float, so 200 becomes "200" where
// to_string would give "200.000000". It adds no terminating zero, hence the string built from the
// range.
std::string ShopScreenManger::ShortFloat(float f) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(f);
}

// Level must be 0 to 3, since the entry after it is read too. Car 0, type 0, level 1 gives
// "Upgrade 210km/h to 220km/h."
std::string ShopScreenManger::UpgradeSentence(int car, int type, int level) {
    const auto& row = carTypeUpdateShowLevel[car][type];
    const bool speed = type == 0;
    return "Upgrade " + ShortFloat(row[level]) + (speed ? "km/h to " : "% to ") + ShortFloat(row[level + 1]) +
           (speed ? "km/h." : "%.");
}

// The old button is darkened before the new one is lit, so choosing the same button again leaves
// it lit. A preSelectId outside the list means there is nothing to darken. The caller updates
// preSelectId afterwards.
void ShopScreenManger::SpecSelectButtton(int id, const std::vector<Obj>& UpdateObject) {
    const int n = static_cast<int>(UpdateObject.size());
    if (preSelectId >= 0 && preSelectId < n) SetTint(UpdateObject[preSelectId], {0.5019608f, 0.5019608f, 0.5019608f, 1});
    if (id >= 0 && id < n) SetTint(UpdateObject[id], {0.6745098f, 0.6745098f, 0.6745098f, 1});
}

// Shows one upgrade type of the selected car. nowSelectCar must already be a valid row of the
// tables, because only the type is checked here.
void ShopScreenManger::InitProgress(int id) {
    if (id < 0 || id >= UPGRADE_TYPE_COUNT) {
        Debug::LogWarning("[shop] no upgrade type " + std::to_string(id));
        return;
    }
    if (GameObject* flag = UpgradeFlagButtonUI.get()) flag->transform().SetLocalPosition(UpgradeFlagPosition[id]);
    SpecSelectButtton(id, UpdatePerformanceObject);
    // UpdateBtnOnClick buys for this type.
    nowUpdateType = id;
    const int level = GameData::ReadCarUpdateLevel(nowSelectCar, id);
    // Texture 0 marks a bought level and texture 1 an open one: at level 2, cells 0 and 1 get
    // texture 0 and the rest texture 1.
    for (int cell = 0; cell < static_cast<int>(UpgradeProgress.size()); ++cell)
        SetTexture(UpgradeProgress[cell], UpgradeProgressTexture[cell < level ? 0 : 1]);
    SetTexture(ItemName, UpgradeNameTexture[id]);
    // At level 4 there is neither a next price nor a next value, so this case must be split off
    // before the tables are read.
    if (level >= UPDATE_GRADE_COUNT) {
        tempString = "Upgrade successful!";
        if (auto* b = UpdateBtn.get()) b->setEnable(false);
        if (auto* num = MoneyUpdateNeedDescNum.get()) num->Hide();
    } else {
        tempString = UpgradeSentence(nowSelectCar, id, level);
        if (auto* b = UpdateBtn.get()) b->setEnable(true);
        ShowPrice(MoneyUpdateNeedDescNum.get(), carTypeUpdateNeedMoneyLevel[nowSelectCar][id][level]);
    }
    if (auto* text = UpdateDesc.get()) text->text = tempString;
    // Set last, because SpecSelectButtton above still needs the previous choice.
    preSelectId = id;
}

// Reads the stored level again at each click, so the price charged belongs to the level the car
// has now.
void ShopScreenManger::UpdateBtnOnClick() {
    const int c = nowSelectCar, t = nowUpdateType;
    const int level = GameData::ReadCarUpdateLevel(c, t);
    // A fully upgraded type skips the purchase and only refreshes the panel below.
    if (level < UPDATE_GRADE_COUNT) {
        const int price = carTypeUpdateNeedMoneyLevel[c][t][level];
        // Having exactly the price is enough; with less, neither level nor coins change here.
        if (GameManager::playerConis < price) {
            BuyCoinsTips();
        } else {
            // Written before the payment's flush: the level and its coins reach the disk together.
            GameData::SaveCarUpdateLevel(c, t, level + 1);
            ShowMoneyChange(-price);
            // Levels count from 0, so the old level is the index of the cell just earned: going
            // from 2 to 3 fills cell 2.
            if (level < static_cast<int>(UpgradeProgress.size())) SetTexture(UpgradeProgress[level], UpgradeProgressTexture[0]);
            // Prepares the next offer. After car 0 goes from level 0 to 1 in type 0, the text runs
            // from 210 to 220 and the price is $1000. After the step from 3 to 4 nothing is left
            // to sell.
            if (level + 1 < UPDATE_GRADE_COUNT) {
                tempString = UpgradeSentence(c, t, level + 1);
                ShowPrice(MoneyUpdateNeedDescNum.get(), carTypeUpdateNeedMoneyLevel[c][t][level + 1]);
            } else {
                if (auto* b = UpdateBtn.get()) b->setEnable(false);
                tempString = "Upgrade successful!";
                if (auto* num = MoneyUpdateNeedDescNum.get()) num->Hide();
            }
            if (auto* text = UpdateDesc.get()) text->text = tempString;
        }
    }
    ShowCarPerformancePar(c);
}

// Shows the values the car has reached, not those on offer: car 0 with type 0 at level 1 shows
// "210k". Slots without a ShowNum are skipped.
void ShopScreenManger::ShowCarPerformancePar(int carType) {
    if (carType < 0 || carType >= CAR_TABLE_COUNT) return;
    for (int t = 0; t < UPGRADE_TYPE_COUNT; ++t) {
        ShowNum* num = carPerformancePar[t].get();
        if (!num) continue;
        const float value = carTypeUpdateShowLevel[carType][t][GameData::ReadCarUpdateLevel(carType, t)];
        num->show(ShortFloat(value) + (t == 0 ? "k" : "%"), 3, ShowNum::NumberAlignment::Left);
    }
}
