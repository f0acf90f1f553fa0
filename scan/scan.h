// Scanning and expressions: the line scanner, numeric and character
// constants, the expression evaluator and its operators, built-in constants.
#pragma once
#include <cstdint>

#include "symbols/symtab.h"

// Results of readword, readfield and readrest hold at most this many
// characters: one more than the longest source line, so no line is cut.
constexpr int WORDMAX = 199;

struct ScanState {
  const char *start = nullptr;   // the current text
  const char *cursor = nullptr;  // next character to be read
  CharSource cursource = nullptr;
  CharSource savedsource = nullptr;
  int lastch = 0;        // last character returned by getch
  bool pushed = false;   // lastch is to be returned once more
  bool lastadv = false;  // the source moved the cursor for lastch
  const char *mark = nullptr;
  int wordcol = 0;
  char word[WORDMAX + 1] = {};
  char field[WORDMAX + 1] = {};
  char rest[WORDMAX + 1] = {};
};
extern ScanState scan;

// Character classes of the 7-bit codes; codes 128 to 255 belong to none.
bool iswhite(int c);
bool isdigitc(int c);
bool isletter(int c);
bool ispunct_(int c);
bool iswordch(int c);  // letters, digits, '_' and '$'

int linesource();
int macrosource();
void setline(const char *text);
int column();
void pushsource(CharSource src);
void popsource();
int getch(CharSource src);
void ungetch();
void dropch();
void markpos();
void restorepos();
bool moreonline(CharSource src);
int skipblanks(CharSource src, int *adjacent = nullptr);
void skipline(CharSource src);
const char *readword(CharSource src);
const char *readfield(CharSource src);
const char *readrest(CharSource src);
bool pairop(int first, int second);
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
