#include "engine/json/Json.h"

#include <limits>

namespace engine {

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    // The parser itself keeps its own stack; only what walks the value afterwards recurses, so a
    // value too deep is dropped while parsing (the callback keeps nothing below the limit).
    bool tooDeep = false;
    const Json::parser_callback_t bound = [&tooDeep](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= kMaxJsonDepth)
            tooDeep = true;
        return !tooDeep;
    };
    // Parse without exceptions: a discarded value marks malformed text.
    Json value = Json::parse(text.begin(), text.end(), bound, /*allow_exceptions=*/false);
    if (value.is_discarded() || tooDeep) {
        if (error) {
            if (tooDeep) {
                *error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            } else {
                // Parse again only to learn why; the failure path is rare. The reason may quote a
                // token of any length.
                try {
                    [[maybe_unused]] Json again = Json::parse(text.begin(), text.end(), bound);
                    *error = "malformed JSON";
                } catch (const Json::exception& e) {
                    *error = Excerpt(e.what(), 200);
                }
            }
        }
        return std::nullopt;
    }
    return value;
}

std::string Excerpt(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    std::size_t cut = maxBytes;
    // Back off to the start of a character so the cut leaves valid UTF-8 valid.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string Dump(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace {
// The result points into obj, so it holds only while obj lives and is not changed.
const Json* Find(const Json& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(std::string(key));
    return it == obj.end() ? nullptr : &*it;
}

// The member, or null (which no reader accepts) when it is missing.
const Json& Member(const Json& obj, std::string_view key) {
    // A default Json is null. Being static, it outlives the call, so the returned reference does
    // not dangle.
    static const Json missing;
    const Json* v = Find(obj, key);
    return v ? *v : missing;
}
}  // namespace

namespace json_detail {

// Accepts a number by its value, however it was stored: parsed text gives 3 as unsigned, -3 as
// signed and 3.0 as a float, and all three pass.
std::optional<long long> AsLongLong(const Json& v) {
    // is_number_integer() is also true for unsigned values. They are kept out here because a plain
    // get would wrap 2^63 to a negative number.
    if (v.is_number_integer() && !v.is_number_unsigned()) return v.get<long long>();
    if (v.is_number_unsigned()) {
        auto u = v.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return std::nullopt;
        return static_cast<long long>(u);
    }
    // Casting a double outside the range to an integer is undefined, so those are refused first.
    // -2^63 itself fits, hence the strict < on that side.
    if (v.is_number_float()) {
        double d = v.get<double>();
        // 2^63 is exact as a double; anything at or past it does not fit.
        if (!std::isfinite(d) || d != std::trunc(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            return std::nullopt;
        return static_cast<long long>(d);
    }
    return std::nullopt;
}

std::optional<double> AsDouble(const Json& v) {
    if (!v.is_number()) return std::nullopt;
    // Whole numbers past 2^53 may round here: 9007199254740993 reads as 9007199254740992.
    double d = v.get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

Json ToJson(const glm::vec3& v) {
    Json out = Json::object();
    out["x"] = v.x;
    out["y"] = v.y;
    out["z"] = v.z;
    return out;
}

Json ToJson(const glm::quat& q) {
    Json out = Json::object();
    out["x"] = q.x;
    out["y"] = q.y;
    out["z"] = q.z;
    out["w"] = q.w;
    return out;
}

bool FromJson(const Json& j, int& out) {
    auto v = AsLongLong(j);
    // Only the int range is left to check: 3.5 has already failed, and 2147483648 fails here.
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(*v);
    return true;
}

bool FromJson(const Json& j, long long& out) {
    auto v = AsLongLong(j);
    if (!v) return false;
    out = *v;
    return true;
}

bool FromJson(const Json& j, float& out) {
    auto v = AsDouble(j);
    // A double past the float range would turn into infinity.
    if (!v || std::abs(*v) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(*v);
    return true;
}

bool FromJson(const Json& j, double& out) {
    auto v = AsDouble(j);
    if (!v) return false;
    out = *v;
    return true;
}

bool FromJson(const Json& j, bool& out) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}

bool FromJson(const Json& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

bool FromJson(const Json& j, glm::vec3& out) {
    // Filled on the side, so a bad z cannot leave out half written.
    glm::vec3 v;
    if (!j.is_object() || !FromJson(Member(j, "x"), v.x) || !FromJson(Member(j, "y"), v.y) ||
        !FromJson(Member(j, "z"), v.z))
        return false;
    out = v;
    return true;
}

bool FromJson(const Json& j, glm::quat& out) {
    // The same all-or-nothing rule. The length is not checked, so a quaternion that is not of unit
    // length is passed on as it is.
    glm::quat q;
    if (!j.is_object() || !FromJson(Member(j, "x"), q.x) || !FromJson(Member(j, "y"), q.y) ||
        !FromJson(Member(j, "z"), q.z) || !FromJson(Member(j, "w"), q.w))
        return false;
    out = q;
    return true;
}

}  // namespace json_detail

namespace {
template <class T>
std::optional<T> ReadAs(const Json& obj, std::string_view key) {
    const Json* v = Find(obj, key);
    T out{};
    // T picks the FromJson overload.
    if (!v || !json_detail::FromJson(*v, out)) return std::nullopt;
    return out;
}
}  // namespace

std::optional<int> ReadInt(const Json& obj, std::string_view key) { return ReadAs<int>(obj, key); }
std::optional<float> ReadFloat(const Json& obj, std::string_view key) { return ReadAs<float>(obj, key); }
std::optional<double> ReadDouble(const Json& obj, std::string_view key) { return ReadAs<double>(obj, key); }
std::optional<bool> ReadBool(const Json& obj, std::string_view key) { return ReadAs<bool>(obj, key); }
std::optional<std::string> ReadString(const Json& obj, std::string_view key) {
    return ReadAs<std::string>(obj, key);
}

std::optional<Json> ReadObject(const Json& obj, std::string_view key) {
    const Json* v = Find(obj, key);
    if (!v || !v->is_object()) return std::nullopt;
    // A deep copy: changing it does not change obj.
    return *v;
}

}  // namespace engine
