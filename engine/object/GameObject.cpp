/*
 * Builds game objects, attaches their components, tracks whether they are active and searches the
 * World's object list. Create hands ownership to the World and returns a plain reference. Activity
 * depends on the whole parent chain, so each object caches its answer against a shared epoch that
 * the switches here advance before asking the World to refresh. The searches skip null entries and
 * dying objects.
 */
#include "engine/object/GameObject.h"

#include <algorithm>

#include "engine/runtime/World.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    // Components go first (newest first) so none outlives the transform it points at.
    tearingDown_ = true;
    // Cached answers go before the first component does. With tearingDown_ set, a GetComponent
    // call made during the teardown searches afresh and stores nothing, so no pointer to a deleted
    // component is kept.
    lookups_.clear();
    while (!components_.empty()) components_.pop_back();
}

GameObject& GameObject::Create(std::string name, GameObject* parent) {
    auto& world = World::Get();
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject& g = *owned;
    g.serial_ = world.NextSerial();
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = &g;
    transform->serial_ = world.NextSerial();
    g.transform_ = transform.get();
    // The Transform is stored directly rather than through Attach, which makes it the first
    // component and therefore the last one the destructor removes.
    g.components_.push_back(std::move(transform));
    world.Add(std::move(owned));
    if (parent) g.transform_->SetParent(&parent->transform(), false);
    return g;
}

void GameObject::SetLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

bool GameObject::activeInHierarchy() const {
    // activeEpoch_ starts at 0 and activityEpoch_ at 1, so the first call always walks the
    // parents. One inactive ancestor is enough to make the result false.
    if (activeEpoch_ == activityEpoch_) return activeCached_;
    bool active = true;
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) {
            active = false;
            break;
        }
    activeCached_ = active;
    activeEpoch_ = activityEpoch_;
    return active;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // The epoch must move before RefreshActive, or activeInHierarchy would go on returning the
    // value cached before the switch.
    ++activityEpoch_;
    World::Get().RefreshActive(*this);
}

void GameObject::SetActiveRecursively(bool active) {
    struct Walk {
        static void Set(GameObject& g, bool a) {
            g.activeSelf_ = a;
            for (Transform* c : g.transform_->children()) Set(c->gameObject(), a);
        }
    };
    // All the flags are written first, then a single epoch step and a single refresh follow, so
    // the refresh never meets a half-switched tree.
    Walk::Set(*this, active);
    ++activityEpoch_;
    World::Get().RefreshActive(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component, int executionOrder) {
    Component& c = *component;
    c.gameObject_ = this;
    c.serial_ = World::Get().NextSerial();
    components_.push_back(std::move(component));
    // An earlier GetComponent may have cached nullptr for this type, so the lookups are cleared
    // before OnAttach can ask again. The reference c stays valid because moving the unique_ptr
    // does not move the component.
    ComponentsChanged();
    c.OnAttach();
    World::Get().ComponentAttached(*this, c, executionOrder);
}

std::vector<GameObject*> GameObject::AllObjects() {
    const auto& all = World::Get().objects();
    std::vector<GameObject*> out;
    out.reserve(all.size());
    for (GameObject* g : all)
        if (g && !g->dying_) out.push_back(g);
    return out;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    if (nameOrPath.find('/') == std::string_view::npos) {
        for (GameObject* g : World::Get().objects())
            if (g && !g->dying_ && g->name_ == nameOrPath && g->activeInHierarchy()) return g;
        return nullptr;
    }
    std::string_view path = nameOrPath;
    const bool anchored = path.front() == '/';  // else the path may start at any depth
    if (anchored) path.remove_prefix(1);
    // "/A/B/C" is anchored and splits into rootName "A" and rest "B/C". With "/A" no slash
    // remains, so rest is empty and the object itself is the match.
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (GameObject* g : World::Get().objects()) {
        if (!g || g->dying_ || (anchored && g->transform_->parent()) || g->name_ != rootName) continue;
        GameObject* found = g;
        if (!rest.empty()) {
            Transform* t = g->transform_->Find(rest);
            found = t ? &t->gameObject() : nullptr;
        }
        // An inactive match does not end the search; a later object with the same name may still
        // lead to an active one.
        if (found && found->activeInHierarchy()) return found;
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* g : World::Get().objects())
        if (g && !g->dying_ && g->tag_ == tag && g->activeInHierarchy()) return g;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* g : World::Get().objects())
        if (g && !g->dying_ && g->tag_ == tag && g->activeInHierarchy()) out.push_back(g);
    return out;
}

}  // namespace engine
