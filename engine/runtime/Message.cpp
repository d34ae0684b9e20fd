/*
 * Converts loosely typed message arguments to the type a handler wants and delivers messages to a
 * target's behaviours. Each As specialisation treats an empty argument as the zero value, tries
 * the stored types it accepts, and gives nullopt for the rest, so a bad conversion can be told
 * from a real zero.
 */
#include "engine/runtime/Message.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"

namespace engine {

namespace {
// The whole string must be a number: "12" parses, while "", " 12" and "12a" give nullopt, as does
// "3.5" when an int is wanted.
template <class N>
std::optional<N> ParseNumber(const std::string& s) {
    N v{};
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    if (ec != std::errc() || p != end) return std::nullopt;
    return v;
}
}  // namespace

template <>
std::optional<int> MessageArg::As<int>() const {
    if (empty()) return 0;
    if (auto* i = std::get_if<int>(&value_)) return *i;
    if (auto* f = std::get_if<float>(&value_)) {
        // NaN and infinity have no int value; finite floats are cut toward zero, so 2.9 gives 2
        // and -2.9 gives -2.
        if (!std::isfinite(*f)) return std::nullopt;
        return static_cast<int>(*f);
    }
    if (auto* b = std::get_if<bool>(&value_)) return *b ? 1 : 0;
    if (auto* s = std::get_if<std::string>(&value_)) return ParseNumber<int>(*s);
    return std::nullopt;
}

template <>
std::optional<float> MessageArg::As<float>() const {
    if (empty()) return 0.0f;
    if (auto* f = std::get_if<float>(&value_)) return *f;
    if (auto* i = std::get_if<int>(&value_)) return static_cast<float>(*i);
    if (auto* s = std::get_if<std::string>(&value_)) return ParseNumber<float>(*s);
    return std::nullopt;
}

template <>
std::optional<double> MessageArg::As<double>() const {
    // Goes through float, so it accepts the same stored types and has no more than float
    // precision.
    if (auto f = As<float>()) return static_cast<double>(*f);
    return std::nullopt;
}

template <>
std::optional<bool> MessageArg::As<bool>() const {
    if (empty()) return false;
    if (auto* b = std::get_if<bool>(&value_)) return *b;
    if (auto* i = std::get_if<int>(&value_)) return *i != 0;
    if (auto* s = std::get_if<std::string>(&value_)) {
        if (*s == "true" || *s == "1") return true;
        if (*s == "false" || *s == "0") return false;
    }
    return std::nullopt;
}

template <>
std::optional<std::string> MessageArg::As<std::string>() const {
    if (empty()) return std::string();
    if (auto* s = std::get_if<std::string>(&value_)) return *s;
    if (auto* i = std::get_if<int>(&value_)) return std::to_string(*i);
    // std::to_string writes six decimals, so 0.5f becomes "0.500000".
    if (auto* f = std::get_if<float>(&value_)) return std::to_string(*f);
    if (auto* b = std::get_if<bool>(&value_)) return std::string(*b ? "true" : "false");
    return std::nullopt;
}

template <>
std::optional<Ref<GameObject>> MessageArg::As<Ref<GameObject>>() const {
    if (empty()) return Ref<GameObject>();
    if (auto* r = std::get_if<Ref<GameObject>>(&value_)) return *r;
    return std::nullopt;
}

void SendMessage(GameObject* target, std::string_view name, const MessageArg& arg) {
    if (!target || target->destroyRequested() || !target->activeInHierarchy()) return;
    // Receivers are gathered before any handler runs, because a handler may add or remove
    // components and upset a walk over the live list. The Refs turn empty for behaviours destroyed
    // meanwhile, and those are skipped.
    std::vector<Ref<Behaviour>> receivers;
    for (const auto& c : target->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->HasHandler(name)) receivers.emplace_back(b);
    for (auto& r : receivers)
        if (Behaviour* b = r.get()) b->CallHandler(name, arg);
}

}  // namespace engine
