// The segment directives ORG, CSEG, DSEG, SEG and ASEG: they set the location
// counter of the current segment or switch to another one.
#include "directives/handlers.h"
#include "instr/instr.h"
#include "run/location.h"
#include "run/run.h"
#include "scan/scan.h"

namespace {
// The statement's label moves to the segment the directive leaves current.
// Its segment number is replaced, not or-ed in: the label was entered in
// the segment of the line before the directive ran, and mixing the two
// numbers would file it under a third segment in the symbol report.
void movelabel(uint16_t value) {
  if (!ins.curlabel) return;
  ins.curlabel->value = value;
  ins.curlabel->flags = static_cast<uint16_t>((ins.curlabel->flags & EQUATED) | locatedin(seg.curseg));
}

void labelupdate() { movelabel(loc()); }
}  // namespace

uint16_t do_org(CharSource src) {
  uint16_t v = evaluate(src);
  if (exprundefined()) return static_cast<uint16_t>(error("Label for ORG : must be defined"));
  Segment &s = seg.segtab[seg.curseg];
  s.total = static_cast<uint16_t>(s.total + (s.loc - s.orgstart));
  if (s.total == 0) s.base = v;
  s.loc = v;
  s.orgstart = v;
  movelabel(v);
  return 0;
}

uint16_t do_cseg(CharSource) {
  seg.curseg = 0;
  labelupdate();
  return 0;
}

uint16_t do_dseg(CharSource) {
  seg.curseg = 1;
  labelupdate();
  return 0;
}

uint16_t do_seg(CharSource src) {
  markpos();
  const char *w = readword(src);
  if (isdigitc(w[0])) {
    // Segments 0 and 1 are selected by name only.
    restorepos();
    int16_t v = static_cast<int16_t>(evaluate(src));
    if (v >= 2 && v <= 9) seg.curseg = static_cast<uint8_t>(v);
    else error("Invalid Segment Number, use Names");
  } else if (Symbol *s = findsym(w)) {
    if (s->type == SEGNAME) seg.curseg = static_cast<uint8_t>(s->value);
    else error("Segment Name expected");
  } else if (run.pass == 1) {
    if (seg.nextseg >= NSEGS) {
      error("No more free segs");
    } else {
      seg.curseg = static_cast<uint8_t>(seg.nextseg++);
      addsym(w, SEGNAME, seg.curseg, dirhandler(noop));
    }
  }
  labelupdate();
  return 0;
}
