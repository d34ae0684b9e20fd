#include "core/ActiveGameObject.h"

#include "core/GameManager.h"
#include "engine/render/Material.h"

void ActiveGameObject::Start() {
    if (GameManager::isGalaxyY()) return;
    // An unknown shader is logged by Find and leaves the material as it was.
    if (materials) materials->SetShader(engine::Shader::Find(kShaderName));
    for (auto& object : activeGameObject)
        if (object) object->SetActiveRecursively(true);
}
