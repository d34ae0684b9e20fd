/*
 * Turns each co_await in a routine into a wait record on its promise: a kind, an end time and the
 * frame it began. A child routine is handed to World instead, and the parent records its id.
 */
#include "engine/runtime/Routine.h"

#include <limits>
#include <string>

#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the exception in flight to learn its type; once logged, the routine simply
        // ends.
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("[routine] a routine threw: ") + e.what());
    } catch (...) {
        Debug::LogError("[routine] a routine threw");
    }
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = WaitKind::Scaled;
    until = Time::preciseTime() + w.seconds;
    fromFrame = Time::frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealtime w) {
    wait = WaitKind::Realtime;
    until = Time::realtimeSinceStartup() + w.seconds;
    fromFrame = Time::frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::Scaled;
    // This end time has always passed, so fromFrame alone holds the routine back.
    until = -std::numeric_limits<double>::infinity();
    fromFrame = Time::frameCount();
    return {};
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine child) {
    return ChildAwaiter(child.release(), this);
}

bool Routine::promise_type::ChildAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    if (!child) return false;
    // Emptying child passes ownership on, so the awaiter's destructor does not destroy the frame
    // as well.
    int id = World::Get().AdoptChild(std::exchange(child, {}));
    if (id == 0) return false;  // it ran to its end at once: go straight on
    parent->wait = WaitKind::Child;
    parent->childId = id;
    return true;
}

}  // namespace engine
