// The directive handlers, for the registration table.  Every handler reads
// its own operands from the character source and returns a byte count
// (data directives) or 0.
#pragma once
#include "symbols/symtab.h"

// Segments and the location counter.
uint16_t do_org(CharSource src, int pass);
uint16_t do_cseg(CharSource src, int pass);
uint16_t do_dseg(CharSource src, int pass);
uint16_t do_seg(CharSource src, int pass);
// Symbol definitions.
uint16_t do_equ(CharSource src, int pass);
uint16_t do_set(CharSource src, int pass);
uint16_t do_bit(CharSource src, int pass);
uint16_t do_data(CharSource src, int pass);
// Data.
uint16_t do_db(CharSource src, int pass);
uint16_t do_dw(CharSource src, int pass);
uint16_t do_ds(CharSource src, int pass);
uint16_t do_fillbyte(CharSource src, int pass);
// Listing and options.
uint16_t do_intel(CharSource src, int pass);
uint16_t do_macrofile(CharSource src, int pass);
uint16_t do_debug(CharSource src, int pass);
uint16_t do_xref(CharSource src, int pass);
uint16_t do_gen(CharSource src, int pass);
uint16_t do_nogen(CharSource src, int pass);
uint16_t do_title(CharSource src, int pass);
uint16_t do_pagelength(CharSource src, int pass);
uint16_t do_pagewidth(CharSource src, int pass);
uint16_t do_page(CharSource src, int pass);
uint16_t do_eject(CharSource src, int pass);
uint16_t do_list(CharSource src, int pass);
uint16_t do_nolist(CharSource src, int pass);
uint16_t do_print(CharSource src, int pass);
uint16_t do_object(CharSource src, int pass);
uint16_t do_symbols(CharSource src, int pass);
uint16_t do_base(CharSource src, int pass);
// Conditional assembly.
uint16_t do_if(CharSource src, int pass);
uint16_t do_ifdef(CharSource src, int pass);
uint16_t do_ifndef(CharSource src, int pass);
uint16_t do_else(CharSource src, int pass);
uint16_t do_elseif(CharSource src, int pass);
uint16_t do_endif(CharSource src, int pass);
