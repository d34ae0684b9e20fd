#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// Outside text made safe to print in a message: in single quotes, control bytes, bytes that are
/// not UTF-8 and backslashes written as escapes (\x1b, \\), cut after `maxBytes` bytes with "...".
std::string Quote(std::string_view text, std::size_t maxBytes = 120);

}  // namespace engine
