// Operand encoding and the single path by which code bytes leave the
// assembler.
#include "instr/instr.h"
#include "object/object.h"
#include "run/run.h"

namespace {
constexpr uint8_t OP_JMP = 0x04;   // long jump: address bits 8-10 in bits 5-7
constexpr uint8_t OP_CALL = 0x14;  // long call: likewise
constexpr uint8_t OP_DJNZ = 0xE8;  // register number in bits 0-2

uint16_t page(uint16_t address) { return address >> 8; }
}  // namespace

void encode(uint16_t location, uint8_t opcode, uint8_t, uint16_t value, int reg) {
  if (run.pass == 1) return;
  uint16_t second = static_cast<uint16_t>(location + 1);
  if (opcode == OP_JMP || opcode == OP_CALL) {
    emitbyte(location, static_cast<uint8_t>(opcode | ((value >> 3) & 0xE0)));
    emitbyte(second, static_cast<uint8_t>(value & 0xFF));
  } else if (opcode == OP_DJNZ) {
    emitbyte(location, static_cast<uint8_t>(opcode | (reg & 7)));
    emitbyte(second, static_cast<uint8_t>(value & 0xFF));
    // The jump stays in the page of its operand byte, not of its opcode.
    if (page(second) != page(value)) error("Page crossing error for DJNZ");
  } else if ((opcode & 0x0F) == 0x02 || (opcode & 0x0F) == 0x06) {
    emitbyte(location, opcode);
    emitbyte(second, static_cast<uint8_t>(value & 0xFF));
    if (page(second) != page(value)) error("Page crossing error for Short Jump");
  } else {
    emitbyte(location, opcode);
    emitbyte(second, static_cast<uint8_t>(value & 0xFF));
  }
}

void emitbyte(uint16_t address, uint8_t byte) {
  if (run.pass == 1) return;
  int16_t offset = static_cast<int16_t>(static_cast<uint16_t>(address - run.linestart));
  if (offset >= 0 && offset < LINEBYTES) run.LineBytes[offset] = byte;
  else error("memory overflow");
  objbyte(obj.objfile, static_cast<uint16_t>(address - obj.loadoffset), byte, 0);
}

void instrreset() {
  defs.OpcodeTable.clear();
  ins.curlabel = nullptr;
}
