/*
 * Ties each object's lifetime to a slot in the shared handle table: construction claims a slot,
 * destruction retires it, and a Ref compares generations to see whether its target is gone.
 * Retired slots are reused, last freed first. Destroy requests skip null and go on to the world.
 */
#include "engine/object/Object.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/World.h"

namespace engine {

namespace detail {
namespace {
// Never freed, like the slots.
std::vector<std::uint32_t>& FreeSlots() {
    static auto* free = new std::vector<std::uint32_t>;
    return *free;
}
}  // namespace

void RetireHandle(Object& object) {
    auto& slots = HandleSlots();
    TORVANE_ASSERT(object.slot_ < slots.size());
    auto& s = slots[object.slot_];
    // On a repeat call the slot is empty or holds a newer object, which must keep it.
    if (s.object != &object) return;
    s.object = nullptr;
    // Generation 0 means an empty Ref, so 4294967295 wraps to 1. A Ref made at generation 1 stops
    // matching once this reads 2.
    if (++s.generation == 0) s.generation = 1;
    FreeSlots().push_back(object.slot_);
}
}  // namespace detail

namespace {
int nextInstanceId = 0;
}

Object::Object() {
    auto& slots = detail::HandleSlots();
    auto& free = detail::FreeSlots();
    if (!free.empty()) {
        slot_ = free.back();
        free.pop_back();
    } else {
        slot_ = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[slot_].object = this;
    generation_ = slots[slot_].generation;
    instanceId_ = ++nextInstanceId;
}

Object::~Object() { detail::RetireHandle(*this); }

void Destroy(Object* object) {
    if (object) World::Get().RequestDestroy(*object);
}

void Destroy(Object* object, float delay) {
    if (object) World::Get().RequestDestroy(*object, delay);
}

void DestroyImmediate(Object* object) {
    if (object) World::Get().DestroyNow(*object);
}

// The flag lands on the topmost ancestor, even when a child is passed.
void DontDestroyOnLoad(GameObject& object) { object.transform().root().gameObject().keepOnLoad_ = true; }

}  // namespace engine
