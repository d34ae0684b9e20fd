#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/android/Host.h"

namespace engine::android {

/// A host for tests: records every call, answers queries from a table, sends callbacks.
class ScriptedHost : public Host {
public:
    /// One call as the game made it.
    struct RecordedCall {
        std::string method;
        std::vector<Arg> args;
    };
    /// An answer to a query; it must be of the type the query asks for.
    using Value = std::variant<bool, int, float, std::string>;
    /// Computes an answer from the call's arguments.
    using Answerer = std::function<Value(const std::vector<Arg>&)>;

    /// Every service a phone has, unless a test takes some away.
    Services offered;
    Services services() const override { return offered; }

    void Call(std::string_view method, const std::vector<Arg>& args) override;
    bool CallBool(std::string_view method, const std::vector<Arg>& args) override;
    int CallInt(std::string_view method, const std::vector<Arg>& args) override;
    float CallFloat(std::string_view method, const std::vector<Arg>& args) override;
    std::string CallString(std::string_view method, const std::vector<Arg>& args) override;

    /// Every call and query so far, in order.
    const std::vector<RecordedCall>& calls() const { return calls_; }
    /// The calls of one method, in order.
    std::vector<RecordedCall> CallsTo(std::string_view method) const;
    /// Forgets the recorded calls; answers stay.
    void Clear() { calls_.clear(); }

    /// Answers every later query of the method with this value.
    void Answer(std::string_view method, bool value) { Set(method, Value{value}); }
    void Answer(std::string_view method, int value) { Set(method, Value{value}); }
    void Answer(std::string_view method, float value) { Set(method, Value{value}); }
    void Answer(std::string_view method, std::string value) { Set(method, Value{std::move(value)}); }
    void Answer(std::string_view method, const char* value) { Set(method, Value{std::string(value)}); }
    /// Answers the method with what the function computes from the arguments.
    void AnswerWith(std::string_view method, Answerer answerer);

    /// Queues a callback through the Bridge, as the Android side would.
    void SendCallback(std::string object, std::string method, std::string argument);

private:
    void Set(std::string_view method, Value value);
    // The answer for the method, or an empty value when none is set.
    template <typename T>
    T Query(std::string_view method, const std::vector<Arg>& args, const char* typeName);

    std::vector<RecordedCall> calls_;
    std::map<std::string, Answerer, std::less<>> answers_;
};

}  // namespace engine::android
