// measure: wall time and peak memory of a command, for the benchmark.
//
//   measure [-k] <runs> -- <command> [<argument>...]
//
// Runs the command <runs> times, one after the other, and prints one line:
//
//   <best wall time in ms> <peak RSS in KiB> <exit status>
//
// The wall time is taken with CLOCK_MONOTONIC around fork, exec and wait4;
// the best (shortest) run is reported, since the others only add noise from
// the rest of the machine. The peak RSS is the largest ru_maxrss that wait4
// reported for any run; it covers the child from fork on, so it includes what
// the forked copy of measure held before the exec (the `cat` row of the
// benchmark shows that floor). The exit status is that of the last run, or
// 128 plus the signal number when the command was killed; measure itself
// exits with 0 when every run exited with 0 and with 1 otherwise, so a
// failing command is not timed unnoticed.
//
// The command's standard output and standard error go to /dev/null unless -k
// (keep) is given; its standard input is always /dev/null, so that nothing
// waits for the terminal. POSIX only.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void usage() {
  std::fputs("usage: measure [-k] <runs> -- <command> [<argument>...]\n", stderr);
  std::exit(2);
}

double now_ms() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Run {
  double ms;
  long maxrss_kib;
  int status;  // exit status, or 128 + signal
};

Run runonce(char **argv, bool keep) {
  Run r{0, 0, 0};
  double start = now_ms();
  pid_t pid = fork();
  if (pid < 0) {
    std::perror("measure: fork");
    std::exit(2);
  }
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    if (in >= 0) dup2(in, 0);
    if (!keep) {
      int out = open("/dev/null", O_WRONLY);
      if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
      }
    }
    execvp(argv[0], argv);
    // stderr may be /dev/null by now; the status tells the caller
    _exit(127);
  }
  int status = 0;
  rusage ru;
  std::memset(&ru, 0, sizeof ru);
  while (wait4(pid, &status, 0, &ru) < 0) {
    if (errno != EINTR) {
      std::perror("measure: wait4");
      std::exit(2);
    }
  }
  r.ms = now_ms() - start;
  r.maxrss_kib = ru.ru_maxrss;  // kilobytes on Linux and the BSDs
  if (WIFEXITED(status))
    r.status = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    r.status = 128 + WTERMSIG(status);
  else
    r.status = 255;
  return r;
}

}  // namespace

int main(int argc, char **argv) {
  bool keep = false;
  int i = 1;
  if (i < argc && !std::strcmp(argv[i], "-k")) {
    keep = true;
    ++i;
  }
  if (i + 2 >= argc) usage();
  char *end;
  long runs = std::strtol(argv[i], &end, 10);
  if (*argv[i] == '\0' || *end != '\0' || runs < 1 || runs > 100000) usage();
  if (std::strcmp(argv[i + 1], "--")) usage();
  char **cmd = argv + i + 2;

  double best = 0;
  long peak = 0;
  int last = 0;
  bool allzero = true;
  for (long n = 0; n < runs; ++n) {
    Run r = runonce(cmd, keep);
    if (n == 0 || r.ms < best) best = r.ms;
    if (r.maxrss_kib > peak) peak = r.maxrss_kib;
    last = r.status;
    if (r.status != 0) allzero = false;
  }
  std::printf("%.3f %ld %d\n", best, peak, last);
  return allzero ? 0 : 1;
}
