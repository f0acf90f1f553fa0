// Built-in constants: the ASCII control-character names and truth values.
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
}  // namespace

void regconstants() {
  for (uint16_t i = 0; i < 32; ++i) addsym(controlnames[i], CONST, i, dirhandler(noop));
  for (const auto &c : others) addsym(c.name, CONST, c.value, dirhandler(noop));
}
