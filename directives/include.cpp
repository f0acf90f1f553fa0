// INCLUDE and $INCLUDE: another source file assembled in place of the
// statement, in both passes, through the same line loop as the source.
#include <string>

#include "directives/handlers.h"
#include "run/files.h"
#include "run/input.h"
#include "run/run.h"
#include "scan/scan.h"

namespace {

// At most this many INCLUDE files are open at once (the source not counted).
constexpr int MAXINCLUDES = MAXINPUTS - 1;

// An Intel MDS name such as (:F1:DEFS.INC) stands for the plain file name
// after its drive: everything up to the second colon is dropped, and the
// name ends at the closing bracket.
std::string mdsname(const std::string &name) {
  size_t colon = name.find(':', 2);
  if (colon == std::string::npos) return "";
  std::string plain = name.substr(colon + 1);
  return plain.substr(0, plain.find(')'));
}

}  // namespace

uint16_t do_include(CharSource src) {
  std::string name = readfield(src);
  if (filedepth() - 1 >= MAXINCLUDES) return static_cast<uint16_t>(error("INCLUDE nested too deeply"));
  if (name.size() >= 2 && name[0] == '(' && name[1] == ':') {
    error("Convert Intel MDS Filename %s to DOS format", name.c_str());
    name = mdsname(name);
  }
  // A relative name is taken from the working directory, not from the
  // including file's folder.
  InFile *f = openinput(name.c_str());
  if (!f) return static_cast<uint16_t>(error("open failure on INCLUDE file %s", name.c_str()));
  // A file already being read would include itself for ever; the listing,
  // the object file or the console's file would grow with every line read.
  const char *refused = beingread(f) ? "recursive INCLUDE of file %s"
                        : isoutput(f) ? "INCLUDE of output file %s"
                                      : nullptr;
  if (refused) {
    closeinput(f);
    return static_cast<uint16_t>(error(refused, name.c_str()));
  }
  pushfile(f, name, name);
  inputs.readlines();
  popinput();
  return 0;
}
