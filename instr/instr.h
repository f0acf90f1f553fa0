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

struct InstrState {
  std::vector<OpcodeEntry> OpcodeTable;  // sized to the definitions file
  Symbol *curlabel = nullptr;
  uint16_t linestart = 0;
  uint8_t LineBytes[LINEBYTES] = {};
};
extern InstrState ins;

void loaddefs(const char *name);
void assembleline(CharSource src, int pass, uint16_t lineno, const char *text);
void encode(uint16_t location, uint8_t opcode, uint8_t length, uint16_t value, int reg);
void emitbyte(uint16_t address, uint8_t byte);
void instrreset();
