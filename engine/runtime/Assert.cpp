#include "engine/runtime/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine::detail {

void AssertFailed(const char* expression, const char* file, int line) {
    // Straight to stderr: the log's level filter must not hide the reason for the abort.
    std::fprintf(stderr, "error: [assert] %s failed at %s:%d\n", expression, file, line);
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine::detail
