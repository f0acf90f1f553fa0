// The line scanner: the one reader through which every part takes the
// characters and words of the statement being assembled.
#include "scan/scan.h"

ScanState scan;

namespace {

enum : uint8_t { C_NONE = 0, C_WHITE, C_DIGIT, C_LETTER, C_PUNCT, C_CONTROL };

struct ClassTable {
  uint8_t cls[128];
  constexpr ClassTable() : cls{} {
    for (int c = 0; c < 128; ++c) {
      if ((c >= 9 && c <= 13) || c == 32) cls[c] = C_WHITE;
      else if (c >= '0' && c <= '9') cls[c] = C_DIGIT;
      else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) cls[c] = C_LETTER;
      else if (c >= 33 && c <= 126) cls[c] = C_PUNCT;
      else cls[c] = C_CONTROL;
    }
  }
};
constexpr ClassTable classes;

int classof(int c) { return (c >= 0 && c < 128) ? classes.cls[c] : static_cast<int>(C_NONE); }

// Copies characters while keep() holds; the result is cut at WORDMAX.
template <class Keep>
void collect(CharSource src, char *out, Keep keep) {
  int n = 0;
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
  do c = getch(src);
  while (iswhite(c));
  if (c == 0) return 0;
  scan.wordcol = column() - 1;
  ungetch();
  return c;
}

}  // namespace

bool iswhite(int c) { return classof(c) == C_WHITE; }
bool isdigitc(int c) { return classof(c) == C_DIGIT; }
bool isletter(int c) { return classof(c) == C_LETTER; }
bool ispunct_(int c) { return classof(c) == C_PUNCT; }
bool iswordch(int c) { return isletter(c) || isdigitc(c) || c == '_' || c == '$'; }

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
  // The line source is skipped in place: the statement ends at its
  // newline (the next read starts behind it) or at the terminating NUL.
  if (src == linesource) {
    scan.pos.pushed = false;
    if (scan.pos.lastch == 0) return;
    const char *p = scan.pos.cursor;
    if (!p) {
      scan.pos.lastch = 0;
      scan.pos.lastadv = false;
      return;
    }
    while (*p && *p != '\n') ++p;
    scan.pos.lastch = 0;
    scan.pos.lastadv = *p == '\n';
    scan.pos.cursor = *p ? p + 1 : p;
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
