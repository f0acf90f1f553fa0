// Directives: registration, dispatch by listing class, conditional
// assembly, and the option settings the directives change.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "symbols/symtab.h"

enum ListClass : uint16_t {
  LIST_BEFORE = 1,
  LIST_DATA = 2,
  LIST_VALUE = 3,
  LIST_AFTER = 4,
};

struct CondState {
  uint16_t in_if = 0;
  uint16_t skipping = 0;
  int16_t ifdepth = 0;  // open IF blocks, reset at the start of each pass
};
extern CondState cond;

struct DirState {
  // Intel compatibility mode: set by the -I flag or by the first "$INTEL"
  // or "$MACROFILE", never cleared; LIST and DEBUG read it.
  uint16_t intelmode = 0;
  uint16_t xref_on = 0;
  // Every file an INCLUDE read, in either pass, once each, in the order
  // first read, by the name it was found as (for -M).
  std::vector<std::string> included;
};
extern DirState dirs;

// Start-up: the segment names and the base directive set, in table order.
void regdirectives();
// The "$" directives and the word operators, entered once: does nothing when
// Intel mode is already on.
void regintel();
// Enters the Intel set unconditionally; start-up uses it when -I has
// switched the mode on before any symbol existed.
void enterintel();
// Runs a directive statement and lists it as its listing class says.
void rundirective(Symbol *sym, CharSource src, uint16_t lineno, uint16_t linestart,
                  const char *text);

// Whether conditional assembly drops the statement whose first word this is.
bool skipthisline(const char *word);
// Whether a directive handler moves the label of its statement (ORG and the
// segment directives).
bool moveslabel(Handler h);
// Whether the word is the name of a directive, upper or lower case, of the
// base set or of Intel mode, whether or not it is registered now.
bool namesdirective(const char *word);

// Start-up state of the directives' settings and of conditional assembly.
void dirreset();
