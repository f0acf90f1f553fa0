// Error reporting through its hook, the fatal path and failed checks.
#include "run/run.h"

#include <cstdlib>

#include "run/check.h"

// Source errors go with their argument list to the installed hook and the run continues; fatal
// instead throws the exit status up the stack.
RunState run;

int error(const char *fmt, ...) {
  if (!run.report) return 0;
  va_list ap;
  va_start(ap, fmt);
  run.report(fmt, ap);
  va_end(ap);
  return 0;
}

void fatal(int status) { throw FatalExit{status}; }

void fatal(int status, FILE *stream, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::vfprintf(stream, fmt, ap);
  va_end(ap);
  throw FatalExit{status};
}

void checkfailed(const char *what, const char *file, int line) {
  // abort need not flush stdio buffers, so pending output is written first.
  std::fflush(stdout);
  std::fprintf(stderr, "zebas: internal check failed: %s (%s:%d)\n", what, file, line);
  std::abort();
}

void runreset() {
  auto report = run.report;
  run = RunState{};
  run.report = report;
}
