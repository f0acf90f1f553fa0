// The symbol table: open addressing with linear probing over a fixed number
// of slots.  Entries are never removed, only blanked, so that the probe paths
// through them stay intact; the oldest entry of a name hides later ones.
#include "symbols/symtab.h"

#include "run/check.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

SymState syms;

namespace {

template <class... Args>
void complain(const char *fmt, Args... args) {
  if (syms.report) syms.report(fmt, args...);
}

uint32_t indexhash(const char *name) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(name); *p; ++p) h = (h ^ *p) * 16777619u;
  return h;
}

Symbol *&bucketof(uint32_t h) { return syms.index[h & (INDEXBUCKETS - 1)]; }

// The oldest findable entry of a name, through the index.
Symbol *indexed(const char *name, uint32_t h) {
  for (Symbol *s = bucketof(h); s; s = s->bucketnext)
    if (s->namehash == h && std::strcmp(s->name, name) == 0) return s;
  return nullptr;
}

// A new entry joins the index behind the older entries of its name.
void indexadd(Symbol *s) {
  s->namehash = indexhash(s->name);
  Symbol *oldest = indexed(s->name, s->namehash);
  if (!oldest) {
    Symbol *&bucket = bucketof(s->namehash);
    s->bucketnext = bucket;
    bucket = s;
    return;
  }
  Symbol *last = oldest;
  while (last->samename) last = last->samename;
  last->samename = s;
}

// The oldest entry of its name leaves the index (before it is blanked); the
// next entry of that name, if any, takes its place.
void indexdrop(Symbol *s) {
  for (Symbol **link = &bucketof(s->namehash); *link; link = &(*link)->bucketnext) {
    if (*link != s) continue;
    if (Symbol *next = s->samename) {
      next->bucketnext = s->bucketnext;
      *link = next;
    } else {
      *link = s->bucketnext;
    }
    return;
  }
}

// The search the slots define: from the name's home slot along the probe
// path to the first empty slot.  Only the empty name needs it, since blanked
// entries all carry that name wherever their home slot lies.
Symbol *probe(const char *name) {
  int slot = hashname(name);
  for (int probes = 0; syms.symtab[slot] && probes < SYMSLOTS; ++probes) {
    if (std::strcmp(syms.symtab[slot]->name, name) == 0) return syms.symtab[slot];
    slot = (slot + 1) % SYMSLOTS;
  }
  return nullptr;
}

}  // namespace

void clearsyms() {
  for (auto &slot : syms.symtab) slot = nullptr;
  for (auto &bucket : syms.index) bucket = nullptr;
  syms.nrecords = 0;
  syms.nameblock = 0;
  syms.nameused = 0;
  syms.created = 0;
  syms.nhandlers = 0;
  syms.lasthandler = 0;
}

char *symstrdup(const char *text) {
  size_t n = std::strlen(text) + 1;
  if (n > NAMEBLOCK) return nullptr;
  if (syms.names[syms.nameblock] && syms.nameused + n > NAMEBLOCK) {
    if (syms.nameblock + 1 >= MAXNAMEBLOCKS) return nullptr;
    ++syms.nameblock;
    syms.nameused = 0;
  }
  char *&block = syms.names[syms.nameblock];
  if (!block) block = new (std::nothrow) char[NAMEBLOCK];
  if (!block) return nullptr;
  zassert(syms.nameused + n <= NAMEBLOCK);
  char *copy = block + syms.nameused;
  std::memcpy(copy, text, n);
  syms.nameused += n;
  return copy;
}

int hashname(const char *name) {
  uint16_t sum = 0;
  for (const char *p = name; *p; ++p) sum = static_cast<uint16_t>(sum + static_cast<int8_t>(*p));
  uint16_t h = static_cast<uint16_t>(sum * 29u);
  return h % SYMSLOTS;
}

// Slots only ever fill up, and a new entry takes the first free slot on its
// name's probe path, so the entries of one name lie along that path in the
// order they were made: the first one the probe meets is the oldest one not
// blanked, which is what the index keeps.
Symbol *findsym(const char *name) {
  if (!name[0]) return probe(name);
  Symbol *s = indexed(name, indexhash(name));
  zassert(s == probe(name));  // the index finds what the slots hold
  return s;
}

Symbol *addsym(const char *name, uint8_t type, uint16_t value, Handler handler) {
  int slot = hashname(name);
  for (int probes = 0; syms.symtab[slot] && probes < SYMSLOTS; ++probes) slot = (slot + 1) % SYMSLOTS;
  if (syms.symtab[slot]) {
    complain("Symbol table entry full");
    return nullptr;
  }
  if (syms.nrecords >= SYMSLOTS) {
    complain("No symbol space left for structures");
    return nullptr;
  }
  char *copy = symstrdup(name);
  if (!copy) {
    complain("No symbol space left for strings");
    return nullptr;
  }
  zassert(syms.nrecords < SYMSLOTS);
  Symbol *s = &syms.records[syms.nrecords++];
  *s = Symbol{};
  s->name = copy;
  s->flags = 0;
  s->value = value;
  s->type = type;
  s->handler = handler;
  s->serial = syms.created++;
  handlerid(handler);
  syms.symtab[slot] = s;
  indexadd(s);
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
  if (!s) return;
  s->nobody = old->nobody;
  // Each entry has its own copy of a replacement text.
  if (old->text) s->text = symstrdup(old->text);
}

void undefsym(const char *name, int report) {
  Symbol *s = findsym(name);
  if (s) {
    if (s->name[0]) indexdrop(s);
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

namespace {

// A stable merge sort of the entries, through a scratch array of its own
// (sorting allocates nothing).
Symbol *scratch[SYMSLOTS];

template <class Less>
void mergesort(Symbol **a, int n, Less less) {
  Symbol **from = a, **to = scratch;
  for (int width = 1; width < n; width *= 2) {
    for (int lo = 0; lo < n; lo += 2 * width) {
      int mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      int i = lo, j = mid, k = lo;
      while (i < mid && j < hi) to[k++] = less(from[j], from[i]) ? from[j++] : from[i++];
      while (i < mid) to[k++] = from[i++];
      while (j < hi) to[k++] = from[j++];
    }
    std::swap(from, to);
  }
  if (from != a) std::copy(from, from + n, a);
}

}  // namespace

void sortsyms(int byname) {
  // Empty slots sort after every entry: the entries are moved to the front
  // in slot order first, so only they are compared.  The sort is stable, so
  // entries with equal keys keep their slot order and a second report sorts
  // alike.
  int n = 0;
  for (Symbol *s : syms.symtab)
    if (s) syms.symtab[n++] = s;
  std::fill(syms.symtab + n, std::end(syms.symtab), nullptr);
  if (byname) mergesort(syms.symtab, n, [](const Symbol *a, const Symbol *b) { return std::strcmp(a->name, b->name) < 0; });
  else mergesort(syms.symtab, n, [](const Symbol *a, const Symbol *b) { return a->value < b->value; });
}

int handlerid(Handler h) {
  // The last handler asked for is the next one asked for nearly always
  // (entries are registered in runs of one kind).
  if (syms.nhandlers > 0 && syms.knownhandlers[syms.lasthandler] == h) return syms.lasthandler;
  for (int i = 0; i < syms.nhandlers; ++i)
    if (syms.knownhandlers[i] == h) return syms.lasthandler = i;
  if (syms.nhandlers < MAXHANDLERS) {
    syms.knownhandlers[syms.nhandlers] = h;
    return syms.lasthandler = syms.nhandlers++;
  }
  return MAXHANDLERS;
}
