/*
 * Activates each listed object, children included, unless GameManager::isGalaxyY is true.
 */
#include "core/ActiveGameObject.h"

#include "core/GameManager.h"

void ActiveGameObject::Start() {
    if (GameManager::isGalaxyY()) return;
    for (auto& object : activeGameObject)
        if (object) object->SetActiveRecursively(true);
}
