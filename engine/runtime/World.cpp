/*
 * Owns the game objects and calls their behaviours' hooks, timers and routines as each phase
 * method is run. A behaviour passes through Awake, OnEnable and Start in that order, tracked by
 * awoken_, live_ and started_, and the update passes call those that are both live and started.
 * Hooks may create, disable or destroy objects in the middle of a pass, so lists are copied as
 * Refs or walked by index. A removed behaviour leaves a null in its list, while cancelled timers
 * and stopped routines are marked and swept out later. Objects made during a build wait in a batch
 * until the outermost EndBuild.
 */
#include "engine/runtime/World.h"

#include <algorithm>
#include <cmath>
#include <cxxabi.h>
#include <exception>
#include <typeinfo>

#include "engine/runtime/Assert.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"

namespace engine {

namespace {
std::string TypeName(const Object& o) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(o).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(o).name();
    // The demangler allocates its result with malloc, so free releases it; after a failure the
    // pointer is null and free does nothing.
    std::free(demangled);
    return name;
}
}  // namespace

// Due times are float seconds added to a summed double clock (and real time is read as a float),
// so a wait of exactly n frames lands a hair past the n-th frame; without this slack it would
// slip to the frame after.
bool World::Reached(double now, double due) { return now + 1e-6 + 1e-7 * std::abs(due) >= due; }

World& World::Get() {
    static World world;
    return world;
}

// RemoveBehaviour leaves a null in the list, so the size alone would count too many until the next
// clean-up.
size_t World::behaviourCount() const { return behaviours_.size() - nullBehaviours_; }

// Keeps a std::exception thrown by one hook from ending the whole pass: it is logged and the
// caller goes on to the next behaviour. Other exception types pass through.
void World::CallHook(Behaviour& b, const char* hook, void (Behaviour::*fn)()) {
    try {
        (b.*fn)();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("[hook] ") + TypeName(b) + "::" + hook + " on '" + b.gameObject().name() +
                        "' threw: " + e.what());
    }
}

// ---- objects and components ----

void World::Add(std::unique_ptr<GameObject> object) {
    // Taken before the move, which leaves `object` empty.
    GameObject* g = object.get();
    owned_.push_back(std::move(object));
    order_.push_back(g);
    if (buildDepth_ > 0) {
        g->inBuild_ = true;
        buildBatch_.push_back(g);
    }
}

// Behaviours join the list in the order they are attached, and the update passes follow that list.
// The execution order is used when RunPendingStarts sorts the Start calls. On an object still
// being built nothing wakes yet; EndBuild does that.
void World::ComponentAttached(GameObject& object, Component& component, int executionOrder) {
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        b->executionOrder_ = executionOrder;
        behaviours_.push_back(b);
        if (object.inBuild_) {
            b->inBuild_ = true;
            return;
        }
        if (object.activeInHierarchy()) Wake(*b);
        return;
    }
    if (!object.inBuild_ && object.activeInHierarchy()) NotifyActive(component, true);
}

// Remembers the last state it passed on, so a refresh that changes nothing calls nothing.
void World::NotifyActive(Component& c, bool active) {
    if (c.activeNotified_ == active) return;
    c.activeNotified_ = active;
    c.OnActiveChanged(active);
}

// Each flag is set before its hook runs, so a hook that leads back here does not run a second
// time. The state for OnEnable is read after Awake, which may have disabled the behaviour or
// switched its object off.
void World::Wake(Behaviour& b) {
    if (b.dying_ || b.inBuild_) return;
    Ref<Behaviour> self = &b;  // a hook may destroy it at once
    if (!b.awoken_) {
        b.awoken_ = true;
        CallHook(b, "Awake", &Behaviour::Awake);
        if (!self) return;
    }
    if (b.enabled_ && !b.live_ && !b.dying_ && b.gameObject().activeInHierarchy()) {
        b.live_ = true;
        // Switching off and on again before the first Start queues it twice; RunPendingStarts
        // skips the second entry because started_ is set by then.
        if (!b.started_) pendingStart_.push_back(&b);
        CallHook(b, "OnEnable", &Behaviour::OnEnable);
    }
}

// Brings one behaviour in line with its own switch and its object's state. Active and enabled goes
// to Wake; active but disabled gets Awake if it had none, then OnDisable if it was live; inactive
// gets OnDisable if it was live and loses its routines.
void World::RefreshBehaviour(Behaviour& b, bool objectActive) {
    if (b.inBuild_ || b.dying_) return;
    if (objectActive && b.enabled_) {
        Wake(b);
        return;
    }
    Ref<Behaviour> self = &b;  // a hook may destroy it at once
    if (objectActive && !b.awoken_) {
        // An object switched on wakes its disabled behaviours too; they get OnEnable later.
        b.awoken_ = true;
        CallHook(b, "Awake", &Behaviour::Awake);
        if (!self) return;
    }
    if (b.live_) {
        b.live_ = false;
        CallHook(b, "OnDisable", &Behaviour::OnDisable);
    }
    // Disabling the behaviour alone leaves its routines running; they stop when the object goes
    // inactive. Timers are not touched in either case.
    if (!objectActive && self) StopRoutines(b, {}, true);
}

// Applies the active state from `root` downwards. An object counts as active when its own switch
// and all those above it are on, so below a switched-off parent a child with activeSelf_ set is
// still visited as inactive.
void World::RefreshActive(GameObject& root) {
    struct Walker {
        World& w;
        void Visit(GameObject& g, bool parentActive) {
            if (g.dying_ || g.inBuild_) return;
            Ref<GameObject> self = &g;  // a hook may destroy it at once
            bool active = parentActive && g.activeSelf_;
            // Hooks may add or remove components, which would upset a loop over the object's own
            // list. The Refs let the loop pass over those that are gone.
            std::vector<Ref<Component>> comps;
            comps.reserve(g.components_.size());
            for (auto& c : g.components_) comps.emplace_back(c.get());
            for (auto& ref : comps) {
                Component* c = ref.get();
                if (!c) continue;
                if (auto* b = dynamic_cast<Behaviour*>(c)) w.RefreshBehaviour(*b, active);
                else w.NotifyActive(*c, active);
            }
            if (!self) return;
            // Read after the component hooks, so children they added are visited and children they
            // destroyed are not.
            std::vector<Ref<GameObject>> kids;
            for (Transform* t : g.transform_->children()) kids.emplace_back(&t->gameObject());
            for (auto& k : kids)
                if (GameObject* child = k.get()) Visit(*child, active);
        }
    };
    // The switches above `root` count too: under an inactive parent the whole tree is refreshed as
    // inactive.
    Transform* parent = root.transform_->parent();
    bool parentActive = parent ? parent->gameObject().activeInHierarchy() : true;
    Walker{*this}.Visit(root, parentActive);
}

// ---- builds ----

void World::BeginBuild() { ++buildDepth_; }

void World::EndBuild() {
    TORVANE_ASSERT(buildDepth_ > 0);  // a build ended that never began (or Clear ran inside one)
    // Only the outermost build wakes the batch: at depth 2 the inner call lowers it to 1 and
    // returns. The first test keeps the depth from going below 0 in builds where the assert is not
    // evaluated.
    if (buildDepth_ <= 0 || --buildDepth_ > 0) return;
    std::vector<Ref<GameObject>> batch;
    batch.reserve(buildBatch_.size());
    // All flags are cleared before the first hook runs, so an Awake can switch on or wake a later
    // object of the same batch.
    for (GameObject* g : buildBatch_) {
        g->inBuild_ = false;
        for (auto& c : g->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->inBuild_ = false;
        batch.emplace_back(g);
    }
    // Emptied before any hook, so a build started by an Awake begins with a batch of its own.
    buildBatch_.clear();
    // Parents come before their children: builders create them in that order.
    for (auto& ref : batch) {
        GameObject* g = ref.get();
        if (!g || g->dying_) continue;
        // Read at the object's own turn, since an Awake earlier in the batch may have switched it
        // on or off.
        bool active = g->activeInHierarchy();
        std::vector<Ref<Component>> comps;
        for (auto& c : g->components_) comps.emplace_back(c.get());
        for (auto& cref : comps) {
            Component* c = cref.get();
            if (!c) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                // Behaviours of an inactive object get no Awake here; RefreshActive gives it when
                // the object is switched on.
                if (active) Wake(*b);
            } else if (active) {
                NotifyActive(*c, true);
            }
        }
    }
}

// ---- destruction ----

void World::RequestDestroy(Object& object) {
    // A second request is dropped, so an object stands in the queue once. It keeps working until
    // FlushDestroyQueue reaches it.
    if (object.destroyRequested_ || object.dying_) return;
    if (dynamic_cast<Transform*>(&object)) {
        Debug::LogWarning("[object] a Transform cannot be destroyed; destroy its object");
        return;
    }
    object.destroyRequested_ = true;
    destroyQueue_.emplace_back(&object);
}

void World::RequestDestroy(Object& object, float delay) {
    if (delay <= 0.0f) {
        RequestDestroy(object);
        return;
    }
    // destroyRequested_ stays unset during the delay, so a plain request can still destroy the
    // object sooner; the Ref is then empty when the time comes.
    delayedDestroy_.push_back({Ref<Object>(&object), Time::preciseTime() + delay});
}

void World::DestroyNow(Object& object) {
    if (object.dying_) return;
    if (auto* g = dynamic_cast<GameObject*>(&object)) {
        DestroyObjectTree(*g);
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (dynamic_cast<Transform*>(c)) {
            Debug::LogWarning("[object] a Transform cannot be destroyed; destroy its object");
            return;
        }
        DestroyComponent(*c);
    }
}

void World::RemoveBehaviour(Behaviour& b) {
    StopRoutines(b, {}, true);
    CancelTimers(b, {}, true);
    // Nulled rather than erased: the update passes walk this list by index, and an erase in the
    // middle of one would shift the next behaviour into a place already passed.
    auto it = std::find(behaviours_.begin(), behaviours_.end(), &b);
    if (it != behaviours_.end()) {
        *it = nullptr;
        ++nullBehaviours_;
    }
    std::erase(pendingStart_, &b);
}

void World::DestroyComponent(Component& component) {
    GameObject& g = component.gameObject();
    // Set before the hooks, so a request from OnDisable or OnDestroy to destroy this component
    // again returns at once.
    component.dying_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        if (b->live_) {
            b->live_ = false;
            CallHook(*b, "OnDisable", &Behaviour::OnDisable);
        }
        // A behaviour that never had Awake gets no OnDestroy either.
        if (b->awoken_) CallHook(*b, "OnDestroy", &Behaviour::OnDestroy);
        RemoveBehaviour(*b);
    }
    component.OnRemove();
    // The handle is retired while the component still exists. After the erase below, `component`
    // must not be used, which is why g was fetched at the start.
    detail::RetireHandle(component);
    auto& comps = g.components_;
    auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == &component; });
    if (it != comps.end()) comps.erase(it);
    g.ComponentsChanged();
}

void World::DestroyObjectTree(GameObject& root) {
    std::vector<GameObject*> tree;
    struct Collect {
        static void Run(GameObject& g, std::vector<GameObject*>& out) {
            out.push_back(&g);
            for (Transform* c : g.transform().children()) Run(c->gameObject(), out);
        }
    };
    Collect::Run(root, tree);
    // The whole tree is marked before any hook, so refreshes and destroy requests coming from the
    // hooks pass over these objects.
    for (GameObject* g : tree) g->dying_ = true;
    // Hooks first, while every object of the tree still stands.
    for (GameObject* g : tree)
        for (auto& c : g->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->live_) {
                b->live_ = false;
                CallHook(*b, "OnDisable", &Behaviour::OnDisable);
            }
    // A pass of its own, so the OnDisable calls for the tree are over before the first OnDestroy.
    for (GameObject* g : tree)
        for (auto& c : g->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken_ && !b->dying_) {
                b->dying_ = true;
                CallHook(*b, "OnDestroy", &Behaviour::OnDestroy);
            }
    for (GameObject* g : tree) {
        for (auto& c : g->components_) {
            // Also marks plain components and the behaviours that never woke, which the hook
            // passes left out.
            c->dying_ = true;
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) RemoveBehaviour(*b);
            c->OnRemove();
        }
    }
    // Done while the root still exists, so a parent that lives on is not left pointing at it.
    root.transform_->DetachFromParent();
    // Collect lists a parent before its children, so the reverse order erases children first. With
    // A holding B and C, and B holding D, the tree is A, B, D, C and goes as C, D, B, A.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) EraseObject(**it);
}

void World::EraseObject(GameObject& object) {
    for (auto& c : object.components_) detail::RetireHandle(*c);
    detail::RetireHandle(object);
    // The batch holds plain pointers, and EndBuild writes through them, so an object destroyed
    // before its build ends has to leave it.
    std::erase(buildBatch_, &object);
    auto it = std::find(order_.begin(), order_.end(), &object);
    if (it != order_.end()) order_.erase(it);
    auto owned = std::find_if(owned_.begin(), owned_.end(), [&](auto& p) { return p.get() == &object; });
    if (owned != owned_.end()) {
        // Moved out first, so the destructor runs at the end of this block, when owned_ is in
        // order again.
        std::unique_ptr<GameObject> doomed = std::move(*owned);
        owned_.erase(owned);
        object.transform_->children_.clear();  // the children were erased before their parent
    }
}

void World::FlushDestroyQueue() {
    double now = Time::preciseTime();
    for (size_t i = 0; i < delayedDestroy_.size();) {
        // After an erase the index stays, because the next entry has moved into its place.
        if (Reached(now, delayedDestroy_[i].at)) {
            if (Object* o = delayedDestroy_[i].target.get()) RequestDestroy(*o);
            delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // Hooks may queue more; those go in the same flush.
    for (size_t i = 0; i < destroyQueue_.size(); ++i)
        if (Object* o = destroyQueue_[i].get()) DestroyNow(*o);
    destroyQueue_.clear();
    // Erases the nulls once there are more than 64 and they fill over half the list: 100 of 180
    // go, 100 of 300 stay. This shifts the entries, so it must not happen while an update pass is
    // walking the list.
    if (nullBehaviours_ > 64 && nullBehaviours_ * 2 > behaviours_.size()) {
        std::erase(behaviours_, nullptr);
        nullBehaviours_ = 0;
    }
}

void World::DestroySceneObjects() {
    // Gathered first, because destroying an object changes order_. keepOnLoad_ is read on roots
    // only, so a kept root keeps its whole tree and the flag on a child has no effect here.
    std::vector<Ref<GameObject>> roots;
    for (GameObject* g : order_)
        if (g && !g->dying_ && !g->transform_->parent() && !g->keepOnLoad_) roots.emplace_back(g);
    for (auto& r : roots)
        if (GameObject* g = r.get(); g && !g->dying_) DestroyObjectTree(*g);
}

void World::Clear() {
    tearingDown_ = true;
    // keepOnLoad_ is not asked here: kept objects go as well, with their hooks called as usual.
    std::vector<Ref<GameObject>> roots;
    for (GameObject* g : order_)
        if (g && !g->transform_->parent()) roots.emplace_back(g);
    for (auto& r : roots)
        if (GameObject* g = r.get(); g && !g->dying_) DestroyObjectTree(*g);
    for (auto& r : routines_)
        if (r->handle && !r->executing) r->handle.destroy();
    routines_.clear();
    timers_.clear();
    destroyQueue_.clear();
    delayedDestroy_.clear();
    pendingStart_.clear();
    buildBatch_.clear();
    buildDepth_ = 0;
    behaviours_.clear();
    nullBehaviours_ = 0;
    tearingDown_ = false;
}

// ---- frame phases ----

void World::RunPendingStarts() {
    if (pendingStart_.empty()) return;
    // Most frames every pending one is still switched off: nothing to sort or call.
    if (std::none_of(pendingStart_.begin(), pendingStart_.end(), [](const Behaviour* b) { return b->live_ && !b->started_; })) {
        std::erase_if(pendingStart_, [](const Behaviour* b) { return b->started_; });
        return;
    }
    std::vector<Behaviour*> ready;
    std::vector<Behaviour*> waiting;
    for (Behaviour* b : pendingStart_) {
        if (b->started_) continue;
        (b->live_ ? ready : waiting).push_back(b);
    }
    // Put back before any Start runs, so a behaviour woken by a Start is added to this list and
    // gets its own Start at the next call.
    pendingStart_ = std::move(waiting);
    // Lower execution order first, then lower serial. Order 0 with serial 5, order -10 with serial
    // 9 and order 0 with serial 2 start as 9, 2, 5.
    std::stable_sort(ready.begin(), ready.end(), [](const Behaviour* a, const Behaviour* b) {
        if (a->executionOrder_ != b->executionOrder_) return a->executionOrder_ < b->executionOrder_;
        return a->serial_ < b->serial_;
    });
    std::vector<Ref<Behaviour>> refs(ready.begin(), ready.end());
    for (auto& r : refs) {
        Behaviour* b = r.get();
        if (!b || b->started_ || b->dying_) continue;
        if (!b->live_) {  // switched off by an earlier Start: waits until it is on again
            pendingStart_.push_back(b);
            continue;
        }
        b->started_ = true;
        CallHook(*b, "Start", &Behaviour::Start);
    }
}

void World::RunFixedUpdate() {
    // The count is fixed at the start, so behaviours added by a hook wait for the next pass. Each
    // entry is read anew by index, since the list may have grown and moved, and a removed one
    // reads as null.
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i)
        if (Behaviour* b = behaviours_[i]; b && b->live_ && b->started_ && !(b->unusedHooks_ & Behaviour::kNoFixedUpdate))
            CallHook(*b, "FixedUpdate", &Behaviour::FixedUpdate);
}

void World::RunUpdate() {
    // live_ is read at each behaviour's turn, so one disabled by an earlier Update gets no call in
    // this pass.
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i)
        if (Behaviour* b = behaviours_[i]; b && b->live_ && b->started_ && !(b->unusedHooks_ & Behaviour::kNoUpdate))
            CallHook(*b, "Update", &Behaviour::Update);
}

void World::RunLateUpdate() {
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i)
        if (Behaviour* b = behaviours_[i]; b && b->live_ && b->started_ && !(b->unusedHooks_ & Behaviour::kNoLateUpdate))
            CallHook(*b, "LateUpdate", &Behaviour::LateUpdate);
}

void World::BroadcastApplicationPause(bool paused) {
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i)
        if (Behaviour* b = behaviours_[i]; b && b->live_) {
            // CallHook takes hooks without parameters, so the exception is caught here instead.
            // started_ is not asked for: a live behaviour hears of a pause even before its Start.
            try {
                b->OnApplicationPause(paused);
            } catch (const std::exception& e) {
                Debug::LogError(std::string("[hook] OnApplicationPause threw: ") + e.what());
            }
        }
}

void World::BroadcastApplicationFocus(bool focused) {
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i)
        if (Behaviour* b = behaviours_[i]; b && b->live_) {
            try {
                b->OnApplicationFocus(focused);
            } catch (const std::exception& e) {
                Debug::LogError(std::string("[hook] OnApplicationFocus threw: ") + e.what());
            }
        }
}

void World::BroadcastApplicationQuit() {
    // awoken_ is enough, so disabled behaviours hear of the quit too.
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i)
        if (Behaviour* b = behaviours_[i]; b && b->awoken_) CallHook(*b, "OnApplicationQuit", &Behaviour::OnApplicationQuit);
}

// ---- invocations ----

void World::AddTimer(Behaviour& owner, std::string name, double due, double period) {
    // `due` is a point on the Time::preciseTime clock, not a delay. A period of 0 or less makes
    // the timer fire once.
    timers_.push_back({Ref<Behaviour>(&owner), std::move(name), due, period});
}

void World::CancelTimers(const Behaviour& owner, std::string_view name, bool all) {
    // Only marks the timers, because RunTimersAndRoutines may be calling one of them and finds the
    // others by index.
    for (auto& t : timers_)
        if (t.owner.get() == &owner && (all || t.name == name)) t.cancelled = true;
}

// A one-shot timer is marked spent before its callback runs, so asked from inside that callback it
// no longer counts.
bool World::HasTimer(const Behaviour& owner, std::string_view name, bool any) const {
    for (auto& t : timers_)
        if (!t.cancelled && !t.spent && t.owner.get() == &owner && (any || t.name == name)) return true;
    return false;
}

// ---- routines ----

void World::StartRoutine(Behaviour& owner, Routine routine, std::string name) {
    // When refused, the coroutine is destroyed with `routine` and none of its body has run.
    if (!owner.gameObject().activeInHierarchy() || owner.dying_) {
        Debug::LogWarning("[routine] " + name + " not started: '" + owner.gameObject().name() + "' is inactive");
        return;
    }
    auto r = std::make_unique<RunningRoutine>(RunningRoutine{&owner, std::move(name), routine.release(), ++nextRoutineId_});
    RunningRoutine* raw = r.get();
    routines_.push_back(std::move(r));
    // Runs the body at once up to its first wait, before StartRoutine returns.
    ResumeRoutine(*raw);
}

void World::ResumeRoutine(RunningRoutine& r) {
    TORVANE_ASSERT(!r.executing);  // a coroutine cannot resume itself
    // Resumes nest when a routine starts or awaits another. Putting the outer one back lets
    // AdoptChild name the right parent afterwards.
    RunningRoutine* previous = currentRoutine_;
    currentRoutine_ = &r;
    r.executing = true;
    r.handle.resume();
    r.executing = false;
    currentRoutine_ = previous;
}

// Takes ownership of the coroutine and runs it to its first wait. Returns its id, or 0 when it has
// already ended.
int World::AdoptChild(Routine::Handle handle) {
    // Only a routine's body awaits a child, and every body runs inside ResumeRoutine.
    TORVANE_ASSERT(currentRoutine_ != nullptr);
    if (!currentRoutine_) {
        handle.destroy();
        return 0;
    }
    // The child has no name, so StopRoutines cannot match it by name and reaches it through
    // parentId instead.
    auto r = std::make_unique<RunningRoutine>(RunningRoutine{currentRoutine_->owner, {}, handle, ++nextRoutineId_});
    r->parentId = currentRoutine_->id;
    RunningRoutine* raw = r.get();
    routines_.push_back(std::move(r));
    ResumeRoutine(*raw);
    if (raw->handle.done()) {
        raw->stopped = true;
        return 0;
    }
    return raw->id;
}

// An id that is no longer in the list counts as ended, so a parent goes on even after its child
// has been collected.
bool World::RoutineRunning(int id) const {
    for (auto& r : routines_)
        if (r->id == id) return !r->stopped && !r->handle.done();
    return false;
}

void World::StopRoutines(const Behaviour& owner, std::string_view name, bool all) {
    std::vector<int> stoppedIds;
    for (auto& r : routines_)
        if (!r->stopped && r->owner == &owner && (all || (!r->name.empty() && r->name == name))) {
            // Only marked, since the call may come from inside the routine itself;
            // CollectFinishedRoutines destroys it later.
            r->stopped = true;
            stoppedIds.push_back(r->id);
        }
    // A stopped routine takes the routines it was waiting for with it.
    while (!stoppedIds.empty()) {
        // With routine 4 waiting for 5 and 5 waiting for 6, stopping 4 adds 5 to the list, and
        // taking 5 off adds 6.
        int parent = stoppedIds.back();
        stoppedIds.pop_back();
        for (auto& r : routines_)
            if (!r->stopped && r->parentId == parent) {
                r->stopped = true;
                stoppedIds.push_back(r->id);
            }
    }
}

size_t World::routineCount() const {
    size_t n = 0;
    for (auto& r : routines_)
        if (!r->stopped && !r->handle.done()) ++n;
    return n;
}

void World::CollectFinishedRoutines() {
    std::erase_if(routines_, [](const std::unique_ptr<RunningRoutine>& r) {
        // A coroutine may be asked done() or destroyed only while suspended, so this test comes
        // first; an executing one stays for a later pass.
        if (r->executing) return false;
        if (!r->stopped && !r->handle.done()) return false;
        r->handle.destroy();
        return true;
    });
}

void World::RunTimersAndRoutines() {
    double now = Time::preciseTime();
    std::vector<size_t> due;
    for (size_t i = 0; i < timers_.size(); ++i)
        if (!timers_[i].cancelled && !timers_[i].spent && Reached(now, timers_[i].due)) due.push_back(i);
    // Collected first, so a callback may add or cancel timers freely.
    std::vector<std::pair<Ref<Behaviour>, std::string>> calls;
    for (size_t i : due) {
        Timer& t = timers_[i];
        // Counted from the old due time, not from now, so late frames do not make the rate drift:
        // due at 2.0 with period 0.5 and called at 2.1, it is next due at 2.5. After a long frame
        // it catches up by one call per pass.
        if (t.period > 0.0) t.due += t.period;
        else t.spent = true;
        calls.emplace_back(t.owner, t.name);
    }
    for (size_t k = 0; k < calls.size(); ++k) {
        // A callback earlier in this pass may have cancelled this one (timers are only appended
        // during the pass, so the index still names it).
        TORVANE_ASSERT(due[k] < timers_.size() && timers_[due[k]].name == calls[k].second);
        if (timers_[due[k]].cancelled) continue;
        if (Behaviour* b = calls[k].first.get(); b && !b->dying_) b->CallHandler(calls[k].second);
    }
    // Erased only after the callbacks, which need the indices unchanged. Timers whose owner is
    // gone leave here too.
    std::erase_if(timers_, [](const Timer& t) { return t.cancelled || t.spent || !t.owner; });

    int frame = Time::frameCount();
    float realNow = Time::realtimeSinceStartup();
    // Routines started during this loop have already run to their first wait, so they are first
    // looked at in the next pass.
    for (size_t i = 0, n = routines_.size(); i < n; ++i) {
        RunningRoutine* r = routines_[i].get();
        if (r->stopped || r->executing || r->handle.done()) continue;
        auto& p = r->handle.promise();
        bool ready = false;
        switch (p.wait) {
            case Routine::WaitKind::None: ready = true; break;
            // The frame test holds back even a wait of 0 seconds: one begun in frame 10 resumes in
            // frame 11 at the earliest.
            case Routine::WaitKind::Scaled: ready = frame > p.fromFrame && Reached(now, p.until); break;
            case Routine::WaitKind::Realtime: ready = frame > p.fromFrame && Reached(realNow, p.until); break;
            // A child stands behind its parent in the list, so when it ends in this loop the
            // parent goes on in the next pass.
            case Routine::WaitKind::Child: ready = !RoutineRunning(p.childId); break;
        }
        if (ready) {
            // Cleared before the resume, because the body's next await writes its new wait into
            // the same promise.
            p.wait = Routine::WaitKind::None;
            ResumeRoutine(*r);
        }
    }
    CollectFinishedRoutines();
}

}  // namespace engine
