// The statement assembler: label field, operation lookup by word or by
// pattern key, and instruction assembly.
#include <cstring>

#include "instr/instr.h"
#include "listing/listing.h"
#include "run/location.h"
#include "run/run.h"
#include "scan/scan.h"

InstrState ins;

namespace {

bool iscomment(const char *w) { return w[0] == 0 || w[0] == ';' || w[0] == '*'; }

// The operand text of a pattern is part of one statement: a source line or
// a line of an expansion text, so this holds it whole.
constexpr int OPERANDMAX = 320;

// The operand text of a pattern runs up to white space, '#', ';' or the end.
void readoperand(CharSource src, char (&text)[OPERANDMAX + 1]) {
  skipblanks(src);
  int n = 0;
  for (;;) {
    int c = getch(src);
    if (c == 0 || iswhite(c) || c == '#' || c == ';') break;
    if (n < OPERANDMAX) text[n++] = static_cast<char>(c);
  }
  ungetch();
  text[n] = 0;
}

// The instruction pattern of the word run together with its operand text
// (MOVA, for MOV A,#12H), or null.
Symbol *pattern(const char *word, const char *operand) {
  char key[WORDMAX + OPERANDMAX + 1];
  size_t wordlen = std::strlen(word);
  std::memcpy(key, word, wordlen);
  std::memcpy(key + wordlen, operand, std::strlen(operand) + 1);
  Symbol *pat = findsym(key);
  return pat && pat->type == MNEMONIC ? pat : nullptr;
}

// -e: an operand byte whose value is neither a byte nor a negative byte
// (FF00 to FFFF, so -1, ~5 and NOT X pass) loses its high bits unseen.
bool fitsbyte(uint16_t v) { return v <= 0x00FF || v >= 0xFF00; }

// -e: a label in column 1 that is a directive name, or that with the operand
// text after it forms an instruction pattern, is almost always an operation
// typed one column too far left.  The look-ahead puts the scanner back
// exactly as it was (the macro source may have gone back to the line source
// at the end of its text), so the statement is assembled as without it.
bool operationname(CharSource src, const char *word) {
  if (ins.hooks.namesdirective && ins.hooks.namesdirective(word)) return true;
  ScanPos before = savescan();
  char operand[OPERANDMAX + 1];
  readoperand(src, operand);
  restorescan(before);
  return pattern(word, operand) != nullptr;
}

// The operand of a two-byte form reached by its pattern key follows a '#';
// one reached by the word alone is an address (DJNZ: a register first).
void instruction(CharSource src, uint16_t lineno, const char *text, const Symbol *sym, bool bykey) {
  uint16_t at = loc();
  if (sym->value >= defs.OpcodeTable.size()) return;
  OpcodeEntry op = defs.OpcodeTable[sym->value];
  if (op.length == 1) {
    emitbyte(at, op.opcode);
    listline(lst.listfile, at, 1, lineno, text);
  } else {
    int reg = 0;
    if (!bykey && op.opcode == 0xE8) {
      const char *r = readword(src);
      if (!((r[0] == 'R' || r[0] == 'r') && r[1] >= '0' && r[1] <= '7')) error("Register expected for DJNZ");
      reg = r[0] ? r[1] - '0' : 0;
      if (std::strcmp(readword(src), ",") != 0) error("Comma expected for DJNZ");
    } else if (bykey) {
      if (std::strcmp(readword(src), "#") != 0) error(" # expected for const expressions");
    }
    uint16_t value = evaluate(src);
    // Only pass 2 knows every label: in pass 1 a forward reference is FFFF,
    // so #LATER-100H would be judged by a value it never has.
    if (bykey && run.extra_checks && run.pass == 2 && !fitsbyte(value))
      error("Value %04x does not fit in a byte", value);
    encode(at, op.opcode, op.length, value, reg);
    listline(lst.listfile, at, op.length, lineno, text);
  }
  loc() = static_cast<uint16_t>(at + op.length);
}

}  // namespace

void assembleline(CharSource src, uint16_t lineno, const char *text) {
  int column1 = 0;
  skipblanks(src, &column1);
  char word[WORDMAX + 1];
  std::strcpy(word, readword(src));
  if (ins.hooks.skipthisline(word)) {
    skipline(src);
    return;
  }
  if (iscomment(word)) {
    listline(lst.listfile, loc(), 0, lineno, text);
    skipline(src);
    return;
  }

  // Label field.  A located label met again is checked once the operation
  // is known: ORG and the segment directives move their label by design.
  Symbol *label = nullptr;
  bool checkmove = false;
  uint16_t oldvalue = 0;
  bool fresh = false;  // the word in hand is not the one s was looked up for
  Symbol *s = findsym(word);
  // -e: the word in column 1 is a label (a new one, or one met again).
  if (run.extra_checks && column1 && (!s || s->type == LABEL || s->type == BIT) && operationname(src, word))
    error("Label '%s' : Instruction or directive name", word);
  if (s && (s->type == LABEL || s->type == BIT)) {
    label = s;
    checkmove = (s->flags & LOCATED) && s->value != loc();
    oldvalue = s->value;
    if (!(s->flags & EQUATED)) {
      s->value = loc();
      s->flags |= locatedin(seg.curseg);
    }
    ins.curlabel = s;
    std::strcpy(word, readword(src));
    fresh = true;
  } else if (s) {
    ins.curlabel = nullptr;
  } else if (column1) {
    Symbol *n = addsym(word, LABEL, loc(), dirhandler(noop));
    if (n) n->flags |= locatedin(seg.curseg);
    ins.curlabel = n;
    std::strcpy(word, readword(src));
    fresh = true;
  }

  run.linestart = loc();
  if (!std::strcmp(word, ":")) {
    std::strcpy(word, readword(src));
    fresh = true;
  }
  // Without a label the operation is the word already looked up.
  Symbol *op = iscomment(word) ? nullptr : fresh ? findsym(word) : s;

  if (checkmove) {
    bool moved = op && op->type == PSUDOOP && ins.hooks.moveslabel(op->handler);
    if (run.pass == 1) error("Label '%s' : Multiply defined", label->name);
    else if (!moved) error("Label '%s' : Value differs in pass 2  %04x/%04x", label->name, oldvalue, run.linestart);
  }

  if (iscomment(word)) {
    listline(lst.listfile, loc(), 0, lineno, text);
  } else if (op && op->type == MNEMONIC) {
    instruction(src, lineno, text, op, false);
  } else if (op && op->type == PSUDOOP) {
    ins.hooks.rundirective(op, src, lineno, run.linestart, text);
  } else if (op && op->type == MACRO) {
    ins.hooks.expandmacro(src, op, lineno, text);
  } else if (op && (op->type == LABEL || op->type == CONST)) {
    error("Label '%s' : Incorrect position", word);
    // ACK EQU 0FAH: the reason is not the position but the built-in name.
    if (run.extra_checks && builtinconstant(op)) error("Label '%s' : Built-in constant", word);
    listline(lst.listfile, loc(), 0, lineno, text);
  } else if (op) {
    error("String '%s' : Partially recognised", word);
    listline(lst.listfile, loc(), 0, lineno, text);
  } else {
    char operand[OPERANDMAX + 1];
    readoperand(src, operand);
    if (Symbol *pat = pattern(word, operand)) {
      instruction(src, lineno, text, pat, true);
    } else {
      error("String '%s %s' : Not recognised", word, operand);
      listline(lst.listfile, loc(), 0, lineno, text);
    }
  }
  skipline(src);
}
