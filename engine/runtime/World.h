#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Routine.h"

namespace engine {

/// The engine's store of live objects and the dispatcher of their hooks. Game code does not use
/// it directly; the main loop and the engine's modules do.
class World {
public:
    static World& Get();

    // Objects and components.
    void Add(std::unique_ptr<GameObject> object);
    void ComponentAttached(GameObject& object, Component& component, int executionOrder);
    const std::vector<GameObject*>& objects() const { return order_; }
    void RefreshActive(GameObject& root);
    void RefreshBehaviour(Behaviour& behaviour, bool objectActive);

    // Builds: behaviours wake when the outermost build ends.
    void BeginBuild();
    void EndBuild();
    bool building() const { return buildDepth_ > 0; }

    // Destruction.
    void RequestDestroy(Object& object);
    void RequestDestroy(Object& object, float delay);
    void DestroyNow(Object& object);
    void FlushDestroyQueue();
    /// Destroys every object that does not survive scene loads, with its hooks.
    void DestroySceneObjects();
    /// Drops everything, hooks included, and clears timers and routines (tests, shutdown).
    void Clear();

    // Frame phases.
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunTimersAndRoutines();
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationFocus(bool focused);
    void BroadcastApplicationQuit();

    // Invocations.
    void AddTimer(Behaviour& owner, std::string name, double due, double period);
    void CancelTimers(const Behaviour& owner, std::string_view name, bool all);
    bool HasTimer(const Behaviour& owner, std::string_view name, bool any) const;
    size_t timerCount() const { return timers_.size(); }

    // Routines.
    void StartRoutine(Behaviour& owner, Routine routine, std::string name);
    void StopRoutines(const Behaviour& owner, std::string_view name, bool all);
    size_t routineCount() const;
    /// Registers a routine that a parent routine waits for; returns its id (0 when it already ended).
    int AdoptChild(Routine::Handle handle);
    bool RoutineRunning(int id) const;

    size_t behaviourCount() const;
    /// True once `now` is at or past `due`, allowing for float rounding of the two.
    static bool Reached(double now, double due);
    long long NextSerial() { return ++serial_; }

private:
    struct Timer {
        Ref<Behaviour> owner;
        std::string name;
        double due;
        double period;
        bool cancelled = false;
        bool spent = false;  // a one-shot taken by this frame's pass; cancelling it still counts
    };
    struct RunningRoutine {
        Behaviour* owner;
        std::string name;
        Routine::Handle handle;
        int id;
        int parentId = 0;  // the routine waiting for this one, if any
        bool stopped = false;
        bool executing = false;
    };
    struct DelayedDestroy {
        Ref<Object> target;
        double at;
    };

    void Wake(Behaviour& b);
    /// OnActiveChanged only when the state really changes (a re-parent or a walk may repeat it).
    void NotifyActive(Component& c, bool active);
    void RemoveBehaviour(Behaviour& b);
    void DestroyObjectTree(GameObject& object);
    void DestroyComponent(Component& component);
    void EraseObject(GameObject& object);
    void ResumeRoutine(RunningRoutine& r);
    void CollectFinishedRoutines();
    void CallHook(Behaviour& b, const char* hook, void (Behaviour::*fn)());

    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> order_;
    std::vector<Behaviour*> behaviours_;  // creation order; null where one was removed
    size_t nullBehaviours_ = 0;
    std::vector<Behaviour*> pendingStart_;
    std::vector<GameObject*> buildBatch_;
    int buildDepth_ = 0;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroy_;
    std::vector<Timer> timers_;
    std::vector<std::unique_ptr<RunningRoutine>> routines_;
    RunningRoutine* currentRoutine_ = nullptr;
    int nextRoutineId_ = 0;
    long long serial_ = 0;
    bool tearingDown_ = false;
};

}  // namespace engine
