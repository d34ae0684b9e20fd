#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Transform.h"

namespace engine {

class Behaviour;

namespace detail {
template <class T>
concept HasExecutionOrder = requires { T::ExecutionOrder; };
template <class T>
constexpr int ExecutionOrderOf() {
    if constexpr (HasExecutionOrder<T>) return T::ExecutionOrder;
    else return 0;
}
// One address per type: the key of an object's component lookups.
template <class T>
struct TypeKey {
    static constexpr char id = 0;
};
}  // namespace detail

/// A scene object: name, tag, layer, active flag, a Transform and components. Owned by the world.
class GameObject final : public Object {
public:
    /// Creates an object (under `parent` when given, at its local origin). Scene and template
    /// builders call it; outside a build the object's behaviours wake as they are added.
    static GameObject& Create(std::string name, GameObject* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    /// Layers are 0..31; anything else is kept to that range.
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    /// Immediate: OnDisable / OnEnable run before this returns.
    void SetActive(bool active);
    /// Sets the own flag of this object and of every descendant.
    void SetActiveRecursively(bool active);

    Transform& transform() const { return *transform_; }

    /// Adds a component; a behaviour added outside a build wakes at once if its object is active.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& c = *owned;
        Attach(std::move(owned), detail::ExecutionOrderOf<T>());
        return c;
    }
    /// The first component that is a T. The answer per type is kept until a component is added
    /// or removed, so hot paths may ask every frame.
    template <class T>
    T* GetComponent() const {
        const void* key = &detail::TypeKey<T>::id;
        for (const Lookup& l : lookups_)
            if (l.key == key) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (auto& c : components_)
            if ((found = dynamic_cast<T*>(c.get()))) break;
        if (!tearingDown_) lookups_.push_back({key, found});
        return found;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// Searches this object, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->transform_->parent() ? &g->transform_->parent()->gameObject() : nullptr)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// An active object by name, or by path "Parent/Child" (a leading '/' anchors it at a root).
    static GameObject* Find(std::string_view nameOrPath);
    /// The first active object with the tag, or nullptr.
    static GameObject* FindWithTag(std::string_view tag);
    static GameObject* FindGameObjectWithTag(std::string_view tag) { return FindWithTag(tag); }
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    /// The first component of type T on an active object, in creation order.
    template <class T>
    static T* FindObjectOfType() {
        for (GameObject* g : AllObjects())
            if (g->activeInHierarchy())
                if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType() {
        std::vector<T*> out;
        for (GameObject* g : AllObjects())
            if (g->activeInHierarchy())
                for (auto* t : g->GetComponents<T>()) out.push_back(t);
        return out;
    }
    /// Every live object in creation order.
    static std::vector<GameObject*> AllObjects();

    bool dontDestroyOnLoad() const { return keepOnLoad_; }

private:
    friend class World;
    friend class Transform;
    friend void DontDestroyOnLoad(GameObject&);
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component, int executionOrder);
    void ComponentsChanged() { lookups_.clear(); }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : transform_->children())
            child->gameObject().CollectInChildren(out, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool keepOnLoad_ = false;
    bool inBuild_ = false;  // built by a scene or template build that has not finished yet
    long long serial_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    struct Lookup {
        const void* key;
        void* found;  // a T*, or nullptr
    };
    mutable std::vector<Lookup> lookups_;
    bool tearingDown_ = false;  // components going one by one: no answer is kept
    // activeInHierarchy as of activityEpoch_; any switch or re-parenting anywhere moves the epoch.
    mutable bool activeCached_ = false;
    mutable unsigned long long activeEpoch_ = 0;
    static inline unsigned long long activityEpoch_ = 1;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
