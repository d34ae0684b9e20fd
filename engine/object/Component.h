#pragma once
#include <string>

#include "engine/object/Object.h"

namespace engine {

class GameObject;
class Transform;

/// Anything attached to a game object: behaviours and the engine's own components.
class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

protected:
    /// Engine components: called once the component sits on its object, before any hook.
    virtual void OnAttach() {}
    /// Engine components: the object became active or inactive in the hierarchy.
    virtual void OnActiveChanged(bool active) {}
    /// Engine components: called just before the component is deleted.
    virtual void OnRemove() {}

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    long long serial_ = 0;  // creation order
    bool activeNotified_ = false;  // the last state OnActiveChanged reported
};

}  // namespace engine
