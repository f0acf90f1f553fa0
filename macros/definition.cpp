// Macro definition: the MACRO statement records the parameter names, the
// lines up to the first plain ENDM are recorded as the body, once, in pass 1.
#include <cstring>

#include "instr/instr.h"
#include "listing/listing.h"
#include "macros/internal.h"
#include "macros/macros.h"
#include "run/check.h"
#include "run/files.h"
#include "run/location.h"
#include "run/run.h"
#include "scan/scan.h"

MacroState mac;

uint32_t macalloc(uint32_t n) {
  uint32_t begin = mac.used;
  mac.used += n;
  if (mac.used >= MACROSTORE) error("out of macro mem at %x", static_cast<unsigned>(begin));
  return begin;
}

namespace {

// Writes text into the store only where all of it fits: the store is never
// written beyond its end.
bool storewrite(uint32_t at, const char *text, uint32_t n) {
  if (at > MACROSTORE || n > MACROSTORE - at) return false;
  std::memcpy(mac.MacroStore + at, text, n);
  return true;
}

// The store's accounting: every body lies inside the store and below what
// has been taken of it.
bool storesound() {
  if (mac.nmacros > MAXMACROS) return false;
  for (int i = 0; i < mac.nmacros; ++i) {
    const MacroEntry &m = mac.macros[i];
    if (m.bodylen && (m.body > MACROSTORE || m.bodylen > MACROSTORE - m.body || m.body + m.bodylen > mac.used)) return false;
    if (m.nparams < 0 || m.nparams > MAXPARAMS) return false;
  }
  return true;
}

// Definition-depth bookkeeping when a definition ends.
void enddefinition() {
  if (run.pass != 1) return;
  if (mac.macrodepth > 0) --mac.macrodepth;
  else error("Definition: Too many ENDM statements");
}

// Records the parameters of a new macro and starts recording its body;
// returns its index (0 when no macro can be defined any more).
uint16_t definemacro(CharSource src) {
  if (mac.nmacros >= MAXMACROS) {
    error("too many macro defs");
    return 0;
  }
  mac.macrodef = 1;
  MacroEntry &m = mac.macros[mac.nmacros];
  m.nparams = collectlist(src, readword(src), m.names, m.name, "too many macro params");
  uint32_t names = 0;
  for (int i = 0; i < m.nparams; ++i) names += static_cast<uint32_t>(std::strlen(m.names + m.name[i]) + 1);
  macalloc(names);
  macalloc(static_cast<uint32_t>(2 * m.nparams + 2));  // the table and its end marker
  m.body = macalloc(0);
  m.bodylen = 0;
  mac.recording = mac.nmacros;
  return mac.nmacros++;
}

// One body line as recorded: its line feed becomes a blank followed by a
// line feed (a line without one, the last of a file, gets both).
void recordline(const char *line) {
  char rec[LINEMAX + 3];
  size_t n = std::strlen(line);
  if (n > LINEMAX) n = LINEMAX;
  if (n > 0 && line[n - 1] == '\n') --n;
  std::memcpy(rec, line, n);
  rec[n++] = ' ';
  rec[n++] = '\n';
  uint32_t at = macalloc(static_cast<uint32_t>(n));
  // Only a line that fits whole is kept; once one is dropped the store is
  // full, so the body stays a run of whole lines.
  if (!storewrite(at, rec, static_cast<uint32_t>(n))) return;
  if (mac.recording >= 0) {
    MacroEntry &m = mac.macros[mac.recording];
    if (m.body + m.bodylen == at) m.bodylen += static_cast<uint32_t>(n);
  }
  zassert(storesound());
}

bool isendm(const char *word) {
  Symbol *s = findsym(word);
  return s && s->handler == dirhandler(do_endm);
}

}  // namespace

uint16_t do_macro(CharSource src) {
  Symbol *label = ins.curlabel;
  if (!label) {
    error("macro without name");
  } else if (label->type != LABEL) {
    error("Illegal name for macro");
  } else {
    label->type = MACRO;
    bool refused = mac.nmacros >= MAXMACROS;
    label->value = definemacro(src);
    label->nobody = refused;
  }
  if (run.pass == 1) ++mac.macrodepth;
  return 0;
}

void macroline(CharSource src, uint16_t lineno, const char *text) {
  dropch();
  if (isendm(readword(src))) {
    if (run.pass == 1) {
      uint32_t at = macalloc(1);
      storewrite(at, "", 1);
    }
    mac.macrodef = 0;
    mac.recording = -1;
    enddefinition();
  } else if (run.pass == 1) {
    recordline(text);
  }
  if (run.pass == 2) listline(lst.listfile, loc(), 0, lineno, text);
}

void macreset() {
  mac.used = 0;
  mac.nmacros = 0;
  mac.macrodef = 0;
  mac.macrodepth = 0;
  mac.recording = -1;
  mac.nargs = 0;
  mac.ExpansionBuffer[0] = 0;
}
