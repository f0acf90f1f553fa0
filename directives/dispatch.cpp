// The directive table and dispatch by listing class.
#include <cstring>
#include <iterator>

#include "directives/directives.h"
#include "directives/handlers.h"
#include "instr/instr.h"
#include "listing/listing.h"
#include "macros/macros.h"
#include "run/location.h"
#include "scan/scan.h"

// Two tables tie directive names to a handler and a listing class, and enter turns their rows into
// symbols that carry the class as their value. For a directive statement, rundirective calls the
// handler and lists the line; the class decides which comes first and which number is shown.
// namesdirective searches the tables themselves, not the symbols. The settings in dirs are shared
// with the handlers, and whatever is set before dirreset is lost.
DirState dirs;

namespace {

struct DirDef {
  const char *name;
  DirHandler handler;
  uint16_t listclass;
};

// Insertion order is behaviour: it decides the slot of every name, and so
// the order of the dumps and of entries with equal values in the reports.
constexpr DirDef basedirs[] = {
    {"ORG", do_org, LIST_BEFORE},
    {"CSEG", do_cseg, LIST_AFTER},
    {"DSEG", do_dseg, LIST_AFTER},
    {"SEG", do_seg, LIST_AFTER},
    {"ASEG", do_seg, LIST_AFTER},
    {"=", do_equ, LIST_VALUE},
    {"EQU", do_equ, LIST_VALUE},
    {"DATA", do_data, LIST_VALUE},
    {"SET", do_set, LIST_VALUE},
    {"BIT", do_bit, LIST_VALUE},
    {"DB", do_db, LIST_DATA},
    {"DW", do_dw, LIST_DATA},
    {"DS", do_ds, LIST_DATA},
    {"END", noop, LIST_BEFORE},
    {"$INTEL", do_intel, LIST_BEFORE},
    {"$MACROFILE", do_macrofile, LIST_BEFORE},
    {"DEBUG", do_debug, LIST_BEFORE},
    {"XREF", do_xref, LIST_BEFORE},
    {"GEN", do_gen, LIST_BEFORE},
    {"NOGEN", do_nogen, LIST_BEFORE},
    {"TITLE", do_title, LIST_BEFORE},
    {"PAGELENGTH", do_pagelength, LIST_BEFORE},
    {"PAGEWIDTH", do_pagewidth, LIST_BEFORE},
    {"PAGE", do_page, LIST_BEFORE},
    {"EJECT", do_eject, LIST_BEFORE},
    {"EJE", do_eject, LIST_BEFORE},
    {"LIST", do_list, LIST_BEFORE},
    {"NOLIST", do_nolist, LIST_BEFORE},
    {"INCLUDE", do_include, LIST_BEFORE},
    {"PRINT", do_print, LIST_BEFORE},
    {"OBJECT", do_object, LIST_BEFORE},
    {"SYMBOLS", do_symbols, LIST_BEFORE},
    {"FILLBYTE", do_fillbyte, LIST_BEFORE},
    {"BASE", do_base, LIST_BEFORE},
    {"DEFINE", do_define, LIST_BEFORE},
    {"UNDEF", do_undef, LIST_BEFORE},
    {"DUPSYM", do_dupsym, LIST_BEFORE},
    {"MACRO", do_macro, LIST_BEFORE},
    {"ENDM", do_endm, LIST_BEFORE},
    {"IF", do_if, LIST_BEFORE},
    {"IFDEF", do_ifdef, LIST_BEFORE},
    {"IFNDEF", do_ifndef, LIST_BEFORE},
    {"ELSE", do_else, LIST_BEFORE},
    {"ELSEIF", do_elseif, LIST_BEFORE},
    {"ENDIF", do_endif, LIST_BEFORE},
};

// The "$" names of Intel mode, each with the handler of its plain form.
constexpr DirDef inteldirs[] = {
    {"$DEBUG", do_debug, LIST_BEFORE},   {"$XREF", do_xref, LIST_BEFORE},
    {"$GEN", do_gen, LIST_BEFORE},       {"$NOGEN", do_nogen, LIST_BEFORE},
    {"$TITLE", do_title, LIST_BEFORE},   {"$PAGELENGTH", do_pagelength, LIST_BEFORE},
    {"$PAGEWIDTH", do_pagewidth, LIST_BEFORE}, {"$PAGE", do_page, LIST_BEFORE},
    {"$EJECT", do_eject, LIST_BEFORE},   {"$EJE", do_eject, LIST_BEFORE},
    {"$LIST", do_list, LIST_BEFORE},     {"$NOLIST", do_nolist, LIST_BEFORE},
    {"$INCLUDE", do_include, LIST_BEFORE},
};

void enter(const DirDef &d) {
  // "=" has no letters, so its lower-case form would only be a hidden copy.
  if (!std::strcmp(d.name, "=")) addsym(d.name, PSUDOOP, d.listclass, dirhandler(d.handler));
  else addsymboth(d.name, PSUDOOP, d.listclass, dirhandler(d.handler));
}

}  // namespace

void regdirectives() {
  // The line rewriting stops at a DEFINE statement: it knows it by this.
  textdefs.definehandler = dirhandler(do_define);
  // The value is the segment number: SEG _DATA makes segment 1 current, just as DSEG does.
  addsym("_CODE", SEGNAME, 0, dirhandler(noop));
  addsym("_DATA", SEGNAME, 1, dirhandler(noop));
  for (const auto &d : basedirs) enter(d);
}

void enterintel() {
  for (const auto &d : inteldirs) enter(d);
  regwordops();
}

void regintel() {
  if (dirs.intelmode) return;
  enterintel();
  dirs.intelmode = 1;
}

// The symbol must have been entered through dirhandler: asdir turns the stored pointer back into a
// DirHandler, and the call is valid only if it was one.
void rundirective(Symbol *sym, CharSource src, uint16_t lineno, uint16_t linestart,
                  const char *text) {
  DirHandler handler = asdir(sym->handler);
  switch (sym->value) {
    case LIST_DATA: {
      uint16_t n = handler(src);
      // The handler has moved the counter by now, so the start is passed in: DB 1,2 at 0100
      // returns 2 and leaves loc() at 0102.
      listline(lst.listfile, linestart, n, lineno, text);
      break;
    }
    case LIST_VALUE:
      handler(src);
      // The label is read after the handler, so a value just given to it is the one listed;
      // without a label the line shows 0.
      listline(lst.listfile, ins.curlabel ? ins.curlabel->value : 0, -1, lineno, text);
      break;
    case LIST_AFTER:
      handler(src);
      // After DSEG this is already the counter of segment 1.
      listline(lst.listfile, loc(), 0, lineno, text);
      break;
    default:
      // Listing first lets ORG show the counter it is about to replace, and puts an INCLUDE line
      // ahead of its file's lines.
      listline(lst.listfile, loc(), 0, lineno, text);
      handler(src);
      break;
  }
}

namespace {
// Both strings must end together, so EJE does not match EJECT. With lower set, the table name is
// folded but the word is not: "org" matches ORG, "Org" matches in neither mode.
bool samename(const char *name, const char *word, bool lower) {
  for (; *name && *word; ++name, ++word) {
    char c = lower && *name >= 'A' && *name <= 'Z' ? static_cast<char>(*name + 32) : *name;
    if (c != *word) return false;
  }
  return *name == *word;
}
}  // namespace

bool namesdirective(const char *word) {
  // The arrays decay to pointers in this list and lose their length, so the end is looked up again
  // for each table.
  for (const auto *table : {std::begin(basedirs), std::begin(inteldirs)}) {
    const DirDef *end = table == std::begin(basedirs) ? std::end(basedirs) : std::end(inteldirs);
    for (const DirDef *d = table; d != end; ++d)
      if (samename(d->name, word, false) || samename(d->name, word, true)) return true;
  }
  return false;
}

// ASEG needs no test of its own, as it shares do_seg with SEG.
bool moveslabel(Handler h) {
  return h == dirhandler(do_org) || h == dirhandler(do_cseg) || h == dirhandler(do_dseg) ||
         h == dirhandler(do_seg);
}

// This also empties the list of included files and turns Intel mode off, but leaves symbols
// already entered in place.
void dirreset() {
  dirs = DirState{};
  cond = CondState{};
}
