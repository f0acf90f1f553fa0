// Macros: definitions recorded in pass 1 into one fixed store, and their
// expansion with the arguments of each invocation, in both passes.
#pragma once
#include <cstdint>

#include "symbols/symtab.h"

// Everything of the definitions (parameter accounting, tables, bodies)
// shares one store of this size, filled from the front and never freed.
constexpr int MACROSTORE = 1000;
// At most this many macros.
constexpr int MAXMACROS = 50;
// A definition's parameters and an invocation's arguments: 49 and an end
// marker fill the 50 entries of the scratch table.
constexpr int MAXPARAMS = 49;
// The substituted text of one expansion: 299 characters and a terminator.
constexpr int EXPANSIONMAX = 299;
// Parameter names of one definition, and argument texts of one invocation,
// each NUL-terminated: they come from one statement, so they fit in room for
// the longest expanded statement and its terminators.
constexpr int NAMETEXT = EXPANSIONMAX + MAXPARAMS + 2;

struct MacroEntry {
  uint32_t body;     // where the body begins in the store
  uint32_t bodylen;  // how much of it was stored (what did not fit is dropped)
  // The parameter names, held whole apart from the store.
  char names[NAMETEXT];
  uint16_t name[MAXPARAMS];  // offset of each name in names
  int nparams;
};

struct MacroState {
  char MacroStore[MACROSTORE];
  uint32_t used;  // the store's used length; keeps counting past its end
  MacroEntry macros[MAXMACROS];
  uint16_t nmacros;
  uint16_t macrodef;    // 1 while a definition's lines are being recorded
  uint16_t macrodepth;  // definitions opened in pass 1 and not yet ended
  int recording;        // the macro whose body is being recorded, or -1
  // The invocation's arguments, held apart from the store.
  char args[NAMETEXT];
  uint16_t arg[MAXPARAMS];
  int nargs;
  char ExpansionBuffer[EXPANSIONMAX + 1];
};
extern MacroState mac;

// The character source of an expansion: reads the expansion text like the
// line source and, at its end, goes back to the saved source by itself.
int macrosource();
// The MACRO and ENDM directive handlers.
uint16_t do_macro(CharSource src);
uint16_t do_endm(CharSource src);
// A line read while a definition is open (macrodef): recorded in pass 1,
// listed in pass 2; an ENDM as its first word ends the definition.
void macroline(CharSource src, uint16_t lineno, const char *text);
// A statement whose operation word is a MACRO symbol: an invocation, or in
// pass 2 (and for a second definition) the MACRO statement of a macro that
// exists already.
void expandmacro(CharSource src, Symbol *sym, uint16_t lineno, const char *text);
// -p: every macro's index, parameters and body on the console.
void dumpmacros();
// Start-up state: an empty store, no macros.
void macreset();
