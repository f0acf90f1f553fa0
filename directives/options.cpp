// Listing and option directives.  Most only store a setting that another
// part reads; none is reset between the passes.
#include <cstdio>

#include "directives/directives.h"
#include "directives/handlers.h"
#include "listing/listing.h"
#include "object/object.h"
#include "run/run.h"
#include "scan/scan.h"

namespace {
// LIST and DEBUG take an optional operand, except in Intel mode, where the
// operand belongs to the Intel syntax and is never read.
uint16_t optional(CharSource src) {
  if (!dirs.intelmode && moreonline(src)) return evaluate(src);
  return 1;
}
}  // namespace

uint16_t do_intel(CharSource) {
  regintel();
  return 0;
}

uint16_t do_macrofile(CharSource src) {
  regintel();
  for (;;) {
    const char *w = readword(src);
    if (!w[0]) break;
    Symbol *s = findsym(w);
    if (s && s->type == PSUDOOP) asdir(s->handler)(src);
  }
  return 0;
}

uint16_t do_debug(CharSource src) {
  obj.debug_symbols = optional(src);
  return 0;
}

uint16_t do_xref(CharSource src) {
  dirs.xref_on = evaluate(src);
  return 0;
}

uint16_t do_gen(CharSource src) {
  lst.gen_listing = evaluate(src);
  return 0;
}

uint16_t do_nogen(CharSource) {
  lst.gen_listing = 0;
  return 0;
}

uint16_t do_title(CharSource src) {
  // Pass 2 keeps the last title of pass 1 for every page.
  if (run.pass == 1) settitle(readrest(src));
  return 0;
}

uint16_t do_pagelength(CharSource src) {
  lst.page_length = evaluate(src);
  lst.paging_on = 1;
  return 0;
}

uint16_t do_pagewidth(CharSource src) {
  lst.page_width = evaluate(src);
  return 0;
}

uint16_t do_page(CharSource src) {
  lst.paging_on = evaluate(src);
  return 0;
}

uint16_t do_eject(CharSource) {
  eject(lst.listfile);
  return 0;
}

uint16_t do_list(CharSource src) {
  lst.listing_on = optional(src);
  return 0;
}

uint16_t do_nolist(CharSource) {
  lst.listing_on = 0;
  return 0;
}

uint16_t do_print(CharSource src) {
  std::printf("PRINT = %04x\n", evaluate(src));
  return 0;
}

uint16_t do_object(CharSource src) {
  obj.object_on = evaluate(src);
  return 0;
}

uint16_t do_symbols(CharSource src) {
  rep.symbols_to_console = evaluate(src);
  return 0;
}

uint16_t do_base(CharSource src) {
  num.radix = evaluate(src);
  return 0;
}
