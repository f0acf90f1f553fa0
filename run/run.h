// The run in progress, as every part of the assembler reads it: the pass,
// the statement in hand, error reporting and the one fatal path.  This
// layer sits below everything but the symbol table, so no part reaches up
// to the driver or the listing for these.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <cstdio>

// A character source returns the next character of the current text as a
// signed 8-bit value (in an int); 0 means the end of the statement.
using CharSource = int (*)();

// One buffer of code bytes per statement, for the listing: 8192 covers the
// largest table a single DB or DS can usefully list.
constexpr int LINEBYTES = 8192;

struct RunState {
  int pass = 0;  // 1 or 2: the one place that says which pass runs
  // -e: the extra checks for silent mistakes (values cut to a byte, cut
  // lines, instructions typed as labels, built-in constants redefined).
  uint16_t extra_checks = 0;
  // The statement in hand: the location counter at its start, and the code
  // bytes it produced, which its listing row shows.
  uint16_t linestart = 0;
  uint8_t LineBytes[LINEBYTES] = {};
  // Error reporting writes to the listing and the console, which sit above
  // every part that reports; start-up points this at it.  A reset keeps it.
  int (*report)(const char *fmt, va_list ap) = nullptr;
};
extern RunState run;

// Reports a problem of the source through the hook: one message line to the
// listing and to the console, the statement marked, the count raised.
// Returns 0, which callers return or use as the value of what failed.
[[gnu::format(printf, 1, 2)]] int error(const char *fmt, ...);

// What fatal throws; only the program's entry catches it.
struct FatalExit {
  int status;
};
// Ends the run at once with this exit status.  Every early end (help text,
// a file that cannot be opened, read or trusted, an object writer without
// memory) goes through here.
[[noreturn]] void fatal(int status);
// The same, after writing the message to the stream (no line end added:
// the messages carry their own).
[[noreturn, gnu::format(printf, 3, 4)]] void fatal(int status, FILE *stream, const char *fmt, ...);

// Start-up state of the run: no pass, no statement; the hook is kept.
void runreset();
