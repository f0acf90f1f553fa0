// The location counters: ten segments, each a separate counter with the
// bookkeeping of its runs for the end-of-assembly summary.  The statement
// assembler owns them; the segment directives switch and set them, the
// evaluator reads "$" from them and the reports show their totals.
#pragma once
#include <cstdint>

// Ten location counters: _CODE, _DATA and eight named by SEG or ASEG.
constexpr int NSEGS = 10;

struct Segment {
  uint16_t base;      // first origin, shown in the summary
  uint16_t orgstart;  // where the current run began
  uint16_t loc;       // the location counter
  uint16_t total;     // bytes in the closed runs
};

struct SegState {
  Segment segtab[NSEGS] = {};
  uint8_t curseg = 0;
  uint16_t nextseg = 2;  // the number SEG gives the next new name; never reset
};
extern SegState seg;

// The location counter: always that of the current segment.
inline uint16_t &loc() { return seg.segtab[seg.curseg].loc; }

// Start of each pass: every segment empty, segment 0 current.
void segreset();
// End of the assembly: each open run is added to its segment's total.
void closesegs();
// Start-up state, including the count of named segments.
void locreset();
