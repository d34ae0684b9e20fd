// The customisation page: five paints, decals and window tints per car, free of charge, stored per
// car and shown on the showcase car at once.
#include <algorithm>

#include "core/CarLooks.h"
#include "core/GameData.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Debug.h"
#include "shop/ShopScreenManger.h"

using engine::Color;
using engine::Debug;
using engine::GameObject;

const std::array<float, ShopScreenManger::CAR_TABLE_COUNT> ShopScreenManger::normalPaintColor = CarLooks::kStockHueShift;
const std::array<std::array<float, ShopScreenManger::UPDATE_CUSTOMZE_COUNT>, ShopScreenManger::CAR_TABLE_COUNT>
    ShopScreenManger::paintColor = CarLooks::kPaintHueShift;
const std::array<Color, 10> ShopScreenManger::windowsColor = CarLooks::kWindowTint;

namespace {

// An empty reference is skipped, so a scene without that object still runs the page.
void SetOn(const ShopScreenManger::Obj& g, bool on) {
    if (GameObject* o = g.get()) o->SetActiveRecursively(on);
}

// An index outside the list gives an empty reference, which SetOn ignores; with three tick marks
// wired, At(list, 4) is empty instead of a read past the end.
ShopScreenManger::Obj At(const std::vector<ShopScreenManger::Obj>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : ShopScreenManger::Obj();
}

}  // namespace

// Dresses the car from the stored choice, not from arguments, so a new choice must be saved before
// this is called.
void ShopScreenManger::ChangeCustomze(int selectCar) {
    if (selectCar < 0 || selectCar >= CAR_TABLE_COUNT) return;
    const CarLooks::Choice choice = CarLooks::Stored(selectCar);
    CarLooks::Wear(CarBodyMaterial[selectCar].get(), CarTyreMaterial[selectCar].get(), selectCar, choice,
                   CarDecalTexture[choice.decal]);
}

// Type 0 is paint and 1 is decals; every other value falls through to the window pictures.
void ShopScreenManger::ChangeCustomeTexture(int type) {
    const auto& pictures = type == 0 ? PaintsTexture : type == 1 ? CustomizeDecalTexture : WindowsTexture;
    for (int i = 0; i < UPDATE_CUSTOMZE_COUNT; ++i)
        if (GameObject* o = At(UpdateCustomize, i).get())
            if (auto* img = o->GetComponent<engine::ScreenImage>()) img->texture = pictures[i];
}

void ShopScreenManger::InitCustome(int id) {
    // Checked before anything changes: a bad id leaves the current tab, its flag and its ticks as
    // they were.
    if (id < 0 || id >= 3) {
        Debug::LogWarning("[shop] no customisation tab " + std::to_string(id));
        return;
    }
    if (GameObject* flag = CustomizeFlagButtonUI.get()) flag->transform().SetLocalPosition(CustomizeFlagPosition[id]);
    SpecSelectButtton(id, UpdateCustomObject);
    // SelectCustomize saves under this type, so it has to match the pictures on the buttons.
    nowUpdateCustomzeType = id;
    ChangeCustomeTexture(id);
    const int stored = GameData::ReadSelectCustomze(nowSelectCar, id);
    for (int i = 0; i < UPDATE_CUSTOMZE_COUNT; ++i) SetOn(At(UpCustomFlag, i), i == stored);
    preSelectId = id;
}

void ShopScreenManger::SelectCustomize(int option) {
    const int t = nowUpdateCustomzeType;
    // Read before the save overwrites it, or the old tick could not be found.
    const int old = GameData::ReadSelectCustomze(nowSelectCar, t);
    GameData::SaveSelectCustomze(nowSelectCar, t, option);
    // Free, and on disk at once with the same atomic write as the coins: a kill keeps the look.
    GameData::Save();
    ChangeCustomze(nowSelectCar);
    // Off before on: picking stored option 2 again clears tick 2 and then relights it, while the
    // reverse order would leave no tick.
    SetOn(At(UpCustomFlag, old), false);
    SetOn(At(UpCustomFlag, option), true);
}
