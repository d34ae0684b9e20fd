/*
 * Reads a car's stored look through GameData and turns a look into shader values on the body and
 * window materials, using the tables in CarLooks.h.
 */
#include "core/CarLooks.h"

#include <string>

#include "core/GameData.h"
#include "engine/render/Material.h"

namespace CarLooks {

// GameData reads a stored option outside the shop's range as the stock look, with its warning.
int StoredOption(int car, int kind) { return GameData::ReadSelectCustomze(car, kind); }

Choice Stored(int car) { return {StoredOption(car, 0), StoredOption(car, 1), StoredOption(car, 2)}; }

void Wear(engine::Material* body, engine::Material* windows, int car, const Choice& choice,
          const std::shared_ptr<engine::Texture>& decal) {
    // `car` indexes both hue tables, so an unknown car leaves both materials untouched.
    if (car < 0 || car >= kCarRows) return;
    // Entry 0 is only a placeholder: car 1 with paint 2 gets 0.45, with paint 0 its stock hue.
    const bool painted = choice.paint > 0 && choice.paint < kPaintOptions;
    const bool tinted = choice.window > 0 && choice.window < kWindowTints;
    if (body) {
        body->SetFloat("_HueShift", painted ? kPaintHueShift[car][choice.paint] : kStockHueShift[car]);
        body->SetTexture("_DecalTex", choice.decal > 0 ? decal : nullptr);
    }
    if (windows) windows->SetColor("_ChangeColor", tinted ? kWindowTint[choice.window] : engine::Color(1, 1, 1, 1));
}

}  // namespace CarLooks
