#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Message.h"
#include "engine/runtime/Routine.h"

namespace engine {

class Collider;
struct Collision;

/// A script attached to a game object. The engine calls the hooks below; a behaviour overrides
/// only those it uses. A class may declare `static constexpr int ExecutionOrder` (default 0):
/// pending starts run lower orders first.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    /// Switching a behaviour off stops its hooks (OnDisable at once); its routines go on.
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return live_; }

    /// Calls this behaviour's own handler `name`; false when it has none.
    bool CallHandler(std::string_view name, const MessageArg& arg = {});
    bool HasHandler(std::string_view name) const;
    /// Sends to every behaviour of this object (see engine::SendMessage).
    void SendMessage(std::string_view name, const MessageArg& arg = {}) const;

    /// Calls the handler `name` after `delay` seconds of game time.
    void Invoke(std::string_view name, float delay);
    /// Calls it after `delay`, then every `period` seconds, keeping its phase.
    void InvokeRepeating(std::string_view name, float delay, float period);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    /// Runs the routine at once up to its first wait; `name` lets StopCoroutine find it.
    void StartCoroutine(Routine routine, std::string_view name = {});
    /// Starts the routine registered with OnRoutine under `name`.
    void StartCoroutine(std::string_view name);
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();

    /// True while this run's frames are drawn or looked at (window, screenshot, draw query); else pixel work may wait.
    static bool AnythingDraws();

protected:
    Behaviour() = default;

    /// At creation: after the whole scene or template is built, before OnEnable.
    virtual void Awake() {}
    /// Each time the behaviour becomes active and enabled (after Awake the first time).
    virtual void OnEnable() {}
    /// Once, before the first FixedUpdate or Update, after every Awake of the same load.
    virtual void Start() {}
    /// Every frame, after the physics steps.
    virtual void Update() { unusedHooks_ |= kNoUpdate; }
    /// Every frame, after Update, the timed routines and the animations.
    virtual void LateUpdate() { unusedHooks_ |= kNoLateUpdate; }
    /// Every physics step, just before the world steps.
    virtual void FixedUpdate() { unusedHooks_ |= kNoFixedUpdate; }
    /// A trigger collider started touching one of this object's colliders (after the step).
    virtual void OnTriggerEnter(Collider& other) {}
    /// Each step a trigger contact goes on.
    virtual void OnTriggerStay(Collider& other) {}
    /// A trigger contact ended.
    virtual void OnTriggerExit(Collider& other) {}
    /// A solid contact began (after the step).
    virtual void OnCollisionEnter(const Collision& collision) {}
    /// Each step a solid contact goes on.
    virtual void OnCollisionStay(const Collision& collision) {}
    /// A solid contact ended.
    virtual void OnCollisionExit(const Collision& collision) {}
    /// When the behaviour stops being active and enabled, and before OnDestroy.
    virtual void OnDisable() {}
    /// Once, when the behaviour or its object is destroyed (only if it had woken).
    virtual void OnDestroy() {}
    /// The app is sent to the background (true) or comes back (false).
    virtual void OnApplicationPause(bool paused) {}
    /// The window gained (true) or lost (false) the focus.
    virtual void OnApplicationFocus(bool focused) {}
    /// The program is about to end.
    virtual void OnApplicationQuit() {}

    /// Registers a message handler, usually in the constructor.
    template <class T>
    void OnMessage(std::string name, void (T::*method)()) {
        handlers_[std::move(name)] = [this, method](const MessageArg&) { (static_cast<T*>(this)->*method)(); };
    }
    template <class T, class A>
    void OnMessage(std::string name, void (T::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        std::string key = name;
        handlers_[std::move(key)] = [this, method, name](const MessageArg& arg) {
            if (auto value = arg.template As<Arg>()) (static_cast<T*>(this)->*method)(*value);
            else DropMismatchedArgument(name);
        };
    }
    /// Registers a routine that StartCoroutine(name) can start.
    template <class T>
    void OnRoutine(std::string name, Routine (T::*method)()) {
        routines_[std::move(name)] = [this, method]() { return (static_cast<T*>(this)->*method)(); };
    }

private:
    friend class World;
    void DropMismatchedArgument(const std::string& name) const;

    std::unordered_map<std::string, std::function<void(const MessageArg&)>> handlers_;
    std::unordered_map<std::string, std::function<Routine()>> routines_;
    int executionOrder_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable has run and OnDisable has not
    // The per-frame hooks a class leaves empty: the empty default marks itself when first called,
    // so the loop calls it once and then passes the behaviour by.
    static constexpr unsigned char kNoUpdate = 1, kNoLateUpdate = 2, kNoFixedUpdate = 4;
    unsigned char unusedHooks_ = 0;
    bool inBuild_ = false;
};

}  // namespace engine
