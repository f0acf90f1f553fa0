// Listing and option directives.  Most only store a setting that another
// part reads; none is reset between the passes.
#include <cstdio>

#include "directives/directives.h"
#include "directives/handlers.h"
#include "listing/listing.h"
#include "object/object.h"
#include "scan/scan.h"

namespace {
// LIST and DEBUG take an optional operand, except in Intel mode, where the
// operand belongs to the Intel syntax and is never read.
uint16_t optional(CharSource src) {
  if (!dirs.intelmode && moreonline(src)) return evaluate(src);
  return 1;
}
}  // namespace

uint16_t do_intel(CharSource, int) {
  regintel();
  return 0;
}

uint16_t do_macrofile(CharSource src, int pass) {
  regintel();
  for (;;) {
    const char *w = readword(src);
    if (!w[0]) break;
    Symbol *s = findsym(w);
    if (s && s->type == PSUDOOP) asdir(s->handler)(src, pass);
  }
  return 0;
}

uint16_t do_debug(CharSource src, int) {
  obj.debug_symbols = optional(src);
  return 0;
}

uint16_t do_xref(CharSource src, int) {
  dirs.xref_on = evaluate(src);
  return 0;
}

uint16_t do_gen(CharSource src, int) {
  lst.gen_listing = evaluate(src);
  return 0;
}

uint16_t do_nogen(CharSource, int) {
  lst.gen_listing = 0;
  return 0;
}

uint16_t do_title(CharSource src, int pass) {
  // Pass 2 keeps the last title of pass 1 for every page.
  if (pass == 1) settitle(readrest(src));
  return 0;
}

uint16_t do_pagelength(CharSource src, int) {
  lst.page_length = evaluate(src);
  lst.paging_on = 1;
  return 0;
}

uint16_t do_pagewidth(CharSource src, int) {
  lst.page_width = evaluate(src);
  return 0;
}

uint16_t do_page(CharSource src, int) {
  lst.paging_on = evaluate(src);
  return 0;
}

uint16_t do_eject(CharSource, int) {
  eject(lst.listfile);
  return 0;
}

uint16_t do_list(CharSource src, int) {
  lst.listing_on = optional(src);
  return 0;
}

uint16_t do_nolist(CharSource, int) {
  lst.listing_on = 0;
  return 0;
}

uint16_t do_print(CharSource src, int) {
  std::printf("PRINT = %04x\n", evaluate(src));
  return 0;
}

uint16_t do_object(CharSource src, int) {
  obj.object_on = evaluate(src);
  return 0;
}

uint16_t do_symbols(CharSource src, int) {
  rep.symbols_to_console = evaluate(src);
  return 0;
}

uint16_t do_base(CharSource src, int) {
  num.radix = evaluate(src);
  return 0;
}
