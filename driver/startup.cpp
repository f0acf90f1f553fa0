// Program entry: flags from the command line and the environment, banner
// and help, the symbols that exist before the first line, and the three
// files.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "directives/directives.h"
#include "driver/driver.h"
#include "instr/instr.h"
#include "listing/listing.h"
#include "macros/macros.h"
#include "object/object.h"
#include "run/input.h"
#include "run/location.h"
#include "run/run.h"
#include "scan/scan.h"

const char *const versiontext = "V1.54";

DriverState drv;

namespace {

const char *const HelpText[] = {
    "Usage : zebas <filename> [-<flags>]",
    "",
    "<flags>",
    "-? : Print Help",
    "-c : Redirect Listing to Console",
    "-f : Don't use Formfeed in .LST file for Page Throws",
    "-n : Sort symbols by Name rather than Value",
    "-s : Display Symbols on the console at the end of the Assembly",
    "-l : Turn Off Listing file generation (.LST)",
    "-v : Verbose errors Off",
    "-o : Turn Off Object file generation, intel format (.HEX/.BIN)",
    "-i : Ouput Intel Hex Output files (default)",
    "-b :       Binary Output files",
    "-m :       Motorola S-Record",
    "-I : INTEL Assembler compatibility Mode (ie. accept $-prefix on directives)",
    "-d : Debug mode, put symbols into intel format .HEX file",
    "-p : Print entire symbol table",
    "-w : Following number set number of Data Bytes to display between Assembley",
    "     address and line number in list output, -w6 is default, -w2 is minumum",
    "     for zebas, Output is padded to nearest 8th byte",
    "-W : As above but no padding is done, ie. Tabs may not expand to correct place",
    "     Do not set to less than largest opcode.",
    "",
    "-0xxxx : Subtract hex number from all load addresses Output File.",
    "         For Example, if your code starts at 0F000H and your Eprom Programmer",
    "         Only has a limited amount of Ram at the low end, you would Assemble",
    "         with -0F000H. For an Intel Hex File, the offset is subtracted from",
    "         all the Load Addresses.",
    "         For Binary Format the Output File Size is reduced, as the data in ",
    "         the 0000H to 0EFFFH address range, in the example, need not be saved.",
    "",
};

// The help pauses after every screenful of this many lines.
constexpr int HELPPAGE = 23;

bool isflagsep(char c) { return c == ' ' || c == '-' || c == '/'; }

void toggle(uint16_t &setting) { setting = setting ? 0 : 1; }

// Like atoi, but a long run of digits saturates instead of overflowing.
long decimal(const char *s) {
  while (*s == ' ' || (*s >= '\t' && *s <= '\r')) ++s;
  bool negative = *s == '-';
  if (*s == '-' || *s == '+') ++s;
  long value = 0;
  for (; *s >= '0' && *s <= '9'; ++s) value = value < 100000000 ? value * 10 + (*s - '0') : value;
  return negative ? -value : value;
}

// A row must hold at least one code byte, so counts below 1 are ignored;
// the setting itself is 16 bits wide.
void setrowbytes(const char *digits) {
  long n = decimal(digits);
  if (n >= 1 && static_cast<uint16_t>(n) >= 1) lst.bytes_per_row = static_cast<uint16_t>(n);
}

// The load offset is read by the expression evaluator from the flag's
// own text, from its '0' up to the next separator.
void setloadoffset(const std::string &text) {
  setline(text.c_str());
  dropch();
  obj.loadoffset = evaluate(linesource);
  setline("");  // the flag's text does not outlive this call
}

bool isdirsep(char c) { return c == '/' || c == '\\' || c == ':'; }

// Appends a file name as make reads it in a rule.
void makeword(std::string &text, const std::string &name) {
  for (char c : name) {
    if (c == ' ') text += "\\ ";
    else if (c == '$') text += "$$";
    else text += c;
  }
}

// -M: the rule that makes the object (and the listing, unless it went to
// the console) depend on the source and every file INCLUDE read, then an
// empty rule for each included file, so that make goes on when one of them
// is removed.  One rule a line, no continuation lines.
void writedeps(const std::string &base, const std::string &srcname) {
  std::string name = makename(base, ".d");
  std::string text;
  makeword(text, drv.objname);
  if (!drv.listconsole) {
    text += ' ';
    makeword(text, drv.lstname);
  }
  text += ": ";
  makeword(text, srcname);
  for (const std::string &inc : dirs.included) {
    text += ' ';
    makeword(text, inc);
  }
  text += '\n';
  for (const std::string &inc : dirs.included) {
    makeword(text, inc);
    text += ":\n";
  }
  if (!replacefile(name.c_str(), text)) fatal(1, stdout, "open failure on dependency file %s\n", name.c_str());
}

}  // namespace

void parseflags(const char *s) {
  size_t n = std::strlen(s);
  size_t i = 0;
  for (;;) {
    if (i >= n) return;
    while (i < n && isflagsep(s[i])) ++i;
    if (i >= n) return;
    char flag = s[i];
    switch (flag) {
      case '?': case 'h': case 'H': showhelp();
      case 'c': drv.listconsole = 1; break;
      case 'f': toggle(lst.use_formfeed); break;
      case 'n': toggle(rep.sort_by_name); break;
      case 's': toggle(rep.symbols_to_console); break;
      case 'l': toggle(lst.listing_on); break;
      case 'v': lst.echo_errors = 0; break;
      case 'o': toggle(obj.object_on); break;
      case 'i': obj.object_format = OBJ_HEX; break;
      case 'b': obj.object_format = OBJ_BIN; break;
      case 'm': obj.object_format = OBJ_SREC; break;
      case 'I': dirs.intelmode = 1; break;
      case 'd': toggle(obj.debug_symbols); break;
      case 'p': toggle(rep.dump_all); break;
      case 'w': setrowbytes(s + i + 1); break;
      case 'W': setrowbytes(s + i + 1); lst.pad_to_tab = 0; break;
      case '0': break;
      case 'a': err.terse_errors = 1; break;
      // Additions of this assembler: they set, never toggle, so a flag in
      // both the ZEBAS variable and the command line stays on.
      case 'e': run.extra_checks = 1; break;
      case 'M': drv.makedeps = 1; break;
      default: std::fprintf(stderr, "Unknown flag '%c'\n", flag); break;
    }
    if (flag == 'w' || flag == 'W' || flag == '0') {
      size_t begin = i;
      while (i < n && !isflagsep(s[i])) ++i;
      if (flag == '0') setloadoffset(std::string(s + begin, i - begin));
    }
    if (i < n) ++i;
  }
}

void showhelp() {
  int printed = 0;
  // Only a person at a terminal can press a key: piped into a pager or
  // read by a script, the text runs through.
  bool pause = isatty(STDIN_FILENO);
  for (const char *line : HelpText) {
    std::printf("%s\n", line);
    if (++printed % HELPPAGE == 0 && pause) {
      std::fflush(stdout);
      std::getchar();
    }
  }
  fatal(0);
}

std::string makename(const std::string &base, const char *ext) {
  // Only a '.' in the file's own name starts its extension; dots in the
  // directories before it (./prog, ../src/prog) are part of the path.
  size_t namestart = 0;
  for (size_t i = 0; i < base.size(); ++i)
    if (isdirsep(base[i])) namestart = i + 1;
  size_t dot = base.find('.', namestart);
  return base.substr(0, dot) + ext;
}

std::string exedir(const char *argv0) {
  std::string path;
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) path.assign(buf, static_cast<size_t>(n));
  else if (argv0) path = argv0;
  size_t cut = 0;
  for (size_t i = 0; i < path.size(); ++i)
    if (isdirsep(path[i])) cut = i + 1;
  return path.substr(0, cut);
}

namespace {

// The calls that go up the layers, through hooks the lower ones offer.
void sethooks() {
  run.report = reporterror;
  syms.report = error;
  inputs.savescan = savescan;
  inputs.restorescan = restorescan;
  inputs.readlines = readlines;
  ins.hooks.skipthisline = skipthisline;
  ins.hooks.rundirective = rundirective;
  ins.hooks.moveslabel = moveslabel;
  ins.hooks.expandmacro = expandmacro;
  ins.hooks.namesdirective = namesdirective;
}

}  // namespace

void resetall() {
  filesreset();
  inputreset();
  runreset();
  clearsyms();
  scanreset();
  definesreset();
  num = NumState{};
  evalreset();
  instrreset();
  locreset();
  dirreset();
  macreset();
  listreset();
  objreset();
  drv = DriverState{};
  sethooks();
}

namespace {

// The start-up sequence: flags, banner or help, the symbols that exist
// before the first line, the three files, then both passes.
int startup(int argc, char **argv) {
  std::string base;
  bool havebase = false;
  std::vector<const char *> ignored;  // file names after the first
  for (int i = 1; i < argc; ++i) {
    // The two long words act when they are met, as -h does; they are words
    // of the command line only, never of the ZEBAS variable.
    if (!std::strcmp(argv[i], "--version")) {
      std::printf("- ZEBAS (8048/41) Macro Assembler %s\n", versiontext);
      fatal(0);
    }
    if (!std::strcmp(argv[i], "--help")) showhelp();
    if (argv[i][0] == '-') {
      parseflags(argv[i]);
    } else if (!havebase) {
      base = argv[i];
      havebase = true;
    } else {
      ignored.push_back(argv[i]);
    }
  }
  if (const char *env = std::getenv("ZEBAS")) parseflags(env);
  // With -e a second file name is a mistake worth a word (zebas flash -o
  // flash.bin assembles flash.a80 only), reported and counted as "Unknown
  // flag" is reported.
  if (run.extra_checks)
    for (const char *name : ignored) {
      std::fprintf(stderr, "File name %s ignored\n", name);
      ++err.error_count;
    }
  if (!err.terse_errors) std::printf("- ZEBAS (8048/41) Macro Assembler %s\n", versiontext);
  if (argc <= 1) showhelp();

  clearsyms();
  addsym("_ZEBAS", CONST, 1, dirhandler(noop));
  loaddefs((exedir(argc > 0 ? argv[0] : nullptr) + "zebas.defs").c_str());
  regoperators();
  regdirectives();
  regconstants();
  addsym("ZEBAS", CONST, 1, dirhandler(noop));
  // -I switched the mode on before any symbol existed; its names go in now.
  if (dirs.intelmode) enterintel();

  // The source must be a regular file, and is checked before the listing
  // and the object file are created, so a bad source leaves them alone.
  std::string srcname = makename(base, ".a80");
  InFile *src = openinput(srcname.c_str());
  if (!src) fatal(1, stdout, "open failure on input file %s\n", srcname.c_str());
  drv.lstname = makename(base, ".lst");
  drv.objname = makename(base, objext());
  // An output that is a link to the source or to zebas.defs would truncate
  // it before it is read: both are checked before either is opened.
  if (!drv.listconsole && isinput(drv.lstname.c_str()))
    fatal(1, stdout, "output file %s is an input file\n", drv.lstname.c_str());
  if (isinput(drv.objname.c_str())) fatal(1, stdout, "output file %s is an input file\n", drv.objname.c_str());
  if (drv.listconsole) {
    lst.listfile = stdout;
  } else {
    lst.listfile = openoutput(drv.lstname.c_str(), "w");
    if (!lst.listfile) fatal(1, stdout, "open failure on list output file %s\n", drv.lstname.c_str());
  }
  obj.objfile = openoutput(drv.objname.c_str(), "wb");
  if (!obj.objfile) fatal(1, stdout, "open failure on hex output file %s\n", drv.objname.c_str());
  assemble(src, srcname);
  if (drv.fileproblem) return 1;
  // Only a run that went through both passes tells what the object was
  // made from.
  if (drv.makedeps) writedeps(base, srcname);
  return err.error_count ? 4 : 0;
}

}  // namespace

int zebas_main(int argc, char **argv) {
  resetall();
  int status;
  try {
    status = startup(argc, argv);
  } catch (const FatalExit &e) {
    status = e.status;
  }
  std::fflush(stdout);
  return status;
}
