/*
 * Forwards a method name and its arguments to the engine's Android bridge while
 * GameManager::currentActivity is set. Without it a plain call does nothing and a query answers
 * false, 0 or an empty string, so a caller cannot tell a missing activity from a real answer of
 * that value.
 */
#pragma once
#include <string>
#include <string_view>

#include "core/GameManager.h"
#include "engine/android/Bridge.h"

// Calls to the Android side go through here so that none reaches it without an activity.
namespace android_call {

template <engine::android::BridgeArg... A>
void Call(std::string_view method, const A&... args) {
    if (GameManager::currentActivity) engine::android::Bridge::Call(method, args...);
}
template <engine::android::BridgeArg... A>
bool CallBool(std::string_view method, const A&... args) {
    return GameManager::currentActivity && engine::android::Bridge::CallBool(method, args...);
}
template <engine::android::BridgeArg... A>
int CallInt(std::string_view method, const A&... args) {
    return GameManager::currentActivity ? engine::android::Bridge::CallInt(method, args...) : 0;
}
template <engine::android::BridgeArg... A>
std::string CallString(std::string_view method, const A&... args) {
    return GameManager::currentActivity ? engine::android::Bridge::CallString(method, args...) : std::string{};
}

}  // namespace android_call
