// Object output dispatch: every code byte of pass 2, and the final flush,
// go to the writer of the selected format.
#include "object/object.h"
#include "object/objtext.h"
#include "symbols/symtab.h"

ObjState obj;

void hexreset();
void binreset();
void srecreset();

namespace {
using Writer = void (*)(FILE *, uint16_t, uint8_t, int);
constexpr Writer writers[] = {hexbyte, binbyte, srecbyte};
constexpr const char *extensions[] = {".hex", ".bin", ".mot"};
}  // namespace

void objbyte(FILE *objfile, uint16_t address, uint8_t byte, int flush) {
  if (obj.object_on) writers[obj.object_format % 3](objfile, address, byte, flush);
}

const char *objext() { return extensions[obj.object_format % 3]; }

void debugsyms(FILE *objfile) {
  for (const Symbol *s : syms.symtab) {
    if (!s || s->type != LABEL) continue;
    objprintf(objfile, "0 %-12.12s %05xH\n", s->name, s->value);
  }
  objprintf(objfile, " $\n");
  std::fflush(objfile);
}

void objreset() {
  if (obj.objfile) std::fclose(obj.objfile);
  obj = ObjState{};
  hexreset();
  binreset();
  srecreset();
}
