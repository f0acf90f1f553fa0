// EQU, "=", SET, BIT and DATA: the statement's label takes the value of an
// expression instead of the location counter.
#include "directives/handlers.h"
#include "instr/instr.h"
#include "run/run.h"
#include "scan/scan.h"

namespace {
// Assigning makes the symbol a constant: no longer located, in no segment.
Symbol *assign(CharSource src, const char *missing, bool compare) {
  Symbol *label = ins.curlabel;
  if (!label) {
    error("%s", missing);
    return nullptr;
  }
  uint16_t v = evaluate(src);
  if (compare && (label->flags & EQUATED) && label->value != v)
    error("'%s' EQU assignment differs from previous value %04x %04x", label->name, label->value, v);
  label->value = v;
  label->flags = EQUATED;
  return label;
}
}  // namespace

uint16_t do_equ(CharSource src) {
  assign(src, "label expected for EQU", true);
  return 0;
}

uint16_t do_set(CharSource src) {
  assign(src, "label expected for SET", false);
  return 0;
}

uint16_t do_bit(CharSource src) {
  if (Symbol *s = assign(src, "label expected for BIT", false)) s->type = BIT;
  return 0;
}

uint16_t do_data(CharSource src) {
  assign(src, "label expected for DATA", false);
  return 0;
}
