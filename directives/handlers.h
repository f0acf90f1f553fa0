// The directive handlers, for the registration table.  Every handler reads
// its own operands from the character source, positioned after the
// directive word, and returns a byte count (data directives) or 0.  Those
// that act in one pass only read it from run.pass.
#pragma once
#include "symbols/symtab.h"

// Segments and the location counter.
uint16_t do_org(CharSource src);
uint16_t do_cseg(CharSource src);
uint16_t do_dseg(CharSource src);
uint16_t do_seg(CharSource src);
// Symbol definitions.
uint16_t do_equ(CharSource src);
uint16_t do_set(CharSource src);
uint16_t do_bit(CharSource src);
uint16_t do_data(CharSource src);
// Data.
uint16_t do_db(CharSource src);
uint16_t do_dw(CharSource src);
uint16_t do_ds(CharSource src);
uint16_t do_fillbyte(CharSource src);
// Listing and options.
uint16_t do_intel(CharSource src);
uint16_t do_macrofile(CharSource src);
uint16_t do_debug(CharSource src);
uint16_t do_xref(CharSource src);
uint16_t do_gen(CharSource src);
uint16_t do_nogen(CharSource src);
uint16_t do_title(CharSource src);
uint16_t do_pagelength(CharSource src);
uint16_t do_pagewidth(CharSource src);
uint16_t do_page(CharSource src);
uint16_t do_eject(CharSource src);
uint16_t do_list(CharSource src);
uint16_t do_nolist(CharSource src);
uint16_t do_print(CharSource src);
uint16_t do_object(CharSource src);
uint16_t do_symbols(CharSource src);
uint16_t do_base(CharSource src);
// INCLUDE and $INCLUDE.
uint16_t do_include(CharSource src);
// Text definitions and the symbol table as a whole.
uint16_t do_define(CharSource src);
uint16_t do_undef(CharSource src);
uint16_t do_dupsym(CharSource src);
// Conditional assembly.
uint16_t do_if(CharSource src);
uint16_t do_ifdef(CharSource src);
uint16_t do_ifndef(CharSource src);
uint16_t do_else(CharSource src);
uint16_t do_elseif(CharSource src);
uint16_t do_endif(CharSource src);
