#pragma once
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace engine {

/// A JSON value whose objects keep their keys in insertion order.
using Json = nlohmann::ordered_json;

/// Arrays and objects nested deeper than this are refused on reading: far beyond any file or message
/// the game writes, and shallow enough that every recursive walk of a value (dump, compare) is safe.
inline constexpr int kMaxJsonDepth = 64;

/// Parses `text`; nullopt (and a reason in `error`, if given) when it is not valid JSON or nests
/// deeper than `kMaxJsonDepth`.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);

/// At most the first `maxBytes` of `text` (cut between UTF-8 characters), marked with the whole
/// length when cut: for log lines that quote outside text.
std::string Excerpt(std::string_view text, std::size_t maxBytes);

/// Compact text; invalid UTF-8 in strings is replaced rather than thrown on, non-finite numbers become null.
std::string Dump(const Json& value);

// Typed readers: nullopt when `obj` is not an object, the key is missing or the value has the wrong type.

/// A whole number within int32; 3.0 is accepted, 3.5, "3" and true are not.
std::optional<int> ReadInt(const Json& obj, std::string_view key);
/// A finite number that fits a float.
std::optional<float> ReadFloat(const Json& obj, std::string_view key);
/// A finite number.
std::optional<double> ReadDouble(const Json& obj, std::string_view key);
std::optional<bool> ReadBool(const Json& obj, std::string_view key);
std::optional<std::string> ReadString(const Json& obj, std::string_view key);
/// A copy of a nested object.
std::optional<Json> ReadObject(const Json& obj, std::string_view key);

/// One public field of a record: its JSON key and its member pointer.
template <class R, class T>
struct JsonFieldRef {
    std::string_view name;
    T R::*member;
};

/// Names a field for a record's `Fields()` list.
template <class R, class T>
constexpr JsonFieldRef<R, T> JsonField(std::string_view name, T R::*member) {
    return {name, member};
}

/// A plain struct that lists its fields, in declaration order, in `static constexpr auto Fields()`.
template <class R>
concept JsonRecord = requires { R::Fields(); };

namespace json_detail {

// Value conversions, one pair per field type. Readers return false on a wrong type and leave `out` as is.
std::optional<long long> AsLongLong(const Json& v);
std::optional<double> AsDouble(const Json& v);

inline Json ToJson(int v) { return v; }
inline Json ToJson(long long v) { return v; }
inline Json ToJson(float v) { return static_cast<double>(v); }
inline Json ToJson(double v) { return v; }
inline Json ToJson(bool v) { return v; }
inline Json ToJson(const std::string& v) { return v; }
Json ToJson(const glm::vec3& v);
Json ToJson(const glm::quat& v);

bool FromJson(const Json& j, int& out);
bool FromJson(const Json& j, long long& out);
bool FromJson(const Json& j, float& out);
bool FromJson(const Json& j, double& out);
bool FromJson(const Json& j, bool& out);
bool FromJson(const Json& j, std::string& out);
bool FromJson(const Json& j, glm::vec3& out);
bool FromJson(const Json& j, glm::quat& out);

template <JsonRecord R>
Json ToJson(const R& record);
template <JsonRecord R>
bool FromJson(const Json& j, R& out);

}  // namespace json_detail

/// The record as an object, its keys in field order.
template <JsonRecord R>
Json WriteRecord(const R& record) {
    Json out = Json::object();
    std::apply([&](const auto&... field) { ((out[std::string(field.name)] = json_detail::ToJson(record.*field.member)), ...); },
               R::Fields());
    return out;
}

/// Fills `record` from an object holding every field with the right type (extra keys are ignored);
/// on any failure returns false and leaves `record` unchanged.
template <JsonRecord R>
bool ReadRecord(const Json& obj, R& record) {
    if (!obj.is_object()) return false;
    R next = record;
    const bool ok = std::apply(
        [&](const auto&... field) {
            return (... && [&] {
                auto it = obj.find(std::string(field.name));
                return it != obj.end() && json_detail::FromJson(*it, next.*field.member);
            }());
        },
        R::Fields());
    if (ok) record = std::move(next);
    return ok;
}

namespace json_detail {
template <JsonRecord R>
Json ToJson(const R& record) {
    return WriteRecord(record);
}
template <JsonRecord R>
bool FromJson(const Json& j, R& out) {
    return ReadRecord(j, out);
}
}  // namespace json_detail

}  // namespace engine
