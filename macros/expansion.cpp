// Macro expansion: the arguments are collected, the body is copied into the
// expansion buffer with every parameter reference replaced, and the text is
// assembled statement by statement through the macro character source.
#include <cstdio>
#include <cstring>

#include "instr/instr.h"
#include "listing/listing.h"
#include "macros/internal.h"
#include "macros/macros.h"
#include "run/check.h"
#include "run/input.h"
#include "run/location.h"
#include "run/run.h"
#include "scan/scan.h"

namespace {

bool isalnumc(int c) { return isletter(c) || isdigitc(c); }

}  // namespace

int macrosource() {
  int c = linesource();
  if (c == 0 && !scan.pos.lastadv) popsource();
  return c;
}

namespace {

// Position of the name among the macro's parameters, or -1.
int findparam(int index, const char *name) {
  const MacroEntry &m = mac.macros[index];
  for (int i = 0; i < m.nparams; ++i)
    if (std::strcmp(m.names + m.name[i], name) == 0) return i;
  return -1;
}

// Copies the body into dest with "@name" replaced by the argument of that
// parameter (empty when the invocation gave none) and "@@" by "@".  A
// reference to no parameter ends the copy there; so does the expansion's
// limit.
void substitute(int index, char *dest) {
  const MacroEntry &m = mac.macros[index];
  // A body that begins where the store is already full has nothing stored.
  uint32_t len = m.bodylen;
  const char *body = len ? mac.MacroStore + m.body : "";
  int out = 0;
  bool full = false;
  auto put = [&](char c) {
    if (out < EXPANSIONMAX) {
      dest[out++] = c;
      return true;
    }
    if (!full) error("macro expansion too long");
    full = true;
    return false;
  };
  for (uint32_t i = 0; i < len && !full;) {
    char c = body[i];
    if (c != '@') {
      put(c);
      ++i;
      continue;
    }
    if (i + 1 == len) break;  // a trailing "@" stands for nothing
    if (body[i + 1] == '@') {
      put('@');
      i += 2;
      continue;
    }
    char name[NAMETEXT];
    int n = 0;
    for (i += 1; i < len && isalnumc(body[i]); ++i)
      if (n < NAMETEXT - 1) name[n++] = body[i];
    name[n] = 0;
    int p = findparam(index, name);
    if (p < 0) {
      error("macro param %s not found", name);
      break;
    }
    if (p < mac.nargs)
      for (const char *a = mac.args + mac.arg[p]; *a && put(*a); ++a) {
      }
  }
  zassert(out <= EXPANSIONMAX);
  dest[out] = 0;
}

bool ismacrostatement(const char *word) {
  Symbol *s = findsym(word);
  return s && s->handler == dirhandler(do_macro);
}

// An invocation that expands nothing is listed as a row without bytes.
void refuse(uint16_t lineno, const char *text) { listline(lst.listfile, loc(), 0, lineno, text); }

}  // namespace

void expandmacro(CharSource src, Symbol *sym, uint16_t lineno, const char *text) {
  const char *word = readword(src);
  if (ismacrostatement(word)) {
    // The MACRO statement of a macro that exists: in pass 2 every definition,
    // in pass 1 a second one of the same name, whose body is recorded where
    // nothing refers to it.
    mac.macrodef = 1;
    mac.recording = -1;
    if (run.pass == 2) listline(lst.listfile, loc(), 0, lineno, text);
    return;
  }
  if (sym->nobody || sym->value >= mac.nmacros) {
    error("macro %s not defined", sym->name);
    return refuse(lineno, text);
  }
  if (inexpansion()) {
    // One expansion buffer, one saved character source: a macro cannot
    // expand inside another one.
    error("Nested macro call not supported");
    return refuse(lineno, text);
  }
  mac.nargs = collectlist(src, word, mac.args, mac.arg, "too many macro args");
  skipline(src);
  macalloc(0);
  substitute(sym->value, mac.ExpansionBuffer);
  pushexpansion();
  setline(mac.ExpansionBuffer);
  pushsource(macrosource);
  // Each call assembles one line of the text; at its end macrosource goes
  // back to the saved source by itself, after one more, empty statement.
  for (bool first = true; scan.cursource == macrosource; first = false)
    assembleline(macrosource, lineno, first ? text : "+\n");
  popinput();
}

uint16_t do_endm(CharSource) {
  if (scan.cursource != macrosource) error("Expansion: Too many ENDM statements");
  popsource();
  return 0;
}

void dumpmacros() {
  for (int i = 0; i < mac.nmacros; ++i) {
    const MacroEntry &m = mac.macros[i];
    std::printf("Macro %d\n", i);
    for (int p = 0; p < m.nparams; ++p) std::printf("{%s}\n", m.names + m.name[p]);
    if (m.bodylen) std::fwrite(mac.MacroStore + m.body, 1, m.bodylen, stdout);
    std::printf("\n");
  }
}
