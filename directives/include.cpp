// INCLUDE and $INCLUDE: another source file assembled in place of the
// statement, in both passes, through the same line loop as the source.
#include <cstdlib>
#include <string>

#include "directives/directives.h"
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

// The folder part of a file's name as it was named ("lib/" of
// "lib/defs.inc"), empty for a name in the working folder.
std::string folderof(const std::string &name) {
  size_t slash = name.rfind('/');
  return slash == std::string::npos ? "" : name.substr(0, slash + 1);
}

std::string joined(const std::string &folder, const std::string &name) {
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Where a name is looked for: in the working folder as today, then (a
// relative name that does not exist there) beside the file that holds the
// INCLUDE, then in each folder of ZEBAS_INCLUDE, separated by ':'.  The
// first path that exists is taken, as named by that folder, so a relative
// folder gives a relative name; a name found nowhere stays as written.
std::string findinclude(const std::string &name, const std::string &beside) {
  if (name.empty() || name[0] == '/' || inputexists(name.c_str())) return name;
  if (!beside.empty() && inputexists(joined(beside, name).c_str())) return joined(beside, name);
  if (const char *path = std::getenv("ZEBAS_INCLUDE")) {
    for (std::string list = path; !list.empty();) {
      size_t colon = list.find(':');
      std::string folder = list.substr(0, colon);
      list = colon == std::string::npos ? "" : list.substr(colon + 1);
      if (!folder.empty() && inputexists(joined(folder, name).c_str())) return joined(folder, name);
    }
  }
  return name;
}

void noteincluded(const std::string &path) {
  for (const std::string &seen : dirs.included)
    if (seen == path) return;
  dirs.included.push_back(path);
}

}  // namespace

uint16_t do_include(CharSource src) {
  std::string name = readfield(src);
  if (filedepth() - 1 >= MAXINCLUDES) return static_cast<uint16_t>(error("INCLUDE nested too deeply"));
  if (name.size() >= 2 && name[0] == '(' && name[1] == ':') {
    error("Convert Intel MDS Filename %s to DOS format", name.c_str());
    name = mdsname(name);
  }
  // The folder of the file that holds the statement (in an expansion, the
  // file of the call).
  std::string beside = folderof(topinput().srcname);
  std::string path = findinclude(name, beside);
  InFile *f = openinput(path.c_str());
  if (!f) return static_cast<uint16_t>(error("open failure on INCLUDE file %s", path.c_str()));
  // A file already being read would include itself for ever; the listing,
  // the object file or the console's file would grow with every line read.
  bool recursive = beingread(f);
  bool output = !recursive && isoutput(f);
  if (recursive || output) {
    closeinput(f);
    if (recursive) return static_cast<uint16_t>(error("recursive INCLUDE of file %s", path.c_str()));
    return static_cast<uint16_t>(error("INCLUDE of output file %s", path.c_str()));
  }
  // Pass 2 must find, by the same name from the same folder, the file pass
  // 1 read.
  pushfile(f, path, beside + "\n" + name);
  noteincluded(path);
  inputs.readlines();
  popinput();
  return 0;
}
