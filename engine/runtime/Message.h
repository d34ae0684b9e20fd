#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/object/Object.h"

namespace engine {

class GameObject;

/// The optional argument of a message, an invocation, an animation event or a host callback.
class MessageArg {
public:
    using Value = std::variant<std::monostate, int, float, std::string, bool, Ref<GameObject>>;
    MessageArg() = default;
    MessageArg(int v) : value_(v) {}
    MessageArg(float v) : value_(v) {}
    MessageArg(double v) : value_(static_cast<float>(v)) {}
    MessageArg(bool v) : value_(v) {}
    MessageArg(std::string v) : value_(std::move(v)) {}
    MessageArg(std::string_view v) : value_(std::string(v)) {}
    MessageArg(const char* v) : value_(std::string(v)) {}
    MessageArg(Ref<GameObject> v) : value_(v) {}
    MessageArg(GameObject* v) : value_(Ref<GameObject>(v)) {}

    bool empty() const { return std::holds_alternative<std::monostate>(value_); }
    const Value& value() const { return value_; }

    /// The argument as the handler's parameter type; nullopt when it cannot be one
    /// (a missing argument gives the type's zero value).
    template <class A>
    std::optional<A> As() const;

private:
    Value value_;
};

/// Calls the handler `name` on every behaviour of `target`. A missing handler or an inactive or
/// destroyed target drops the message silently.
void SendMessage(GameObject* target, std::string_view name, const MessageArg& arg = {});

}  // namespace engine
