// Driver: program entry, flags, file names, and the two passes over the
// source lines.
#pragma once
#include <cstdint>
#include <string>

#include "driver/files.h"
#include "symbols/symtab.h"

extern const char *const versiontext;

struct DriverState {
  int pass = 0;         // 1 or 2: the one place that says which pass runs
  uint16_t lineno = 0;  // line number in the file being read
  std::string srcname;  // that file's name as opened
  std::string lstname;
  std::string objname;
  // -c: the listing goes to the console.  The stream is taken when the
  // files are opened, so messages raised while the flags are read (the
  // load offset) reach the console whatever the order of the flags.
  uint16_t listconsole = 0;
  // An output file could not be written or closed: the run ends with exit
  // status 1 whatever the error count.
  bool fileproblem = false;
  // The files being read: the source, then each INCLUDE file inside it.
  InFile *inputs[MAXINPUTS] = {};
  int ninputs = 0;
};
extern DriverState drv;

// Runs the assembler as the command line says and returns its exit status.
int zebas_main(int argc, char **argv);
// Ends the run at once with this exit status: unwinds to zebas_main, which
// returns it.  Every early end (help text, a file that cannot be opened or
// read, an object writer without memory) goes through here.
[[noreturn]] void fatal(int status);

void parseflags(const char *s);
[[noreturn]] void showhelp();
std::string makename(const std::string &base, const char *ext);
std::string exedir(const char *argv0);

// Both passes over the opened source and the closing steps.
void assemble(InFile *src);
// Reads the file from its beginning and hands every line on (text
// definitions, macro recording, statement assembly).  The scanner's text
// position and character sources are saved on entry and put back on return,
// so an INCLUDE or an expansion around it continues where it was.
void readlines(InFile *f);

// Returns every subsystem to its start-up state, closing what is open.
void resetall();
