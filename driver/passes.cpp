// The two passes over the source and the line loop shared with included
// files.
#include <cstdio>
#include <cstring>

#include "directives/directives.h"
#include "driver/driver.h"
#include "instr/instr.h"
#include "instr/location.h"
#include "listing/listing.h"
#include "macros/macros.h"
#include "object/object.h"
#include "scan/scan.h"

void readlines(InFile *f) {
  ScanFrame outer = savescan();
  // File lines are always read by the line source, also when the file is an
  // INCLUDE met inside a macro expansion.
  scan.cursource = scan.savedsource = linesource;
  rewindinput(f);
  char line[LINEMAX + 1];
  char copy[LINEMAX + 1];
  ReadResult r;
  while ((r = readsrcline(f, line)) == READ_LINE) {
    std::memcpy(copy, line, sizeof line);
    setline(line);
    dropch();
    ++drv.lineno;
    if (textdefs.substactive) {
      substdefines(line);
      setline(line);
      dropch();
    }
    // The listing shows the line as read; a macro body records (and lists)
    // it as rewritten.
    if (mac.macrodef) macroline(linesource, drv.lineno, line);
    else assembleline(linesource, drv.lineno, copy);
  }
  if (r == READ_ERROR) {
    std::printf("read error on input file %s\n", drv.srcname.c_str());
    fatal(1);
  }
  restorescan(outer);
}

void assemble(InFile *src) {
  drv.inputs[0] = src;
  drv.ninputs = 1;
  addsym("_PASS", CONST, 0, dirhandler(noop));
  std::fprintf(lst.listfile, "%s\n", versiontext);
  for (int pass = 1; pass <= 2; ++pass) {
    drv.pass = pass;
    passline(pass);
    if (Symbol *s = findsym("_PASS")) s->value = static_cast<uint16_t>(pass);
    if (obj.debug_symbols && pass == 2) debugsyms(obj.objfile);
    ev.report_undefined = pass == 2;
    segreset();
    drv.lineno = 0;
    mac.macrodepth = 0;
    cond.ifdepth = 0;
    readlines(src);
    if (mac.macrodepth != 0) error("Warning : Open MACRO-ENDM Definition");
    if (cond.ifdepth != 0) error("Warning : Open IF-ENDIF Definition");
  }
  closeinput(src);
  drv.ninputs = 0;
  if (!objbyte(obj.objfile, 0, 0, 1)) fatal(1);
  if (!closeoutput(obj.objfile)) {
    std::fputs("File error closing .HEX file\n", stderr);
    drv.fileproblem = true;
  }
  obj.objfile = nullptr;
  if (!endreport()) drv.fileproblem = true;
}
