#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The text of a store file: one JSON object of key to int32, written with sorted keys, one a line.
struct StoreText {
    /// Quotes of dropped entries kept for the log; the rest are only counted.
    static constexpr std::size_t kQuotedDrops = 10;

    /// The integers it holds.
    std::map<std::string, int> values;
    /// Why the text is no store at all ("" when it is one): not JSON, not an object, nested too deep.
    std::string error;
    /// The first entries whose value is not an int32, as "'key': value", both quoted short.
    std::vector<std::string> dropped;
    /// How many entries were dropped in all.
    std::size_t droppedCount = 0;

    /// Reads the text in one pass without building a document, so its size, its number of keys and
    /// its nesting cost only linear time and no recursion.
    static StoreText Parse(std::string_view text);
    static std::string Format(const std::map<std::string, int>& values);
};

}  // namespace engine
