// Built-in constants: the ASCII control-character names and truth values.
#include <cstring>

#include "scan/scan.h"

namespace {
// The control names take their codes 0 to 31 from their position.
constexpr const char *controlnames[32] = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

struct NamedValue {
  const char *name;
  uint16_t value;
};
constexpr NamedValue others[] = {
    {"SP", 32},   {"DEL", 127},  {"TRUE", 1},  {"true", 1},  {"ON", 1},
    {"on", 1},    {"FALSE", 0},  {"false", 0}, {"OFF", 0},   {"off", 0},
};

// The records regconstants filled, so that a later entry of the same name
// (a label after UNDEF CR, a DUPSYM copy) is not taken for a built-in one.
// Every start-up sets them anew.
struct BuiltinRange {
  int first = 0;
  int end = 0;
} builtins;

bool builtinname(const char *name) {
  for (const char *n : controlnames)
    if (std::strcmp(n, name) == 0) return true;
  for (const auto &c : others)
    if (std::strcmp(c.name, name) == 0) return true;
  return false;
}
}  // namespace

void regconstants() {
  builtins.first = syms.nrecords;
  for (uint16_t i = 0; i < 32; ++i) addsym(controlnames[i], CONST, i, dirhandler(noop));
  for (const auto &c : others) addsym(c.name, CONST, c.value, dirhandler(noop));
  builtins.end = syms.nrecords;
}

bool builtinconstant(const Symbol *s) {
  if (!s || s < syms.records + builtins.first || s >= syms.records + builtins.end) return false;
  // A table cleared since then reuses the records for other names.
  return s->type == CONST && builtinname(s->name);
}
