/*
 * Sets up a tip banner once at start, in one of two forms chosen by GameManager::isGalaxyY():
 * screen text on the default layer, or a UI3D item on the interface layer.
 */
#include "race/TutorialSelect.h"

#include <string>

#include "core/GameManager.h"
#include "core/PhysicsLayers.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenText.h"
#include "engine/runtime/Debug.h"
#include "ui/UI3D.h"

void TutorialSelect::Start() {
    engine::Transform& t = transform();
    if (GameManager::isGalaxyY()) {
        // A bad index costs the banner its text alone: the position, scale and layer below are
        // still set. The test also keeps the array access in range.
        if (index < 0 || index >= TIPS_COUNT) {
            engine::Debug::LogWarning("[race] tip banner '" + gameObject().name() + "' has text index " +
                                      std::to_string(index) + " (0.." + std::to_string(TIPS_COUNT - 1) +
                                      "); it shows no text");
        } else if (engine::ScreenText* text = uiText.get()) {
            text->gameObject().SetActive(true);
            text->enabled = true;
            text->text = strTips[static_cast<std::size_t>(index)];
        }
        t.SetPosition(TextPosition);
        t.SetLocalScale(TextScale);
        gameObject().SetLayer(Layers::kDefault);
        return;
    }
    // Without an item the object is still placed and put on its layer.
    if (UI3D* item = ui3d.get()) {
        item->gameObject().SetActive(true);
        item->SetEnabled(true);
    }
    // The quad's corners are world points in front of the interface camera; this shift brings
    // it 0.67 nearer along the view axis.
    t.SetPosition(engine::Vector3(0.0f, 0.0f, -0.67f));
    t.SetLocalScale(engine::Vector3(1.0f));
    gameObject().SetLayer(Layers::kInterface);
}
