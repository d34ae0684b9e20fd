/*
 * Forwards named calls to one installed host and carries its callbacks back through a queue. Both
 * live in a single shared state, but the mutex guards the queue alone, so a callback may be queued
 * from another thread while the host pointer has no lock of its own. Without a host, queries
 * answer false, zero or empty text.
 */
#include "engine/android/Bridge.h"

#include <mutex>

namespace engine::android {

Host::~Host() = default;
// A query the host does not override gives the same result as having no host, so a caller cannot
// tell the two apart.
bool Host::CallBool(std::string_view, const std::vector<Arg>&) { return false; }
int Host::CallInt(std::string_view, const std::vector<Arg>&) { return 0; }
float Host::CallFloat(std::string_view, const std::vector<Arg>&) { return 0.0f; }
std::string Host::CallString(std::string_view, const std::vector<Arg>&) { return {}; }

namespace {

struct State {
    std::unique_ptr<Host> host;
    // A host may take its callbacks on its own thread (a network stand-in); the main loop takes them.
    std::mutex queueMutex;
    std::vector<Callback> queue;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

// Destroys the host installed before; callbacks already queued stay for the next TakeCallbacks.
void Bridge::SetHost(std::unique_ptr<Host> host) { S().host = std::move(host); }
bool Bridge::HasHost() { return S().host != nullptr; }

Services Bridge::HostServices() {
    const Host* host = S().host.get();
    return host ? host->services() : Services{};
}

void Bridge::CallArgs(std::string_view method, const std::vector<Arg>& args) {
    if (Host* host = S().host.get()) host->Call(method, args);
}
bool Bridge::CallBoolArgs(std::string_view method, const std::vector<Arg>& args) {
    Host* host = S().host.get();
    return host ? host->CallBool(method, args) : false;
}
int Bridge::CallIntArgs(std::string_view method, const std::vector<Arg>& args) {
    Host* host = S().host.get();
    return host ? host->CallInt(method, args) : 0;
}
float Bridge::CallFloatArgs(std::string_view method, const std::vector<Arg>& args) {
    Host* host = S().host.get();
    return host ? host->CallFloat(method, args) : 0.0f;
}
std::string Bridge::CallStringArgs(std::string_view method, const std::vector<Arg>& args) {
    Host* host = S().host.get();
    return host ? host->CallString(method, args) : std::string{};
}

void Bridge::Poll() {
    if (Host* host = S().host.get()) host->Poll();
}

void Bridge::QueueCallback(std::string object, std::string method, std::string argument) {
    State& s = S();
    const std::lock_guard lock(s.queueMutex);
    s.queue.push_back({std::move(object), std::move(method), std::move(argument)});
}

std::vector<Callback> Bridge::TakeCallbacks() {
    State& s = S();
    const std::lock_guard lock(s.queueMutex);
    std::vector<Callback> taken;
    // The swap empties the queue in one step under the lock. With A and B queued the caller gets
    // both, and a C queued while it works through them waits for the next take.
    taken.swap(s.queue);
    return taken;
}

void Bridge::Reset() {
    State& s = S();
    // The host goes before the lock is taken: a callback queued by its destructor can still get
    // the mutex, and the clear below then drops it.
    s.host.reset();
    const std::lock_guard lock(s.queueMutex);
    s.queue.clear();
}

}  // namespace engine::android
