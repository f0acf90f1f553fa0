// Driver: program entry, flags, file names, and the two passes over the
// source lines.  The top of the program: it sets the hooks through which
// the lower layers reach the higher ones.
#pragma once
#include <cstdint>
#include <string>

#include "run/files.h"

extern const char *const versiontext;

struct DriverState {
  std::string lstname;
  std::string objname;
  // -c: the listing goes to the console.  The stream is taken when the
  // files are opened, so messages raised while the flags are read (the
  // load offset) reach the console whatever the order of the flags.
  uint16_t listconsole = 0;
  // An output file could not be written or closed: the run ends with exit
  // status 1 whatever the error count.
  bool fileproblem = false;
  // -M: a make dependency file is written after both passes.
  uint16_t makedeps = 0;
};
extern DriverState drv;

// Runs the assembler as the command line says and returns its exit status.
int zebas_main(int argc, char **argv);

void parseflags(const char *s);
[[noreturn]] void showhelp();
std::string makename(const std::string &base, const char *ext);
std::string exedir(const char *argv0);

// Both passes over the opened source, known by that name, and the closing
// steps.
void assemble(InFile *src, const std::string &srcname);
// Reads the file of the top input frame from its beginning and hands every
// line on (text definitions, macro recording, statement assembly).
void readlines();

// Returns every subsystem to its start-up state, closing what is open, and
// points the hooks of the lower layers at the higher ones.
void resetall();
