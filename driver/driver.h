// Driver: program entry, flags, file names, and the two passes over the
// source lines.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "symbols/symtab.h"

extern const char *const versiontext;

// One read of a source line takes at most this many characters, its line
// feed among them; the buffer holds them and the terminator.
constexpr int LINEMAX = 199;

struct DriverState {
  int pass = 0;
  uint16_t lineno = 0;
  std::string srcname;
  std::string lstname;
  std::string objname;
  uint16_t intel_compat = 0;
  // -c: the listing goes to the console.  The stream is taken when the
  // files are opened, so messages raised while the flags are read (the
  // load offset) reach the console whatever the order of the flags.
  uint16_t listconsole = 0;
};
extern DriverState drv;

int zebas_main(int argc, char **argv);
void parseflags(const char *s);
[[noreturn]] void showhelp();
std::string makename(const std::string &base, const char *ext);
std::string exedir(const char *argv0);

// Reads one line by the source rules into buf (LINEMAX + 1 bytes);
// false at the end of the stream.
bool readsrcline(FILE *f, char *buf, bool *ended);
void assemble(FILE *src);
void readlines(FILE *f, int pass);

// Returns every subsystem to its start-up state (for in-process tests).
void resetall();
