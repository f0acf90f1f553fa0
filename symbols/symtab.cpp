// The symbol table: open addressing with linear probing over a fixed number
// of slots.  Entries are never removed, only blanked, so that the probe paths
// through them stay intact; the oldest entry of a name hides later ones.
#include "symbols/symtab.h"

#include <algorithm>
#include <iterator>
#include <cstring>
#include <new>

SymState syms;

namespace {

template <class... Args>
void complain(const char *fmt, Args... args) {
  if (syms.report) syms.report(fmt, args...);
}

void freesym(Symbol *s) {
  delete[] s->name;
  delete[] s->text;
  delete s;
}

}  // namespace

void clearsyms() {
  for (auto &slot : syms.symtab) {
    if (slot) freesym(slot);
    slot = nullptr;
  }
  syms.created = 0;
  syms.nhandlers = 0;
}

int hashname(const char *name) {
  uint16_t sum = 0;
  for (const char *p = name; *p; ++p) sum = static_cast<uint16_t>(sum + static_cast<int8_t>(*p));
  uint16_t h = static_cast<uint16_t>(sum * 29u);
  return h % SYMSLOTS;
}

Symbol *findsym(const char *name) {
  int slot = hashname(name);
  for (int probes = 0; syms.symtab[slot] && probes < SYMSLOTS; ++probes) {
    if (std::strcmp(syms.symtab[slot]->name, name) == 0) return syms.symtab[slot];
    slot = (slot + 1) % SYMSLOTS;
  }
  return nullptr;
}

Symbol *addsym(const char *name, uint8_t type, uint16_t value, Handler handler) {
  int slot = hashname(name);
  for (int probes = 0; syms.symtab[slot] && probes < SYMSLOTS; ++probes) slot = (slot + 1) % SYMSLOTS;
  if (syms.symtab[slot]) {
    complain("Symbol table entry full");
    return nullptr;
  }
  Symbol *s = new (std::nothrow) Symbol{};
  if (!s) {
    complain("No symbol space left for structures");
    return nullptr;
  }
  size_t len = std::strlen(name);
  s->name = new (std::nothrow) char[len + 1];
  if (!s->name) {
    delete s;
    complain("No symbol space left for strings");
    return nullptr;
  }
  std::memcpy(s->name, name, len + 1);
  s->flags = 0;
  s->value = value;
  s->type = type;
  s->handler = handler;
  s->text = nullptr;
  s->serial = syms.created++;
  s->nobody = false;
  handlerid(handler);
  syms.symtab[slot] = s;
  return s;
}

void addsymboth(const char *name, uint8_t type, uint16_t value, Handler handler) {
  addsym(name, type, value, handler);
  char lower[256];
  size_t i = 0;
  for (; name[i] && i < sizeof lower - 1; ++i)
    lower[i] = (name[i] >= 'A' && name[i] <= 'Z') ? static_cast<char>(name[i] + 32) : name[i];
  lower[i] = 0;
  addsym(lower, type, value, handler);
}

void dupsym(const char *oldname, const char *newname) {
  Symbol *old = findsym(oldname);
  if (!old) {
    complain("Unable to Dup symbol '%s'", oldname);
    return;
  }
  Symbol *s = addsym(newname, old->type, old->value, old->handler);
  if (s) s->nobody = old->nobody;
  if (s && old->text) {
    // Each entry owns its copy of a replacement text.
    size_t len = std::strlen(old->text);
    char *copy = new (std::nothrow) char[len + 1];
    if (copy) std::memcpy(copy, old->text, len + 1);
    s->text = copy;
  }
}

void undefsym(const char *name, int report) {
  Symbol *s = findsym(name);
  if (s) {
    s->name[0] = 0;
  } else if (report) {
    complain("Unable to Undef symbol '%s'", name);
  }
}

uint16_t noop(CharSource) { return 0; }

const char *typename_(int code) {
  static const char *const names[] = {"MNEMONIC", "PSUDOOP", "OPERATOR", "LABEL", "CONST", "BIT",
                                      "MACRO", "DEFINE", "STRUCT", "ADDRESSMODE", "SEGNAME"};
  if (code >= 1 && code <= 11) return names[code - 1];
  return "ILLEGAL";
}

void sortsyms(int byname) {
  // Empty slots sort after every entry.  The sort is stable, so entries with
  // equal keys keep their slot order and a second report sorts alike.
  auto cmp = [byname](const Symbol *a, const Symbol *b) {
    if (!a || !b) return a != nullptr && b == nullptr;
    if (byname) return std::strcmp(a->name, b->name) < 0;
    return a->value < b->value;
  };
  std::stable_sort(std::begin(syms.symtab), std::end(syms.symtab), cmp);
}

int handlerid(Handler h) {
  for (int i = 0; i < syms.nhandlers; ++i)
    if (syms.knownhandlers[i] == h) return i;
  if (syms.nhandlers < MAXHANDLERS) {
    syms.knownhandlers[syms.nhandlers] = h;
    return syms.nhandlers++;
  }
  return MAXHANDLERS;
}
