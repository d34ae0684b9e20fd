#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/runtime/Assert.h"

namespace engine {

class Object;

namespace detail {
/// One entry of the handle table: the live object in a slot and the slot's generation.
struct HandleSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
// Never freed: objects still alive at exit (a world never shut down) retire their handles from
// static destructors that may run after this table's would have. Inline: every Ref read asks.
inline std::vector<HandleSlot>& HandleSlots() {
    static auto* slots = new std::vector<HandleSlot>;
    return *slots;
}
/// Empties every Ref to the object at once (idempotent; the destructor calls it too).
void RetireHandle(Object& object);
}  // namespace detail

/// Base of everything a `Ref` can point at: game objects and components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// A number unique among live objects for the whole run.
    int GetInstanceID() const { return instanceId_; }
    /// True once Destroy was asked for (the object lives on to the end of the frame).
    bool destroyRequested() const { return destroyRequested_; }

private:
    template <class T>
    friend class Ref;
    friend class World;
    friend void detail::RetireHandle(Object&);
    std::uint32_t slot_;
    std::uint32_t generation_;
    int instanceId_;
    bool destroyRequested_ = false;

protected:
    bool dying_ = false;  // its OnDisable / OnDestroy are running or done
};

/// A weak handle: reads empty once its object is destroyed, so nothing dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            slot_ = object->Object::slot_;
            generation_ = object->Object::generation_;
        }
    }
    Ref(T& object) : Ref(&object) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    /// The object, or nullptr once it is destroyed.
    T* get() const {
        if (generation_ == 0) return nullptr;
        const auto& slots = detail::HandleSlots();
        TORVANE_ASSERT(slot_ < slots.size());  // slots never leave the table, so every handle's is in it
        if (slot_ >= slots.size()) return nullptr;
        const auto& s = slots[slot_];
        if (s.generation != generation_ || !s.object) return nullptr;
        return static_cast<T*>(s.object);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Ref(); }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

class GameObject;
class Component;

/// Destroys an object or a component at the end of the frame (children with their parent).
void Destroy(Object* object);
/// Destroys after `delay` seconds of game time.
void Destroy(Object* object, float delay);
/// Destroys at once; only for the few places that cannot wait for the end of the frame.
void DestroyImmediate(Object* object);
/// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject& object);

}  // namespace engine
