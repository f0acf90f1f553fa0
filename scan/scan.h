// Scanning and expressions: the line scanner, numeric and character
// constants, the expression evaluator and its operators, built-in constants.
#pragma once
#include <cstdint>

#include "run/input.h"
#include "symbols/symtab.h"

// Results of readword, readfield and readrest hold at most this many
// characters: one more than the longest source line, so no line is cut.
constexpr int WORDMAX = 199;

struct ScanState {
  TextPos pos;  // TextPos and ScanPos are the input stack's records
  CharSource cursource = nullptr;
  CharSource savedsource = nullptr;
  const char *mark = nullptr;  // markpos / restorepos
  int wordcol = 0;
  char word[WORDMAX + 1] = {};
  char field[WORDMAX + 1] = {};
  char rest[WORDMAX + 1] = {};
};
extern ScanState scan;

// Character classes of the 7-bit codes; codes 128 to 255 belong to none.
// Given a character as the scanner returns it (a signed 8-bit value, or 0 to
// 255), so that codes 128 to 255 in either form have no class.
enum : uint8_t { CC_WHITE = 1, CC_DIGIT = 2, CC_LETTER = 4, CC_PUNCT = 8, CC_WORD = 16 };
extern const uint8_t *const charclass;  // 256 entries, by c & 0xFF
inline bool iswhite(int c) { return charclass[c & 0xFF] & CC_WHITE; }
inline bool isdigitc(int c) { return charclass[c & 0xFF] & CC_DIGIT; }
inline bool isletter(int c) { return charclass[c & 0xFF] & CC_LETTER; }
inline bool ispunct_(int c) { return charclass[c & 0xFF] & CC_PUNCT; }
inline bool iswordch(int c) { return charclass[c & 0xFF] & CC_WORD; }  // letters, digits, '_' and '$'

// The character sources.  linesource reads the current text: a newline
// and the terminating NUL both read as 0, the end of the statement; at the
// NUL the cursor stays put, so every further read returns 0 again, and after
// a newline it moves on.  Every other source is a pushed one (the macro
// source): it reads the current text exactly so and, at the text's NUL,
// returns to the saved source (popsource), which ends what it reads by
// itself.  The scanner reads every source's text in place on that contract.
// (Inline because nearly every character goes through here.)
inline int linesource() {
  if (!scan.pos.cursor) {
    scan.pos.lastadv = false;
    return 0;
  }
  int c = static_cast<int8_t>(*scan.pos.cursor);
  if (c == 0) {
    scan.pos.lastadv = false;
    return 0;
  }
  ++scan.pos.cursor;
  scan.pos.lastadv = true;
  return c == '\n' ? 0 : c;
}
// Makes text the current text, read from its first character; the pushback
// is left alone (callers starting a statement call dropch).
void setline(const char *text);
// Characters taken from the current text so far.
int column();
// Makes src the current source, remembering the current one (one level).
void pushsource(CharSource src);
// Goes back to the remembered source.
void popsource();
// The scanner's state apart from its result buffers, and putting it back
// (the input stack keeps it in its frames).
ScanPos savescan();
void restorescan(const ScanPos &frame);
// The next character, the pushed-back one first.  The line source is read
// in place.
inline int getch(CharSource src) {
  if (scan.pos.pushed) {
    scan.pos.pushed = false;
    return scan.pos.lastch;
  }
  scan.pos.lastch = src == linesource ? linesource() : src();
  return scan.pos.lastch;
}
// The next getch returns the last character again (one character deep).
inline void ungetch() { scan.pos.pushed = true; }
// Forgets a pushed-back character.
inline void dropch() { scan.pos.pushed = false; }
// Remembers the position of the next character to be read...
void markpos();
// ...and goes back to it, forgetting any pushback.
void restorepos();
// Whether anything but blanks is left of the statement; reads nothing.
bool moreonline(CharSource src);
// Skips blanks and returns the next character, left unread; *adjacent is
// 1 when no blank came first.
int skipblanks(CharSource src, int *adjacent = nullptr);
// Consumes the rest of the statement, never passing its end twice.
void skipline(CharSource src);
// The next word (empty at the end of the statement), the blanks after it
// consumed; valid until the next readword.  Also sets wordcol.
const char *readword(CharSource src);
// The next run of non-blank characters; valid until the next readfield.
const char *readfield(CharSource src);
// The rest of the statement from its next non-blank character on.
const char *readrest(CharSource src);
// Whether the two characters form one two-character operator word.
bool pairop(int first, int second);
// Moves the read position to this offset of the current text, forgetting
// any pushback.
void seekcolumn(int col);
// Start-up state: no text, both sources linesource.
void scanreset();

// Numbers and character constants.
struct NumState {
  uint16_t radix = 10;
};
extern NumState num;
uint16_t readnumber(const char *word);
int escapechar(int c);

// The evaluator.
struct EvalState {
  Symbol *pendingop = nullptr;
  bool undefined = false;  // the expression met a label not yet defined
  bool report_undefined = false;  // pass 2: say so for every use
  int depth = 0;
};
extern EvalState ev;
uint16_t evaluate(CharSource src);
bool exprundefined();
void regoperators();
void regwordops();
uint16_t bitaddress(uint16_t a, uint16_t b);
void evalreset();

void regconstants();
// Whether the entry is one regconstants made (not ZEBAS, _ZEBAS or _PASS,
// nor a later entry of the same name).
bool builtinconstant(const Symbol *s);

// Text definitions.  Up to this many of their names are kept to tell
// cheaply that a line holds none of them; with more, every line is scanned.
constexpr int QUICKNAMES = 32;
struct DefineState {
  // Switched on by the first DEFINE (whether or not it defines anything) and
  // never off: from then on every line is scanned for defined names.
  bool substactive = false;
  // The text definitions among the symbol records examined so far.
  int seen = 0;
  const Symbol *names[QUICKNAMES] = {};
  int nnames = 0;  // all of them, also those past QUICKNAMES
  // The DEFINE directive's handler: a line whose word is DEFINE (or a
  // DUPSYM copy of it) is not rewritten.  The directive table sets it at
  // start-up; a reset keeps it.
  Handler definehandler = nullptr;
};
extern DefineState textdefs;
// Rewrites the line in place, each defined name met as a word (outside
// double quotes, before a comment) replaced everywhere in the line by its
// text.  The line must be the scanner's current text; afterwards the caller
// makes it the current text again.
void substdefines(char *line);
void definesreset();
