// The line scanner: the one reader through which every part takes the
// characters and words of the statement being assembled.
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
}  // namespace

const uint8_t *const charclass = classes.bits;

namespace {

// The sources that read the current text itself, which the scanner can
// therefore read in place: the line source, and the macro source, which
// differs from it only in returning to the saved source at the text's end.
bool inplace(CharSource src) { return src == linesource || src == macrosource; }

// The source met the character at q, the first one not kept going past:
// the state is what getch leaves after reading it (at the NUL the cursor
// stays, and the macro source goes back to the saved one; a newline reads as
// 0 and is passed).
void stopat(const char *q, CharSource src) {
  int c = static_cast<int8_t>(*q);
  scan.pos.lastadv = c != 0;
  scan.pos.cursor = c ? q + 1 : q;
  scan.pos.lastch = c == '\n' ? 0 : c;
  if (c == 0 && src == macrosource) popsource();
}

// Copies characters while keep() holds; the result is cut at WORDMAX.
template <class Keep>
void collect(CharSource src, char *out, Keep keep) {
  int n = 0;
  // The text is read in place when the first character is the one pushed
  // back just before the cursor (so the run lies in the text).  The
  // characters kept are never a newline or NUL, so the scan stops on them.
  if (inplace(src) && scan.pos.pushed && scan.pos.lastadv && scan.pos.lastch != 0) {
    const char *q = scan.pos.cursor - 1;
    while (*q != '\n' && keep(static_cast<int8_t>(*q))) {
      if (n < WORDMAX) out[n++] = *q;
      ++q;
    }
    stopat(q, src);
    scan.pos.pushed = true;
    out[n] = 0;
    return;
  }
  for (;;) {
    int c = getch(src);
    if (!keep(c)) break;
    if (n < WORDMAX) out[n++] = static_cast<char>(c);
  }
  ungetch();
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


int linesource() { return readtext(); }

int macrosource() {
  int c = readtext();
  if (c == 0 && !scan.pos.lastadv) popsource();
  return c;
}

void setline(const char *text) {
  scan.pos.start = text;
  scan.pos.cursor = text;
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

ScanFrame savescan() { return {scan.pos, scan.cursource, scan.savedsource}; }

void restorescan(const ScanFrame &frame) {
  scan.pos = frame.pos;
  scan.cursource = frame.cursource;
  scan.savedsource = frame.savedsource;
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
  // The text is skipped in place: blanks up to a newline or the NUL.
  if (inplace(src) && scan.pos.cursor) {
    if (scan.pos.pushed) {
      if (!iswhite(scan.pos.lastch)) return scan.pos.lastch;
      if (adjacent) *adjacent = 0;
    }
    const char *q = scan.pos.cursor;
    while (*q != '\n' && iswhite(static_cast<int8_t>(*q))) ++q;
    if (adjacent && q != scan.pos.cursor) *adjacent = 0;
    stopat(q, src);
    scan.pos.pushed = true;
    return scan.pos.lastch;
  }
  int c;
  for (;;) {
    c = getch(src);
    if (!iswhite(c)) break;
    if (adjacent) *adjacent = 0;
  }
  ungetch();
  return c;
}

void skipline(CharSource src) {
  ungetch();
  // The text is skipped in place: the statement ends at its newline (the
  // next read starts behind it) or at the terminating NUL.
  if (inplace(src)) {
    scan.pos.pushed = false;
    if (scan.pos.lastch == 0) return;
    const char *p = scan.pos.cursor;
    if (!p) {
      scan.pos.lastch = 0;
      scan.pos.lastadv = false;
      if (src == macrosource) popsource();
      return;
    }
    while (*p && *p != '\n') ++p;
    stopat(p, src);
    return;
  }
  while (getch(src) != 0) {
  }
  dropch();
}

const char *readword(CharSource src) {
  char *w = scan.word;
  int c = firstnonblank(src);
  if (c == 0) {
    w[0] = 0;
    return w;
  }
  if (iswordch(c) && inplace(src) && scan.pos.lastadv) {
    // The usual case, read in place: the word starts with the character
    // pushed back just before the cursor, and the blanks after it are
    // passed in the same scan.  The state afterwards is what collecting the
    // word and skipping the blanks character by character leaves.
    const char *q = scan.pos.cursor - 1;
    int n = 0;
    while (iswordch(*q)) {
      if (n < WORDMAX) w[n++] = *q;
      ++q;
    }
    w[n] = 0;
    while (*q != '\n' && iswhite(*q)) ++q;
    stopat(q, src);
    scan.pos.pushed = true;
    return w;
  }
  if (iswordch(c)) {
    collect(src, w, iswordch);
  } else {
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
  }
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
  scan.cursource = linesource;
  scan.savedsource = linesource;
}
