// Invariant checks: live in the debug, sanitizer and fuzz builds (the build
// defines ZEBAS_CHECKS), compiled out of the others, whose program is the
// one users run.  A broken invariant ends the program at once with a note
// on standard error, so the fuzzer finds it as a crash instead of a
// silently wrong object.
#pragma once

[[noreturn]] void checkfailed(const char *what, const char *file, int line);

#if ZEBAS_CHECKS
#define zassert(cond) ((cond) ? static_cast<void>(0) : checkfailed(#cond, __FILE__, __LINE__))
#else
// Never evaluated, but still compiled, so a check cannot rot and what only
// a check uses counts as used.
#define zassert(cond) static_cast<void>(false && (cond))
#endif
