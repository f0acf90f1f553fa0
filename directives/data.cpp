// DB, DW, DS and FILLBYTE.  Both passes advance the location counter alike;
// only pass 2 produces bytes.
#include <cstring>

#include "directives/handlers.h"
#include "instr/instr.h"
#include "object/object.h"
#include "run/location.h"
#include "run/run.h"
#include "scan/scan.h"

namespace {
bool comma(CharSource src) { return std::strcmp(readword(src), ",") == 0; }
}  // namespace

uint16_t do_db(CharSource src) {
  uint16_t total = 0;
  do {
    uint16_t count = 0;
    int c = getch(src);
    if (c == '"') {
      for (;;) {
        c = getch(src);
        if (c == '"' || c == 0) break;
        if (c == '\\') {
          c = getch(src);
          if (c == 0) break;  // nothing left to escape
          c = escapechar(c);
        }
        if (run.pass == 2) emitbyte(static_cast<uint16_t>(loc() + count), static_cast<uint8_t>(c & 0x7F));
        ++count;
      }
    } else {
      ungetch();
      uint16_t v = evaluate(src);
      // -e: the byte keeps only the low eight bits, unseen unless the value
      // is a byte or a negative one (FF00 to FFFF).  Judged in pass 2 only,
      // when every label has its final value.
      if (run.extra_checks && run.pass == 2 && v > 0x00FF && v < 0xFF00)
        error("Value %04x does not fit in a byte", v);
      if (run.pass == 2) emitbyte(loc(), static_cast<uint8_t>(v & 0xFF));
      count = 1;
    }
    loc() = static_cast<uint16_t>(loc() + count);
    total = static_cast<uint16_t>(total + count);
  } while (comma(src));
  return total;
}

uint16_t do_dw(CharSource src) {
  uint16_t total = 0;
  do {
    uint16_t v = evaluate(src);
    if (run.pass == 2) {
      emitbyte(loc(), static_cast<uint8_t>(v & 0xFF));
      emitbyte(static_cast<uint16_t>(loc() + 1), static_cast<uint8_t>(v >> 8));
    }
    loc() = static_cast<uint16_t>(loc() + 2);
    total = static_cast<uint16_t>(total + 2);
  } while (comma(src));
  return total;
}

uint16_t do_ds(CharSource src) {
  uint16_t n = evaluate(src);
  bool filled = comma(src);
  uint8_t fill = filled ? static_cast<uint8_t>(evaluate(src) & 0xFF) : 0;
  if (run.pass == 2 && filled) {
    for (uint16_t i = 0; i < n; ++i) {
      emitbyte(loc(), fill);
      loc() = static_cast<uint16_t>(loc() + 1);
    }
    return n;
  }
  loc() = static_cast<uint16_t>(loc() + n);
  return 0;
}

uint16_t do_fillbyte(CharSource src) {
  obj.fillbyte = static_cast<uint8_t>(evaluate(src) & 0xFF);
  return 0;
}
