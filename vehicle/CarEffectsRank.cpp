// The rank plate above the other cars.
#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "race/RaceControl.h"
#include "vehicle/CarControl.h"

void CarControl::ShowCarRank() {
    // The plate is only pixels, set again every frame: nothing to do while no frame is drawn.
    if (IsLocalPlayer() || !AnythingDraws()) return;
    if (CarGameLogicScripts) ShowRank(CarGameLogicScripts->GetCarRank(carID));
}

void CarControl::ShowRank(int rank) {
    if (!RankPlane) return;
    engine::MeshRenderer* plate = RankPlane->GetComponent<engine::MeshRenderer>();
    if (!plate || !plate->material()) return;
    const bool known = rank >= 0 && rank < static_cast<int>(RankNum.size()) && RankNum[static_cast<std::size_t>(rank)];
    if (!known) {
        // No texture for this rank: show no number rather than a wrong one.
        plate->enabled = false;
        return;
    }
    plate->material()->SetMainTexture(RankNum[static_cast<std::size_t>(rank)]);
    plate->enabled = !GameManager::isGalaxyY();
}
