// Instruction assembly: the instruction-set file, the statement assembler,
// the operand encoder and the single path of every code byte.
#pragma once
#include <cstdint>
#include <vector>

#include "run/run.h"
#include "symbols/symtab.h"

struct OpcodeEntry {
  uint8_t opcode;
  uint8_t length;
};

// The instruction patterns of the definitions file; a MNEMONIC entry's
// value is its index here.
struct DefsState {
  std::vector<OpcodeEntry> OpcodeTable;  // sized to the definitions file
};
extern DefsState defs;

// What the statement assembler hands to the directives and the macros,
// which sit above it: start-up points these at them, and a reset keeps them.
struct StatementHooks {
  // Whether conditional assembly drops the statement whose first word this is.
  bool (*skipthisline)(const char *word) = nullptr;
  // Runs a directive statement and lists it as its listing class says.
  void (*rundirective)(Symbol *sym, CharSource src, uint16_t lineno, uint16_t linestart, const char *text) = nullptr;
  // Whether a directive handler moves the label of its statement.
  bool (*moveslabel)(Handler h) = nullptr;
  // A statement whose operation word is a MACRO symbol.
  void (*expandmacro)(CharSource src, Symbol *sym, uint16_t lineno, const char *text) = nullptr;
  // Whether the word is the name of a directive of the language, registered
  // now or not (the "$" forms outside Intel mode), in the letter cases the
  // table enters.
  bool (*namesdirective)(const char *word) = nullptr;
};

// The statement being assembled (its start and its code bytes are the
// run's: run.linestart, run.LineBytes).
struct InstrState {
  Symbol *curlabel = nullptr;  // its label, kept from statement to statement
  StatementHooks hooks;
};
extern InstrState ins;

// Reads the definitions file into the symbol table and OpcodeTable; a file
// that cannot be opened or read ends the run.
void loaddefs(const char *name);
// Assembles one statement from src (label, operation, operands) and lists
// it with text; the rest of the statement is consumed on return.
void assembleline(CharSource src, uint16_t lineno, const char *text);
// Pass 2: the two code bytes of an instruction with an operand byte.
void encode(uint16_t location, uint8_t opcode, uint8_t length, uint16_t value, int reg);
// Pass 2: one code byte into LineBytes and to the object output.
void emitbyte(uint16_t address, uint8_t byte);
void instrreset();
