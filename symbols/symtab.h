// The one symbol table: every name the assembler knows (instruction
// patterns, directives, operators, labels, constants, segment names).
#pragma once
#include <cstddef>
#include <cstdint>

#include "run/run.h"  // CharSource

// Directive handlers read their own operands and return a byte count (data
// directives) or 0.  Operator handlers combine two 16-bit operands.
using DirHandler = uint16_t (*)(CharSource src);
using OpHandler = uint16_t (*)(uint16_t left, uint16_t right);

// The handler field holds either kind; the symbol type says which one it is,
// and it is always converted back to that kind before it is called.
using Handler = void (*)();
inline Handler dirhandler(DirHandler h) { return reinterpret_cast<Handler>(h); }
inline Handler ophandler(OpHandler h) { return reinterpret_cast<Handler>(h); }
inline DirHandler asdir(Handler h) { return reinterpret_cast<DirHandler>(h); }
inline OpHandler asop(Handler h) { return reinterpret_cast<OpHandler>(h); }

enum SymType : uint8_t {
  MNEMONIC = 1,
  PSUDOOP = 2,
  OPERATOR = 3,
  LABEL = 4,
  CONST = 5,
  BIT = 6,
  MACRO = 7,
  DEFINE = 8,
  STRUCT = 9,
  ADDRESSMODE = 10,
  SEGNAME = 11,
};

// Label flags; bits 2 and up hold the segment of a located label.
constexpr uint16_t EQUATED = 1;
constexpr uint16_t LOCATED = 2;

// The flag bits of a label located in segment seg, and the segment of a
// located label's flags.
constexpr uint16_t locatedin(int seg) { return static_cast<uint16_t>(seg * 4 + LOCATED); }
constexpr int segmentof(uint16_t flags) { return flags >> 2; }

struct Symbol {
  char *name;  // own copy; empty once undefsym has blanked it
  uint16_t flags;
  uint16_t value;
  uint8_t type;
  Handler handler;
  const char *text;  // replacement text of a DEFINE entry, else null
  uint16_t serial;   // creation number, shown by the symbol dump
  // A MACRO entry whose definition was refused (too many macros): its value
  // 0 names no body, so invoking it expands nothing.
  bool nobody;
  // The lookup index: the name's hash, the next name in the same index
  // bucket, and the next (younger) entry of the same name.
  uint32_t namehash;
  Symbol *bucketnext;
  Symbol *samename;
};

// 2083 is prime, which spreads the character-sum hash over the table.
constexpr int SYMSLOTS = 2083;

// Handlers in the order they were first stored, so the dump can name each
// one with a number that does not change between runs.
constexpr int MAXHANDLERS = 256;

// The table reports its failures through this routine (printf-style, returns
// 0); start-up points it at the assembler's error reporting.  While it is
// unset the failures are silent.
using Reporter = int (*)(const char *fmt, ...);

// The lookup index beside the slots: names hashed over this many buckets,
// each holding the oldest findable entry of every name that lands there.
// The slots stay what the table is (where each entry lands, the probe
// order, the dumps and reports); the index only finds, in one step on
// average, the entry that probing the slots would find.
constexpr int INDEXBUCKETS = 4096;

// Names, and the texts of text definitions, are copied into blocks of this
// size that are kept for the next run: clearing the table frees nothing.
constexpr int NAMEBLOCK = 64 * 1024;
constexpr int MAXNAMEBLOCKS = 64;

struct SymState {
  Symbol *symtab[SYMSLOTS];
  uint16_t created;  // entries made so far, for the serial numbers
  Handler knownhandlers[MAXHANDLERS];
  int nhandlers;
  int lasthandler;
  Reporter report;
  // Every entry sits in a slot, so there are never more records than slots.
  Symbol records[SYMSLOTS];
  int nrecords;
  Symbol *index[INDEXBUCKETS];
  char *names[MAXNAMEBLOCKS];
  int nameblock;    // the block being filled
  size_t nameused;  // bytes of it taken
};
extern SymState syms;

// Empties every slot (the records and name blocks are reused by the next
// entries); the reporting hook is kept.
void clearsyms();
// A copy of text that lives as long as the table's entries; null when no
// memory can be had.
char *symstrdup(const char *text);
int hashname(const char *name);
Symbol *findsym(const char *name);
Symbol *addsym(const char *name, uint8_t type, uint16_t value, Handler handler);
void addsymboth(const char *name, uint8_t type, uint16_t value, Handler handler);
// A further name for an existing symbol: same type, value, handler (and
// replacement text); flags 0.
void dupsym(const char *oldname, const char *newname);
void undefsym(const char *name, int report);
// The handler of entries that need none: does nothing, returns 0.
uint16_t noop(CharSource src);
const char *typename_(int code);  // `typename` is a C++ keyword
void sortsyms(int byname);

// A small number that identifies a handler routine, stable from run to run.
int handlerid(Handler h);
