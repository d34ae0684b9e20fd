/*
 * Keeps a fixed set of effect instances and reuses them for collision sparks and dust, so nothing
 * is instantiated while they play. Init fills the pool, and an effect counts as free while its
 * DestoryMyself component is disabled. The spark and dust methods take the first free one and
 * start it through Initialize. When none is free, or Init has not filled the pool, the effect is
 * silently dropped.
 */
#include "race/ObjectPooling.h"

#include "core/PhysicsLayers.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Scene.h"
#include "race/DestoryMyself.h"

void ObjectPooling::Init() {
    if (!objectPooling.empty()) return;  // made once; the instances live as long as the car
    if (maximumInstanceCount <= 0) return;
    if (!engine::Templates::IsRegistered(ObjectPrefab)) {
        engine::Debug::LogWarning("[pool] '" + gameObject().name() + "' has no effect template '" + ObjectPrefab +
                                  "'; its effects are skipped");
        return;
    }
    engine::Transform* parent = transform().parent();
    objectPooling.reserve(static_cast<std::size_t>(maximumInstanceCount));
    for (int i = 0; i < maximumInstanceCount; ++i) {
        engine::GameObject* instance = engine::Instantiate(ObjectPrefab, stackPosition, engine::Quat::identity);
        // A failed instantiation keeps the instances already made, leaving a smaller pool.
        if (!instance) break;
        if (parent) instance->transform().SetParent(parent, true);
        DestoryMyself* effect = instance->GetComponent<DestoryMyself>();
        if (!effect) {
            engine::Debug::LogWarning("[pool] template '" + ObjectPrefab + "' has no DestoryMyself; its effects are skipped");
            engine::Destroy(instance);
            objectPooling.clear();
            return;
        }
        // The disabled component is what marks the instance as free for GetNextAvailiableInstance.
        instance->SetActive(false);
        effect->SetEnabled(false);
        objectPooling.emplace_back(effect);
    }
}

// Skips references whose effect no longer exists. The result is not reserved, so it should be
// initialised before the next one is requested.
DestoryMyself* ObjectPooling::GetNextAvailiableInstance() {
    for (auto& ref : objectPooling)
        if (DestoryMyself* effect = ref.get(); effect && !effect->enabled()) return effect;
    return nullptr;
}

void ObjectPooling::CollisionSpark(const engine::Collision& collision, float carSpeed) {
    if (!collision.gameObject) return;
    const int layer = collision.gameObject->layer();
    if (layer != Layers::kWalls && layer != Layers::kCars) return;
    // The cut-off of 5 corresponds to a car speed of 62.5; slower contacts give no sparks. At
    // speed 100, s is 8 and the effect is started with 4 and 14.
    const float s = carSpeed * 0.08f;
    if (s < 5.0f) return;
    for (const engine::ContactPoint& contact : collision.contacts) {
        DestoryMyself* effect = GetNextAvailiableInstance();
        // With the pool used up, the remaining contacts go without sparks.
        if (!effect) return;
        tempDestory = effect;
        effect->Initialize(contact.point, s * 0.5f, s * 0.5f + 10.0f);
    }
}

// Both values passed on grow with the slip: 1.5 gives 3 and 6.
void ObjectPooling::Dust(const engine::Vector3& position, float slip, const engine::Vector3& euler, bool isLeft) {
    DestoryMyself* effect = GetNextAvailiableInstance();
    if (!effect) return;
    tempDestory = effect;
    effect->transform().SetEulerAngles(euler);
    effect->Initialize(position, 2.0f * slip, 4.0f * slip, isLeft);
}

// The unnamed second argument is ignored; this overload uses fixed values and passes no side.
void ObjectPooling::Dust(const engine::Vector3& position, float, const engine::Vector3& euler) {
    DestoryMyself* effect = GetNextAvailiableInstance();
    if (!effect) return;
    tempDestory = effect;
    effect->transform().SetEulerAngles(euler);
    effect->Initialize(position, 3.0f, 5.0f);
}
