// DEFINE, UNDEF and DUPSYM: the directives of text definitions and of the
// symbol table as a whole.  The rewriting of lines itself belongs to the
// scanner.
#include <cstring>

#include "directives/handlers.h"
#include "run/run.h"
#include "scan/scan.h"

uint16_t do_define(CharSource src) {
  char name[WORDMAX + 1];
  std::strcpy(name, readword(src));
  textdefs.substactive = true;
  // A name that exists, of any type, is left alone: in pass 2 this is every
  // name that a DEFINE entered in pass 1.
  if (findsym(name)) return 0;
  // The text is stored first: a definition without its text is not entered.
  const char *text = symstrdup(readfield(src));
  if (!text) return 0;
  if (Symbol *s = addsym(name, DEFINE, 0, dirhandler(noop))) s->text = text;
  return 0;
}

uint16_t do_undef(CharSource src) {
  const char *name = readword(src);
  if (run.pass == 1) undefsym(name, 1);
  return 0;
}

uint16_t do_dupsym(CharSource src) {
  char oldname[WORDMAX + 1];
  std::strcpy(oldname, readword(src));
  const char *newname = readfield(src);
  if (run.pass == 1) dupsym(oldname, newname);
  return 0;
}
