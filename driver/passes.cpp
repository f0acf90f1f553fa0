// The two passes over the source and the line loop shared with included
// files.
#include <cstdio>
#include <cstring>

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

void readlines() {
  // The frame stays in place while INCLUDE files are pushed above it.
  InputFrame &frame = topinput();
  InFile *f = frame.file;
  // File lines are always read by the line source, also when the file is an
  // INCLUDE met inside a macro expansion.
  scan.cursource = scan.savedsource = linesource;
  rewindinput(f);
  // Pass 2 must read what pass 1 read, or labels keep values of other text.
  if (inputchanged(frame.asked.c_str(), frame.srcname.c_str(), f))
    fatal(1, stdout, "input file %s changed during assembly\n", frame.srcname.c_str());
  char line[LINEMAX + 1];
  char copy[LINEMAX + 1];
  ReadResult r;
  while ((r = readsrcline(f, line)) == READ_LINE) {
    std::memcpy(copy, line, sizeof line);
    setline(line);
    dropch();
    ++frame.lineno;
    // -e: the tail of a cut line is read as a line of its own, so say so
    // here, before anything (a false IF, a macro body) can pass it over.
    if (run.extra_checks && linecut(f)) error("Line cut at 199 characters");
    if (textdefs.substactive) {
      substdefines(line);
      setline(line);
      dropch();
    }
    // The listing shows the line as read; a macro body records (and lists)
    // it as rewritten.
    if (mac.macrodef) macroline(linesource, frame.lineno, line);
    else assembleline(linesource, frame.lineno, copy);
  }
  if (r == READ_ERROR) fatal(1, stdout, "read error on input file %s\n", frame.srcname.c_str());
}

void assemble(InFile *src, const std::string &srcname) {
  // The source is the bottom frame through both passes and the reports,
  // whose page header names it.
  pushfile(src, srcname, srcname);
  addsym("_PASS", CONST, 0, dirhandler(noop));
  std::fprintf(lst.listfile, "%s\n", versiontext);
  for (int pass = 1; pass <= 2; ++pass) {
    run.pass = pass;
    passline(pass);
    if (Symbol *s = findsym("_PASS")) s->value = static_cast<uint16_t>(pass);
    if (obj.debug_symbols && pass == 2) debugsyms(obj.objfile);
    ev.report_undefined = pass == 2;
    segreset();
    topinput().lineno = 0;
    mac.macrodepth = 0;
    cond.ifdepth = 0;
    readlines();
    if (mac.macrodepth != 0) error("Warning : Open MACRO-ENDM Definition");
    if (cond.ifdepth != 0) error("Warning : Open IF-ENDIF Definition");
  }
  objbyte(obj.objfile, 0, 0, 1);
  if (!closeoutput(obj.objfile)) {
    std::fputs("File error closing .HEX file\n", stderr);
    drv.fileproblem = true;
  }
  obj.objfile = nullptr;
  // With -c the reports close the console: nothing more is written.
  bool console = lst.listfile == stdout;
  if (!endreport()) drv.fileproblem = true;
  if (!console && rep.dump_all) {
    dumpmacros();
    dumpsyms();
  }
  popinput();
}
