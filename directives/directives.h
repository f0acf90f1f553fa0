// Directives: registration, dispatch by listing class, and the state of the
// segments, conditional assembly and the option settings they change.
#pragma once
#include <cstdint>

#include "symbols/symtab.h"

enum ListClass : uint16_t {
  LIST_BEFORE = 1,
  LIST_DATA = 2,
  LIST_VALUE = 3,
  LIST_AFTER = 4,
};

// Ten location counters: _CODE, _DATA and eight named by SEG or ASEG.
constexpr int NSEGS = 10;

struct Segment {
  uint16_t base;
  uint16_t orgstart;
  uint16_t loc;
  uint16_t total;
};

struct SegState {
  Segment segtab[NSEGS] = {};
  uint8_t curseg = 0;
  uint16_t nextseg = 2;
};
extern SegState seg;

inline uint16_t &loc() { return seg.segtab[seg.curseg].loc; }

struct CondState {
  uint16_t in_if = 0;
  uint16_t skipping = 0;
  int16_t ifdepth = 0;
};
extern CondState cond;

struct DirState {
  uint16_t intelmode = 0;
  uint16_t xref_on = 0;
  uint8_t fillbyte = 0xff;
};
extern DirState dirs;

void regdirectives();
void regintel();
void rundirective(Symbol *sym, CharSource src, int pass, uint16_t lineno, uint16_t linestart,
                  const char *text);

void segreset();  // start of each pass
void closesegs();
bool skipthisline(const char *word);

// Handlers other parts recognise by identity.
uint16_t do_org(CharSource src, int pass);
uint16_t do_cseg(CharSource src, int pass);
uint16_t do_dseg(CharSource src, int pass);
uint16_t do_seg(CharSource src, int pass);
uint16_t do_else(CharSource src, int pass);
uint16_t do_elseif(CharSource src, int pass);
uint16_t do_endif(CharSource src, int pass);

// Whether a directive handler moves the label of its statement.
bool moveslabel(Handler h);

void dirreset();
