// Text definitions: once a DEFINE has given a name to a piece of text,
// every source line is rewritten before it is assembled, each defined name
// replaced by its text.  The DEFINE, UNDEF and DUPSYM directives themselves
// are among the directives.
#include <cstring>

#include "run/check.h"
#include "run/files.h"
#include "run/run.h"
#include "scan/scan.h"

DefineState textdefs;

namespace {

// Replaces every occurrence of name in line by text, from the line's first
// character on, with no regard to words, quotes or comments: the line as a
// whole is rewritten once the name has been met as a word.  The search goes
// on after each inserted text, so a text that holds its own name does not
// grow for ever.  Returns the offset, in the new line, just after the text
// that replaced the occurrence at wordpos.  A line that would grow past
// LINEMAX characters is cut there (*cut is set).
int replaceall(char *line, const char *name, const char *text, int wordpos, bool *cut) {
  size_t nlen = std::strlen(name);
  size_t tlen = std::strlen(text);
  char out[LINEMAX + 1];
  int o = 0;
  int resume = -1;
  auto put = [&](char c) {
    if (o < LINEMAX) out[o++] = c;
    else *cut = true;
  };
  for (const char *p = line; *p;) {
    if (nlen > 0 && std::strncmp(p, name, nlen) == 0) {
      int at = static_cast<int>(p - line);
      for (size_t i = 0; i < tlen; ++i) put(text[i]);
      if (at <= wordpos && wordpos < at + static_cast<int>(nlen)) resume = o;
      p += nlen;
    } else {
      put(*p++);
    }
  }
  zassert(o <= LINEMAX);
  out[o] = 0;
  std::memcpy(line, out, static_cast<size_t>(o) + 1);
  return resume < 0 ? o : resume;
}

}  // namespace

namespace {

// Text definitions met so far, to tell cheaply that a line holds none of
// their names, so that it cannot change and need not be scanned word by
// word.  Entries are taken from the symbol records as they are made (a
// definition is made by DEFINE or copied by DUPSYM, and its type never
// changes); past a few dozen names the test would cost more than it saves.

bool mayhavename(const char *line) {
  for (; textdefs.seen < syms.nrecords; ++textdefs.seen) {
    const Symbol &s = syms.records[textdefs.seen];
    if (s.type != DEFINE) continue;
    if (textdefs.nnames < QUICKNAMES) textdefs.names[textdefs.nnames] = &s;
    ++textdefs.nnames;
  }
  if (textdefs.nnames > QUICKNAMES) return true;
  zassert(textdefs.nnames >= 0 && textdefs.nnames <= QUICKNAMES);
  for (int i = 0; i < textdefs.nnames; ++i) {
    const char *name = textdefs.names[i]->name;
    // A blanked entry has no name left to find.
    if (name[0] && std::strstr(line, name)) return true;
  }
  return false;
}

}  // namespace

void substdefines(char *line) {
  if (!mayhavename(line)) return;
  bool cut = false;
  for (;;) {
    const char *w = readword(linesource);
    // Text between double quotes is passed over, unless the name has been
    // met outside them.
    if (w[0] == '"')
      do w = readword(linesource);
      while (w[0] && w[0] != '"');
    if (!w[0] || w[0] == ';') break;
    Symbol *s = findsym(w);
    if (!s) continue;
    // Scanning never reaches the name and text of a DEFINE line.
    if (s->type == PSUDOOP && s->handler == textdefs.definehandler) break;
    if (s->type != DEFINE) continue;
    int resume = replaceall(line, s->name, s->text ? s->text : "", scan.wordcol, &cut);
    // The text that replaced the word is not scanned again.
    setline(line);
    seekcolumn(resume);
  }
  if (cut) error("Line too long after substitution");
}

void definesreset() {
  Handler definehandler = textdefs.definehandler;
  textdefs = DefineState{};
  textdefs.definehandler = definehandler;
}
