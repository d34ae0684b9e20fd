#pragma once

// TORVANE_ASSERT(condition) checks an invariant the program keeps itself: a handle or index it made,
// the order of a lifecycle, a state change that cannot happen, a table's size. A broken one is a
// caller's mistake, so the check logs the expression, file and line and aborts. It is active where
// TORVANE_ASSERTS is 1 (the Debug, sanitizer and fuzz builds); the release build does not evaluate
// the condition. Never for outside input (files, peers, the command line): that logs and carries on.

namespace engine::detail {
/// Writes "[assert] <expression> failed at <file>:<line>" and aborts.
[[noreturn]] void AssertFailed(const char* expression, const char* file, int line);
}  // namespace engine::detail

// Both forms stay defined, so a test can hold each to its promise in any build.
#define TORVANE_ASSERT_ACTIVE(condition)                 \
    (static_cast<bool>(condition) ? static_cast<void>(0) \
                                  : ::engine::detail::AssertFailed(#condition, __FILE__, __LINE__))
// Unevaluated, but still compiled: a check cannot rot in the builds that skip it.
#define TORVANE_ASSERT_INACTIVE(condition) static_cast<void>(sizeof(static_cast<bool>(condition)))

#if TORVANE_ASSERTS
#define TORVANE_ASSERT(condition) TORVANE_ASSERT_ACTIVE(condition)
#else
#define TORVANE_ASSERT(condition) TORVANE_ASSERT_INACTIVE(condition)
#endif
