// The two passes over the source and the line loop shared with included
// files.
#include <cstring>

#include "directives/directives.h"
#include "driver/driver.h"
#include "instr/instr.h"
#include "listing/listing.h"
#include "macros/macros.h"
#include "object/object.h"
#include "scan/scan.h"

namespace {
constexpr int CTRLZ = 26;  // ends a text file, as DOS editors wrote it
}

bool readsrcline(FILE *f, char *buf, bool *ended) {
  if (*ended) return false;
  int n = 0;
  while (n < LINEMAX) {
    int c = std::fgetc(f);
    if (c == EOF || c == CTRLZ) {
      *ended = true;
      break;
    }
    if (c == '\r' || c == 0) continue;
    buf[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buf[n] = 0;
  return n > 0;
}

void readlines(FILE *f, int pass) {
  std::rewind(f);
  char line[LINEMAX + 1];
  char copy[LINEMAX + 1];
  bool ended = false;
  while (readsrcline(f, line, &ended)) {
    std::memcpy(copy, line, sizeof line);
    setline(line);
    dropch();
    ++drv.lineno;
    assembleline(scan.cursource, pass, drv.lineno, copy);
  }
}

void assemble(FILE *src) {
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
    readlines(src, pass);
    if (mac.macrodepth != 0) error("Warning : Open MACRO-ENDM Definition");
    if (cond.ifdepth != 0) error("Warning : Open IF-ENDIF Definition");
  }
  std::fclose(src);
  objbyte(obj.objfile, 0, 0, 1);
  if (std::fclose(obj.objfile) != 0) std::fputs("File error closing .HEX file\n", stderr);
  obj.objfile = nullptr;
  endreport();
}
