// End-of-assembly reports: segment summary, symbol report, undefined labels
// and errors, and the symbol dump of -p.
#include <cstdio>

#include <climits>

#include "listing/listing.h"
#include "run/files.h"
#include "run/location.h"
#include "symbols/symtab.h"

// Walks the symbol and segment tables and prints what they hold, straight to a stream and without
// counting rows in lst.page_lines. endreport drives the summaries: it turns the listing to a new
// page, writes the symbol and undefined-label reports there, gives the console its own copies, and
// closes the listing last. symreport sorts first, then passes one running column through its
// sections. Slots of the symbol table can be null, so each walk tests the pointer before using it.
ReportState rep;

namespace {

void segheading(FILE *stream, int n) {
  std::fprintf(stream, "Seg '%s'\n", segname(n));
  std::fprintf(stream, "Base %04x  Total %04x bytes\n", seg.segtab[n].base, seg.segtab[n].total);
}

bool isreported(const Symbol *s) { return s && (s->type == LABEL || s->type == BIT); }

// Each entry takes 20 columns; a line breaks once the page width is reached.
void section(FILE *stream, int &column, bool constants, int segment) {
  // A nonzero column means the previous section ended on a partly filled row. Its closing line
  // feed ended that row, so this one makes the blank line between sections; with column 0 the
  // closing line feed has already made it.
  if (column != 0) {
    std::fputs("\n", stream);
    column = 0;
  }
  if (constants) std::fputs("CONSTANTS\n", stream);
  else segheading(stream, segment);
  for (const Symbol *s : syms.symtab) {
    if (!isreported(s)) continue;
    // A label whose flags are 0 passes neither test, so it shows up only in undefreport.
    bool member = constants ? (s->flags & EQUATED) != 0
                            : (s->flags & LOCATED) != 0 && segmentof(s->flags) == segment;
    if (!member) continue;
    std::fprintf(stream, "%04x ", s->value);
    std::fprintf(stream, "%-14.14s", s->name);
    column += 20;
    // Tested after the entry is printed: at width 80 the fourth entry brings column to 80 and ends
    // the row, and at width 70 a row still takes four.
    if (column >= lst.page_width) {
      std::fputs("\n", stream);
      column = 0;
    } else {
      std::fputs(" ", stream);
    }
  }
  std::fputs("\n", stream);
}

}  // namespace

bool endreport() {
  closesegs();
  // Must come before pageheader, which prints the page number raised here.
  newpage(lst.listfile);
  pageheader(lst.listfile);
  std::fputs("\n", lst.listfile);
  bool console = lst.listfile == stdout;
  if (!console) segreport(stdout);
  symreport(lst.listfile);
  undefreport(lst.listfile);
  if (!console) {
    if (rep.symbols_to_console) symreport(stdout);
    undefreport(stdout);
  }
  bool written = closeoutput(lst.listfile);
  if (!written) std::fputs("File error closing .LST file\n", stderr);
  // Cleared so that listreset does not close the stream again and later messages go to the console
  // alone.
  lst.listfile = nullptr;
  return written;
}

void segreport(FILE *stream) {
  std::fputs("\n", stream);
  for (int n = 0; n < NSEGS; ++n)
    if (seg.segtab[n].total != 0) segheading(stream, n);
}

void symreport(FILE *stream) {
  sortsyms(rep.sort_by_name);
  int column = 0;
  section(stream, column, true, 0);
  for (int n = 0; n < NSEGS; ++n)
    if (seg.segtab[n].total != 0) section(stream, column, false, n);
}

void undefreport(FILE *stream) {
  std::fputs("\n", stream);
  int count = 0;
  for (const Symbol *s : syms.symtab)
    if (s && s->type == LABEL && s->flags == 0) ++count;
  if (count) {
    std::fprintf(stream, "- %3d Undefined Label%c\n", count, count == 1 ? ' ' : 's');
    for (const Symbol *s : syms.symtab)
      if (s && s->type == LABEL && s->flags == 0) std::fprintf(stream, "          %s\n", s->name);
  } else {
    std::fputs("- No Undefined Labels\n", stream);
  }
  uint64_t n = err.error_count;
  char plural = n == 1 ? ' ' : 's';
  if (n == 0) std::fputs("- No Errors\n", stream);
  else if (n <= INT_MAX) std::fprintf(stream, "- %3d Error%c\n", static_cast<int>(n), plural);
  else std::fprintf(stream, "- %3llu Error%c\n", static_cast<unsigned long long>(n), plural);
  std::fputs("\n", stream);
}

const char *segname(int number) {
  for (const Symbol *s : syms.symtab)
    if (s && s->type == SEGNAME && s->value == number) return s->name;
  // One buffer serves every unnamed segment, so a result must be used before the next call.
  // Segment 3 without a SEGNAME symbol gives "_03"; the remainder keeps the text within 8 bytes.
  static char generated[8];
  std::snprintf(generated, sizeof generated, "_%02d", number % 100);
  return generated;
}

void dumpsyms() {
  for (const Symbol *s : syms.symtab) {
    if (!s) continue;
    // Flags and value are shown as signed 16-bit numbers: ffff hex prints as -1.
    std::printf("%5x '%10s'= %6d,%6d,%6d  [%-8s]", s->serial, s->name, static_cast<int16_t>(s->flags),
                static_cast<int16_t>(s->value), handlerid(s->handler), typename_(s->type));
    if (s->type == DEFINE && s->text) std::printf(" = %s", s->text);
    std::printf("\n");
  }
}
