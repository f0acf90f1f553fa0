// The line scanner: the one reader through which every part takes the
// characters and words of the statement being assembled.  Every source
// reads the current text itself (see linesource), so words, fields and
// blanks are read in place, a run of characters at a time.
#include "run/check.h"
#include "scan/scan.h"

ScanState scan;

namespace {
// The classes of the 7-bit codes: whitespace (HT to CR and space), digits,
// letters, the rest of the printable ones punctuation; control characters
// and codes 128 to 255 have no bit.  "_" and "$" are punctuation that also
// count as word characters.
struct ClassTable {
  uint8_t bits[256] = {};
  constexpr ClassTable() {
    for (int c = 0; c < 128; ++c) {
      if ((c >= 9 && c <= 13) || c == 32) bits[c] = CC_WHITE;
      else if (c >= '0' && c <= '9') bits[c] = CC_DIGIT | CC_WORD;
      else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) bits[c] = CC_LETTER | CC_WORD;
      else if (c >= 33 && c <= 126) bits[c] = CC_PUNCT;
    }
    bits[static_cast<unsigned char>('_')] |= CC_WORD;
    bits[static_cast<unsigned char>('$')] |= CC_WORD;
  }
};
constexpr ClassTable classes;

// The text of no statement: what the scanner reads before any is set.
const char *const notext = "";
}  // namespace

const uint8_t *const charclass = classes.bits;

namespace {

// The source met the character at q, the first one not kept going past:
// the state is what getch leaves after reading it (at the NUL the cursor
// stays, and a pushed source goes back to the saved one; a newline reads as
// 0 and is passed).
void stopat(const char *q, CharSource src) {
  int c = static_cast<int8_t>(*q);
  scan.pos.lastadv = c != 0;
  scan.pos.cursor = c ? q + 1 : q;
  scan.pos.lastch = c == '\n' ? 0 : c;
  if (c == 0 && src != linesource) popsource();
}

// A character other than 0 that is pushed back was read from the text just
// before the cursor: the runs below start there.
bool pushedfromtext() { return scan.pos.pushed && scan.pos.lastadv && scan.pos.lastch != 0; }

// Copies characters while keep() holds, starting with the one pushed back;
// the result is cut at WORDMAX.  The characters kept are never a newline or
// NUL, so the scan stops on them.
template <class Keep>
void collect(CharSource src, char *out, Keep keep) {
  zassert(pushedfromtext());
  int n = 0;
  const char *q = scan.pos.cursor - 1;
  while (*q != '\n' && keep(static_cast<int8_t>(*q))) {
    if (n < WORDMAX) out[n++] = *q;
    ++q;
  }
  zassert(n <= WORDMAX);
  stopat(q, src);
  scan.pos.pushed = true;
  out[n] = 0;
}

// Steps 1 and 2 shared by readword, readfield and readrest: the first
// non-blank character, or 0 at the end (consumed).
int firstnonblank(CharSource src) {
  int c;
  // Most words start with the character the blanks before them left pushed
  // back: taking it and pushing it back again changes nothing.
  if (scan.pos.pushed && !iswhite(scan.pos.lastch)) {
    c = scan.pos.lastch;
    if (c == 0) {
      scan.pos.pushed = false;
      return 0;
    }
    scan.wordcol = column() - 1;
    return c;
  }
  do c = getch(src);
  while (iswhite(c));
  if (c == 0) return 0;
  scan.wordcol = column() - 1;
  ungetch();
  return c;
}

}  // namespace

void setline(const char *text) {
  scan.pos.start = text ? text : notext;
  scan.pos.cursor = scan.pos.start;
}

int column() { return static_cast<int>(scan.pos.cursor - scan.pos.start); }

void seekcolumn(int col) {
  scan.pos.cursor = scan.pos.start + col;
  scan.pos.pushed = false;
}

void pushsource(CharSource src) {
  scan.savedsource = scan.cursource;
  scan.cursource = src;
}

void popsource() { scan.cursource = scan.savedsource; }

ScanPos savescan() { return {scan.pos, scan.cursource, scan.savedsource}; }

void restorescan(const ScanPos &frame) {
  scan.pos = frame.pos;
  if (!scan.pos.cursor) scan.pos.start = scan.pos.cursor = notext;
  scan.cursource = frame.cursource ? frame.cursource : linesource;
  scan.savedsource = frame.savedsource ? frame.savedsource : linesource;
}

void markpos() {
  // A pushed-back character has already left the text; the next read
  // starts with it, so remember where it stood.
  scan.mark = (scan.pos.pushed && scan.pos.lastadv) ? scan.pos.cursor - 1 : scan.pos.cursor;
}

void restorepos() {
  scan.pos.cursor = scan.mark;
  scan.pos.pushed = false;
}

bool moreonline(CharSource src) {
  markpos();
  int c;
  do c = getch(src);
  while (iswhite(c));
  restorepos();
  return c != 0;
}

int skipblanks(CharSource src, int *adjacent) {
  if (adjacent) *adjacent = 1;
  if (scan.pos.pushed) {
    if (!iswhite(scan.pos.lastch)) return scan.pos.lastch;
    if (adjacent) *adjacent = 0;
  }
  // The blanks up to a newline or the NUL, in place.
  const char *q = scan.pos.cursor;
  while (*q != '\n' && iswhite(static_cast<int8_t>(*q))) ++q;
  if (adjacent && q != scan.pos.cursor) *adjacent = 0;
  stopat(q, src);
  scan.pos.pushed = true;
  return scan.pos.lastch;
}

void skipline(CharSource src) {
  // As ungetch, reading until 0, dropch: a 0 just read counts as the end,
  // so the end of a statement is never passed twice.  Otherwise the
  // statement ends at its newline (the next read starts behind it) or at
  // the terminating NUL.
  scan.pos.pushed = false;
  if (scan.pos.lastch == 0) return;
  const char *p = scan.pos.cursor;
  while (*p && *p != '\n') ++p;
  stopat(p, src);
}

const char *readword(CharSource src) {
  char *w = scan.word;
  int c = firstnonblank(src);
  if (c == 0) {
    w[0] = 0;
    return w;
  }
  if (iswordch(c)) {
    // The word starts with the character pushed back just before the
    // cursor, and the blanks after it are passed in the same scan.
    zassert(pushedfromtext());
    const char *q = scan.pos.cursor - 1;
    int n = 0;
    while (iswordch(*q)) {
      if (n < WORDMAX) w[n++] = *q;
      ++q;
    }
    zassert(n <= WORDMAX);
    w[n] = 0;
    while (*q != '\n' && iswhite(*q)) ++q;
    stopat(q, src);
    scan.pos.pushed = true;
    return w;
  }
  // A punctuation character may pair with the next one into an operator
  // word; anything else stands alone.
  c = getch(src);
  w[0] = static_cast<char>(c);
  int n = 1;
  if (ispunct_(c)) {
    int d = getch(src);
    if (pairop(c, d)) w[n++] = static_cast<char>(d);
    else ungetch();
  }
  w[n] = 0;
  // The character after the word is left for the next read, behind the
  // blanks that follow.
  skipblanks(src);
  return w;
}

const char *readfield(CharSource src) {
  char *f = scan.field;
  if (firstnonblank(src) == 0) {
    f[0] = 0;
    return f;
  }
  collect(src, f, [](int c) { return c != 0 && !iswhite(c); });
  skipblanks(src);
  return f;
}

const char *readrest(CharSource src) {
  char *r = scan.rest;
  if (firstnonblank(src) == 0) {
    r[0] = 0;
    return r;
  }
  collect(src, r, [](int c) { return c != 0; });
  return r;
}

bool pairop(int first, int second) {
  static const char *const pairs[] = {"!=", "&&", "<<", "<=", "==", ">>", ">=", "||"};
  for (const char *p : pairs)
    if (p[0] == first && p[1] == second) return true;
  return false;
}

void scanreset() {
  scan = ScanState{};
  scan.pos.start = scan.pos.cursor = notext;
  scan.cursource = linesource;
  scan.savedsource = linesource;
}
