/*
 * Backs a script's messages, timers and coroutines. The behaviour itself holds just its flags and
 * two name tables, handlers and routines, which OnMessage and OnRoutine fill; scheduling,
 * cancelling and queries go to the World with the behaviour as owner. Names are resolved by exact
 * match, so a handler or routine must be registered before it is called or started by name.
 */
#include "engine/object/Behaviour.h"

#include <exception>
#include <typeinfo>

#include "engine/render/RenderSystem.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"

namespace engine {

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The call passes only the object's active state, so the new flag has to be stored before it.
    World::Get().RefreshBehaviour(*this, gameObject().activeInHierarchy());
}

bool Behaviour::HasHandler(std::string_view name) const { return handlers_.find(std::string(name)) != handlers_.end(); }

// True means a handler was found, even if it threw or dropped its argument.
bool Behaviour::CallHandler(std::string_view name, const MessageArg& arg) {
    auto it = handlers_.find(std::string(name));
    if (it == handlers_.end()) return false;
    auto handler = it->second;  // the handler may replace its own table entry
    // A standard exception ends here as a log entry, so one failing handler does not stop its
    // caller.
    try {
        handler(arg);
    } catch (const std::exception& e) {
        Debug::LogError("[message] " + std::string(name) + " on '" + gameObject().name() + "' threw: " + e.what());
    }
    return true;
}

void Behaviour::DropMismatchedArgument(const std::string& name) const {
    Debug::LogWarning("[message] " + name + " on '" + gameObject().name() + "': argument of the wrong type, dropped");
}

bool Behaviour::AnythingDraws() { return RenderSystem::PreparesFrames(); }

void Behaviour::SendMessage(std::string_view name, const MessageArg& arg) const {
    engine::SendMessage(&gameObject(), name, arg);
}

void Behaviour::Invoke(std::string_view name, float delay) {
    // Due times are absolute: at time 10 a delay of 0.5 gives 10.5. The negative period marks a
    // single call, which is why InvokeRepeating turns away periods of 0 or less.
    World::Get().AddTimer(*this, std::string(name), Time::preciseTime() + delay, -1.0);
}

void Behaviour::InvokeRepeating(std::string_view name, float delay, float period) {
    if (period <= 0.0f) {
        Debug::LogWarning("[invoke] " + std::string(name) + ": a repeat needs a period above 0; called once");
        Invoke(name, delay);
        return;
    }
    World::Get().AddTimer(*this, std::string(name), Time::preciseTime() + delay, period);
}

void Behaviour::CancelInvoke(std::string_view name) { World::Get().CancelTimers(*this, name, false); }
// The true flag selects all of this behaviour's timers, so the empty name is not used as a filter.
void Behaviour::CancelInvoke() { World::Get().CancelTimers(*this, {}, true); }
bool Behaviour::IsInvoking(std::string_view name) const { return World::Get().HasTimer(*this, name, false); }
bool Behaviour::IsInvoking() const { return World::Get().HasTimer(*this, {}, true); }

void Behaviour::StartCoroutine(Routine routine, std::string_view name) {
    if (!routine.valid()) return;
    World::Get().StartRoutine(*this, std::move(routine), std::string(name));
}

void Behaviour::StartCoroutine(std::string_view name) {
    auto it = routines_.find(std::string(name));
    if (it == routines_.end()) {
        Debug::LogWarning("[routine] '" + gameObject().name() + "' has no routine " + std::string(name));
        return;
    }
    // Tested before the factory runs, so no routine object is made for an inactive object. Only
    // the object's state counts: a disabled behaviour on an active object gets past this check.
    if (!gameObject().activeInHierarchy()) {
        Debug::LogWarning("[routine] " + std::string(name) + " not started: '" + gameObject().name() + "' is inactive");
        return;
    }
    World::Get().StartRoutine(*this, it->second(), std::string(name));
}

void Behaviour::StopCoroutine(std::string_view name) { World::Get().StopRoutines(*this, name, false); }
void Behaviour::StopAllCoroutines() { World::Get().StopRoutines(*this, {}, true); }

}  // namespace engine
