// Numeric constants with base suffixes or in the default base, and the
// backslash escapes of character constants and strings.
#include <cstring>

#include "run/run.h"
#include "scan/scan.h"

NumState num;

namespace {
// A number word is copied before its suffix is cut off; 49 characters hold
// a 16-bit value in binary with room to spare.
constexpr size_t NUMMAX = 49;
}  // namespace

uint16_t readnumber(const char *word) {
  size_t len = std::strlen(word);
  if (len > NUMMAX) {
    error("number has too many digits");
    return 0xFFFF;
  }
  if (len == 0) {
    error("number expected");
    return 0xFFFF;
  }
  char copy[NUMMAX + 1];
  std::memcpy(copy, word, len + 1);
  uint16_t base;
  switch (copy[len - 1]) {
    case 'B': case 'b': base = 2; break;
    case 'O': case 'o': base = 8; break;
    case 'D': case 'd': case 'T': case 't': base = 10; break;
    case 'H': case 'h': base = 16; break;
    default: base = 0; break;
  }
  if (base) {
    copy[--len] = 0;
  } else {
    base = num.radix;
    if (!isdigitc(copy[len - 1])) error("character '%c' found while reading number base", copy[len - 1]);
  }
  uint16_t value = 0;
  size_t i = 0;
  for (; i < len; ++i) {
    int c = copy[i];
    unsigned digit;
    if (isdigitc(c)) digit = static_cast<unsigned>(c - '0');
    else if (isletter(c)) digit = static_cast<unsigned>((c & ~0x20) - 'A' + 10);
    else break;
    if (digit >= base) break;
    value = static_cast<uint16_t>(static_cast<unsigned>(value) * base + digit);
  }
  if (i < len) {
    error("character '%c' found while reading number", copy[i]);
    return 0xFFFF;
  }
  return value;
}

int escapechar(int c) {
  int lower = (c >= 'A' && c <= 'Z') ? c + 32 : c;
  switch (lower) {
    case '0': return 0;
    case '\\': return 92;
    case 'f': return 12;
    case 'n': return 10;
    case 'r': return 13;
    case 's': return 32;
    case 't': return 9;
    default: return c;
  }
}
