#pragma once
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/android/Host.h"

namespace engine::android {

/// What a bridge call accepts: an int or anything that reads as text (no bool, char or long in disguise).
template <typename T>
concept BridgeArg = std::same_as<std::remove_cvref_t<T>, int> || std::convertible_to<const T&, std::string_view>;

/// Calls to the Android side by method name, and the queue of its callbacks.
class Bridge {
public:
    /// Installs the host; nullptr (the desktop default) skips every call.
    static void SetHost(std::unique_ptr<Host> host);
    /// True when a host is installed.
    static bool HasHost();
    /// What the installed host serves; without one (a debug build) every service, its calls skipped.
    static Services HostServices();

    /// Calls a method without a result; skipped without a host.
    template <BridgeArg... A>
    static void Call(std::string_view method, const A&... args) { CallArgs(method, {ToArg(args)...}); }
    /// Calls a bool query; false without a host.
    template <BridgeArg... A>
    static bool CallBool(std::string_view method, const A&... args) { return CallBoolArgs(method, {ToArg(args)...}); }
    /// Calls an int query; 0 without a host.
    template <BridgeArg... A>
    static int CallInt(std::string_view method, const A&... args) { return CallIntArgs(method, {ToArg(args)...}); }
    /// Calls a float query; 0 without a host.
    template <BridgeArg... A>
    static float CallFloat(std::string_view method, const A&... args) {
        return CallFloatArgs(method, {ToArg(args)...});
    }
    /// Calls a string query; empty without a host.
    template <BridgeArg... A>
    static std::string CallString(std::string_view method, const A&... args) {
        return CallStringArgs(method, {ToArg(args)...});
    }

    /// The same calls with a prepared argument list.
    static void CallArgs(std::string_view method, const std::vector<Arg>& args);
    static bool CallBoolArgs(std::string_view method, const std::vector<Arg>& args);
    static int CallIntArgs(std::string_view method, const std::vector<Arg>& args);
    static float CallFloatArgs(std::string_view method, const std::vector<Arg>& args);
    static std::string CallStringArgs(std::string_view method, const std::vector<Arg>& args);

    /// Lets the host take in what arrived; the frame calls it before taking the callbacks.
    static void Poll();
    /// Queues a callback from the Android side; safe from any thread.
    static void QueueCallback(std::string object, std::string method, std::string argument);
    /// Returns the queued callbacks in arrival order and empties the queue.
    static std::vector<Callback> TakeCallbacks();

    /// Removes the host and drops queued callbacks (tests).
    static void Reset();

private:
    static Arg ToArg(int value) { return Arg{value}; }
    template <typename T>
        requires(!std::same_as<std::remove_cvref_t<T>, int>)
    static Arg ToArg(const T& text) {
        if constexpr (std::is_pointer_v<T>) {
            if (text == nullptr) return Arg{std::string()};  // a null C string reads as empty text
        }
        return Arg{std::string(std::string_view(text))};
    }
};

}  // namespace engine::android
