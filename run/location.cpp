// The location counters of the ten segments.
#include "run/location.h"

SegState seg;

void segreset() {
  for (auto &s : seg.segtab) s = Segment{};
  seg.curseg = 0;
}

void closesegs() {
  for (auto &s : seg.segtab) s.total = static_cast<uint16_t>(s.total + (s.loc - s.orgstart));
}

void locreset() { seg = SegState{}; }
