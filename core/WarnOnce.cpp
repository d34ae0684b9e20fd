/*
 * Logs a line only if it is new to a shared set, which ForgetWarnings empties.
 */
#include "core/WarnOnce.h"

#include <set>

#include "engine/runtime/Debug.h"

namespace {
std::set<std::string>& Said() {
    static std::set<std::string> said;
    return said;
}
}  // namespace

void WarnOnce(const std::string& line) {
    if (Said().insert(line).second) engine::Debug::LogWarning(line);
}

void ForgetWarnings() { Said().clear(); }
