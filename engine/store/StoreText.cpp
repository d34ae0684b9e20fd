#include "engine/store/StoreText.h"

#include <cmath>
#include <limits>

#include "engine/json/Json.h"

namespace engine {

namespace {

using Plain = nlohmann::json;  // the reader builds no value: only the event types are used

// Quoted text of a key or a string value: JSON escapes (no raw newline reaches the log), cut short.
constexpr std::size_t kQuoteBytes = 60;
std::string Quote(std::string_view text) { return Dump(Json(Excerpt(text, kQuoteBytes))); }

// Events of the parser, depth by depth: 1 is inside the top object, deeper is inside one entry's
// value (an object or array, dropped whole).
class Reader final : public nlohmann::json_sax<Plain> {
public:
    explicit Reader(StoreText& out) : out_(out) {}

    bool null() override { return Scalar("null"); }
    bool boolean(bool v) override { return Scalar(v ? "true" : "false"); }
    bool number_integer(number_integer_t v) override {
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return Scalar(std::to_string(v));
        return Int(static_cast<int>(v));
    }
    bool number_unsigned(number_unsigned_t v) override {
        if (v > static_cast<number_unsigned_t>(std::numeric_limits<int>::max())) return Scalar(std::to_string(v));
        return Int(static_cast<int>(v));
    }
    bool number_float(number_float_t v, const string_t& raw) override {
        // 3.0 is a whole number and reads as 3, as the typed readers take it.
        if (std::isfinite(v) && v == std::trunc(v) && v >= std::numeric_limits<int>::min() &&
            v <= std::numeric_limits<int>::max())
            return Int(static_cast<int>(v));
        return Scalar(Excerpt(raw, kQuoteBytes));
    }
    bool string(string_t& v) override { return Scalar(Quote(v)); }
    bool binary(binary_t&) override { return Fail("does not hold a JSON object"); }
    bool start_object(std::size_t) override { return Open("an object"); }
    bool start_array(std::size_t) override {
        if (depth_ == 0) return Fail("does not hold a JSON object");
        return Open("an array");
    }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& k) override {
        if (depth_ == 1) key_ = std::move(k);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        // The reason quotes the last token, which may be a string of any length.
        return Fail("is not valid JSON (" + Excerpt(e.what(), 200) + ")");
    }

private:
    bool Fail(std::string why) {
        out_.error = std::move(why);
        return false;
    }
    bool Int(int v) {
        if (depth_ == 0) return Fail("does not hold a JSON object");
        if (depth_ == 1) out_.values[key_] = v;  // a repeated key: the last one counts
        return true;
    }
    bool Scalar(const std::string& shown) {
        if (depth_ == 0) return Fail("does not hold a JSON object");
        if (depth_ == 1) Drop(shown);
        return true;
    }
    bool Open(const char* shown) {
        if (++depth_ > kMaxJsonDepth) return Fail("nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        if (depth_ == 2) Drop(shown);
        return true;
    }
    bool Close() {
        --depth_;
        return true;
    }
    void Drop(const std::string& shown) {
        out_.values.erase(key_);
        if (out_.dropped.size() < StoreText::kQuotedDrops) {
            std::string quoted = Quote(key_);
            // 'key' reads better in a log line than "key".
            quoted.front() = quoted.back() = '\'';
            out_.dropped.push_back(quoted + ": " + shown);
        }
        ++out_.droppedCount;
    }

    StoreText& out_;
    int depth_ = 0;
    std::string key_;
};

}  // namespace

StoreText StoreText::Parse(std::string_view text) {
    StoreText out;
    Reader reader(out);
    const bool ok = Plain::sax_parse(text, &reader);
    if (!ok && out.error.empty()) out.error = "is not valid JSON";
    if (!out.error.empty()) {
        out.values.clear();
        out.dropped.clear();
        out.droppedCount = 0;
    }
    return out;
}

std::string StoreText::Format(const std::map<std::string, int>& values) {
    if (values.empty()) return "{}\n";
    std::string out = "{\n";
    bool first = true;
    for (const auto& [key, value] : values) {
        if (!first) out += ",\n";
        first = false;
        out += "  " + Dump(Json(key)) + ": " + std::to_string(value);
    }
    out += "\n}\n";
    return out;
}

}  // namespace engine
