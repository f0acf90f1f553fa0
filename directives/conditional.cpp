// Conditional assembly: one pair of flags, not a stack, so IF blocks do
// not nest.  Sources written for this assembler rely on that.
#include "directives/directives.h"
#include "directives/handlers.h"
#include "run/run.h"
#include "scan/scan.h"

// The handlers below record in cond whether statements are being dropped, and skipthisline applies
// that to the first word of each statement. A dropped IF does not run its handler, so ifdepth does
// not count it and the next ENDIF closes the outer block.
CondState cond;

bool skipthisline(const char *word) {
  if (!cond.in_if || !cond.skipping) return false;
  // Matching the handler rather than the spelling accepts every name registered for it.
  Symbol *s = findsym(word);
  if (s && (s->handler == dirhandler(do_else) || s->handler == dirhandler(do_elseif) ||
            s->handler == dirhandler(do_endif)))
    return false;
  return true;
}

uint16_t do_if(CharSource src) {
  uint16_t v = evaluate(src);
  cond.in_if = 1;
  cond.skipping = v == 0;
  ++cond.ifdepth;
  return 0;
}

uint16_t do_ifdef(CharSource src) {
  const char *w = readword(src);
  cond.in_if = 1;
  cond.skipping = findsym(w) == nullptr;
  ++cond.ifdepth;
  return 0;
}

uint16_t do_ifndef(CharSource src) {
  const char *w = readword(src);
  cond.in_if = 1;
  cond.skipping = findsym(w) != nullptr;
  ++cond.ifdepth;
  return 0;
}

uint16_t do_elseif(CharSource src) {
  uint16_t v = evaluate(src);
  cond.in_if = 1;
  cond.skipping = v == 0;
  return 0;
}

uint16_t do_else(CharSource) {
  if (!cond.in_if) error("ELSE without if");
  cond.skipping = static_cast<uint16_t>(1 - cond.skipping);
  return 0;
}

uint16_t do_endif(CharSource) {
  if (!cond.in_if) error("ENDIF without if");
  // skipping may stay 1 here; skipthisline tests in_if first, so nothing is dropped.
  cond.in_if = 0;
  --cond.ifdepth;
  return 0;
}
