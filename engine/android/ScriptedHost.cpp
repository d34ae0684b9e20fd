/*
 * Stands in for the Android side by logging calls and serving prepared answers. Commands are only
 * logged; the four typed queries share one template that logs, looks up the method and runs its
 * answerer. Fixed values are wrapped as answerers too, so the lookup has a single kind of entry to
 * handle.
 */
#include "engine/android/ScriptedHost.h"

#include "engine/android/Bridge.h"
#include "engine/runtime/Debug.h"

namespace engine::android {

void ScriptedHost::Call(std::string_view method, const std::vector<Arg>& args) {
    calls_.push_back({std::string(method), args});
}

template <typename T>
T ScriptedHost::Query(std::string_view method, const std::vector<Arg>& args, const char* typeName) {
    // Logged before the lookup, so a query without an answer still shows up in calls().
    calls_.push_back({std::string(method), args});
    const auto found = answers_.find(method);
    if (found == answers_.end()) return T{};
    const Value value = found->second(args);
    // The match is by exact type, with no conversion: an int 1 set for a float query logs the
    // warning and yields 0.
    if (const T* answer = std::get_if<T>(&value)) return *answer;
    // A test that sets the wrong type would otherwise pass on the default by luck.
    Debug::LogWarning("[android] answer for '" + std::string(method) + "' is not " + typeName);
    return T{};
}

bool ScriptedHost::CallBool(std::string_view method, const std::vector<Arg>& args) {
    return Query<bool>(method, args, "a bool");
}
int ScriptedHost::CallInt(std::string_view method, const std::vector<Arg>& args) {
    return Query<int>(method, args, "an int");
}
float ScriptedHost::CallFloat(std::string_view method, const std::vector<Arg>& args) {
    return Query<float>(method, args, "a float");
}
std::string ScriptedHost::CallString(std::string_view method, const std::vector<Arg>& args) {
    return Query<std::string>(method, args, "a string");
}

// Returns copies, so the result outlives a later Clear().
std::vector<ScriptedHost::RecordedCall> ScriptedHost::CallsTo(std::string_view method) const {
    std::vector<RecordedCall> matching;
    for (const RecordedCall& call : calls_)
        if (call.method == method) matching.push_back(call);
    return matching;
}

void ScriptedHost::Set(std::string_view method, Value value) {
    answers_.insert_or_assign(std::string(method), [value = std::move(value)](const std::vector<Arg>&) { return value; });
}

void ScriptedHost::AnswerWith(std::string_view method, Answerer answerer) {
    // An empty function removes the answer instead of being stored, because Query invokes what it
    // finds without checking it.
    if (answerer) answers_.insert_or_assign(std::string(method), std::move(answerer));
    else answers_.erase(std::string(method));
}

void ScriptedHost::SendCallback(std::string object, std::string method, std::string argument) {
    Bridge::QueueCallback(std::move(object), std::move(method), std::move(argument));
}

}  // namespace engine::android
