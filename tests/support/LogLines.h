#pragma once
// Lines of a captured log, for tests that count what the game said.
#include <sstream>
#include <string>

namespace testsupport {

// How many lines of `log` hold `part`.
inline int CountLinesWith(const std::string& log, const std::string& part) {
    int n = 0;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.find(part) != std::string::npos) ++n;
    return n;
}

}  // namespace testsupport
