// The upgrade page as drawn: the upgrade's name, its cells and its sentence stand on their panel,
// clear of the car that turns on the showcase, for every car, all the way round, at two sizes.
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/DrawnQuery.h"
#include "engine/render/ScreenText.h"
#include "tests/shop/ShopFixture.h"
#include "tests/support/DrawnView.h"

namespace {

class UpgradePageDrawn : public ShopFixture {
protected:
    testsupport::WatchDrawn watch;
};

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x && inner.xMax() <= outer.xMax() && inner.y >= outer.y && inner.yMax() <= outer.yMax();
}

std::string Text(const engine::Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " +
           std::to_string(r.height) + ")";
}

TEST_F(UpgradePageDrawn, TheUpgradesNameAndSentenceStayOnTheirPanelClearOfTheTurningCar) {
    for (const auto& [w, h] : {std::pair{800, 480}, std::pair{1600, 960}}) {
        engine::Screen::Resize(w, h);
        GameManager::InitScreenScale(w, h);
        for (int car = 0; car < ShopScreenManger::MAX_CAR; ++car) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " car " + std::to_string(car));
            GameData::SaveOwnCar(0xFF);  // every car: a car for sale stands still behind its price
            GameData::SaveSelectCar(car);
            Open(0);
            ShopMessenger::EnterState(SHOPSTATE::CAR_UPGRADE_STATE);
            world.Step(2);
            ASSERT_EQ(shop->nowSelectCar, car);
            ASSERT_FALSE(shop->isLock);
            const engine::DrawnItem* panel = testsupport::Drawn(engine::GameObject::Find("UpgradePanel"));
            ASSERT_NE(panel, nullptr);
            std::vector<const engine::GameObject*> words{shop->ItemName.get(), &shop->UpdateDesc->gameObject()};
            for (const auto& cell : shop->UpgradeProgress) words.push_back(cell.get());
            // The camera goes round the car: a twelfth of a turn at a time.
            for (int step = 0; step < 12; ++step) {
                shop->x = 30.0f * static_cast<float>(step);
                world.Step(1);
                SCOPED_TRACE("at " + std::to_string(30 * step) + " degrees");
                std::vector<engine::Rect> carParts;
                for (const engine::DrawnItem& item : engine::DrawnQuery::Under(shop->showCar[car].get()))
                    if (!item.screenLayer()) carParts.push_back(item.screenRect);
                ASSERT_FALSE(carParts.empty()) << "the car is drawn";
                for (const engine::GameObject* word : words) {
                    const engine::DrawnItem* drawn = testsupport::Drawn(word);
                    ASSERT_NE(drawn, nullptr) << word->name();
                    EXPECT_TRUE(Inside(drawn->screenRect, panel->screenRect)) << word->name() << Text(drawn->screenRect) << " panel " << Text(panel->screenRect);
                    for (const engine::Rect& part : carParts)
                        EXPECT_FALSE(Overlap(drawn->screenRect, part))
                            << word->name() << " at " << Text(drawn->screenRect) << " over the car at " << Text(part);
                }
            }
        }
    }
    engine::Screen::Resize(800, 480);
}

}  // namespace
