// The one hexadecimal formatter of the program's output: listing rows,
// reports and object records all write lower-case digits through it.
#pragma once

// Writes v in lower-case hexadecimal, zero-padded to at least `digits`
// digits and never cut (as "%0*x" does), at most 8; returns the end.
inline char *puthexdigits(char *out, unsigned v, int digits) {
  static const char hex[] = "0123456789abcdef";
  while (digits < 8 && (v >> (4 * digits)) != 0) ++digits;
  for (int d = digits; d-- > 0;) *out++ = hex[(v >> (4 * d)) & 15];
  return out;
}
