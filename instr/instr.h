// Instruction assembly: the instruction-set file, the statement assembler,
// the operand encoder and the single path of every code byte.
#pragma once
#include <cstdint>
#include <vector>

#include "symbols/symtab.h"

struct OpcodeEntry {
  uint8_t opcode;
  uint8_t length;
};

// One buffer of code bytes per statement, for the listing: 8192 covers the
// largest table a single DB or DS can usefully list.
constexpr int LINEBYTES = 8192;

// The instruction patterns of the definitions file; a MNEMONIC entry's
// value is its index here.
struct DefsState {
  std::vector<OpcodeEntry> OpcodeTable;  // sized to the definitions file
};
extern DefsState defs;

// The statement being assembled.
struct InstrState {
  Symbol *curlabel = nullptr;  // its label, kept from statement to statement
  uint16_t linestart = 0;      // the location counter at its start
  uint8_t LineBytes[LINEBYTES] = {};  // its code bytes, for the listing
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
