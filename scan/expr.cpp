// The expression evaluator.  Two-operand operators are symbol entries whose
// value is the precedence and whose handler is the operation, so the
// evaluator itself knows only unary operators, brackets, "$", character
// constants and numbers.
#include <cstring>
#include <iterator>

#include "run/location.h"
#include "run/run.h"
#include "scan/scan.h"

// Computes 16-bit values from the statement's text, taking terms and operators from the scanner in
// turn. evaluate reads a first term, then has climb apply operators until none is pending;
// readterm calls itself for unary operators and evaluate for brackets. They share ev: pendingop
// holds an operator already read but not yet applied, and undefined records that a label had no
// value yet. Errors are reported and a substitute value is returned, so the caller gets a number
// either way.
EvalState ev;

namespace {

uint16_t readterm(CharSource src);

// Counts are taken modulo 256: 257 shifts by 1, and 256 leaves the operand unchanged.
uint16_t shiftcount(uint16_t r) { return r % 256; }

uint16_t op_bit(uint16_t a, uint16_t b) { return bitaddress(a, b); }
uint16_t op_lor(uint16_t a, uint16_t b) { return (a || b) ? 1 : 0; }
uint16_t op_land(uint16_t a, uint16_t b) { return (a && b) ? 1 : 0; }
uint16_t op_or(uint16_t a, uint16_t b) { return a | b; }
uint16_t op_xor(uint16_t a, uint16_t b) { return a ^ b; }
uint16_t op_and(uint16_t a, uint16_t b) { return a & b; }
uint16_t op_eq(uint16_t a, uint16_t b) { return a == b; }
uint16_t op_ne(uint16_t a, uint16_t b) { return a != b; }
// Comparisons are unsigned, so -1 < 1 gives 0, because -1 is held as 0FFFFH.
uint16_t op_lt(uint16_t a, uint16_t b) { return a < b; }
uint16_t op_le(uint16_t a, uint16_t b) { return a <= b; }
uint16_t op_gt(uint16_t a, uint16_t b) { return a > b; }
uint16_t op_ge(uint16_t a, uint16_t b) { return a >= b; }
uint16_t op_shl(uint16_t a, uint16_t b) {
  uint16_t n = shiftcount(b);
  // Counts of 16 to 255 give 0; without this test a count of 32 or more would be undefined on a
  // 32-bit int.
  return n >= 16 ? 0 : static_cast<uint16_t>(a << n);
}
uint16_t op_shr(uint16_t a, uint16_t b) {
  uint16_t n = shiftcount(b);
  return n >= 16 ? 0 : static_cast<uint16_t>(a >> n);
}
uint16_t op_add(uint16_t a, uint16_t b) { return static_cast<uint16_t>(a + b); }
uint16_t op_sub(uint16_t a, uint16_t b) { return static_cast<uint16_t>(a - b); }
// Both operands would otherwise be promoted to int, where 0FFFFH * 0FFFFH overflows; unsigned
// arithmetic wraps and the cast keeps the low 16 bits.
uint16_t op_mul(uint16_t a, uint16_t b) { return static_cast<uint16_t>(static_cast<unsigned>(a) * b); }
// A zero divisor has no result of its own; say so and go on with 0.
uint16_t op_div(uint16_t a, uint16_t b) {
  if (b == 0) return error("Division by zero");
  return a / b;
}
uint16_t op_mod(uint16_t a, uint16_t b) {
  if (b == 0) return error("Division by zero");
  return a % b;
}

struct OpDef {
  const char *name;
  int16_t precedence;
  OpHandler fn;
};

// Higher precedence binds tighter; "." binds loosest of all so that
// 20H+1.3 names bit 3 of 21H.
constexpr OpDef symbolops[] = {
    {".", 1, op_bit},   {"||", 2, op_lor},  {"&&", 3, op_land}, {"|", 4, op_or},
    {"^", 5, op_xor},   {"&", 6, op_and},   {"==", 7, op_eq},   {"!=", 7, op_ne},
    {"<", 8, op_lt},    {"<=", 8, op_le},   {">", 8, op_gt},    {">=", 8, op_ge},
    {"<<", 9, op_shl},  {">>", 9, op_shr},  {"+", 10, op_add},  {"-", 10, op_sub},
    {"*", 11, op_mul},  {"/", 11, op_div},  {"%", 11, op_mod},
};

// The Intel words.  SHR is entered with the left shift and SHL with the
// right shift: sources written for this assembler rely on that pairing.
constexpr OpDef wordops[] = {
    {"OR", 4, op_or},   {"XOR", 5, op_xor}, {"AND", 6, op_and}, {"EQ", 7, op_eq},
    {"NE", 7, op_ne},   {"LT", 8, op_lt},   {"LE", 8, op_le},   {"GT", 8, op_gt},
    {"GE", 8, op_ge},   {"SHR", 9, op_shl}, {"SHL", 9, op_shr}, {"DIV", 11, op_div},
    {"MOD", 11, op_mod},
};

uint16_t applyop(uint16_t left, Symbol *op, uint16_t right) { return asop(op->handler)(left, right); }

int16_t precedence(const Symbol *op) { return static_cast<int16_t>(op->value); }

// Returns null where the expression ends, leaving the end, comma, semicolon or closing bracket
// unread for the caller. A word that is no operator also ends it, but is reported and already
// consumed.
Symbol *readop(CharSource src) {
  int c = skipblanks(src);
  if (c == 0 || c == ',' || c == ';' || c == ')') return nullptr;
  const char *w = readword(src);
  Symbol *s = findsym(w);
  if (!s) {
    error("String '%s' found where Operator expected", w);
    return nullptr;
  }
  if (s->type != OPERATOR) {
    error("%s '%s' found where Operator expected", typename_(s->type), w);
    return nullptr;
  }
  return s;
}

uint16_t climb(CharSource src, uint16_t left, Symbol *op) {
  uint16_t right = readterm(src);
  Symbol *next = readop(src);
  // Published before any deeper climb, which overwrites it with the operator it stopped at; the
  // loop in evaluate goes on from whatever is left here.
  ev.pendingop = next;
  if (next && precedence(next) > precedence(op)) return applyop(left, op, climb(src, right, next));
  return applyop(left, op, right);
}

uint16_t charconst(CharSource src) {
  const char *w = readword(src);
  int c;
  if (w[0] == '\\') {
    w = readword(src);
    c = escapechar(w[0]);
  } else {
    c = w[0];
  }
  // The code is sign-extended from 8 bits, so a character 0E9H becomes 0FFE9H.
  uint16_t value = static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(c)));
  if (getch(src) != '\'') ungetch();
  return value;
}

uint16_t symbolterm(const char *w) {
  Symbol *s = findsym(w);
  if (!s) {
    // An unknown name is entered as a label at once, with 0FFFFH standing in for its value, so a
    // forward reference can be evaluated; the caller learns of it through exprundefined.
    addsym(w, LABEL, 0xFFFF, dirhandler(noop));
    ev.undefined = true;
    return 0xFFFF;
  }
  if (s->type == LABEL || s->type == CONST || s->type == BIT) {
    if (s->type == LABEL && s->flags == 0) {
      ev.undefined = true;
      if (ev.report_undefined) error("Label '%s' : Undefined", w);
    }
    return s->value;
  }
  error("'%s' type %s is not permitted in expressions", w, typename_(s->type));
  return 0;
}

uint16_t readterm(CharSource src) {
  markpos();
  const char *w = readword(src);
  if (w[0] == 0 || w[0] == ';') {
    // The end of the statement or the comment stays for the caller.
    restorepos();
    return static_cast<uint16_t>(error("Value or Expression expected"));
  }
  // A unary operator takes just the next term: HIGH 1234H+1 is 12H+1, giving 13H.
  if (!std::strcmp(w, "~") || !std::strcmp(w, "not") || !std::strcmp(w, "NOT"))
    return static_cast<uint16_t>(~readterm(src));
  if (!std::strcmp(w, "-")) return static_cast<uint16_t>(-readterm(src));
  if (!std::strcmp(w, "HIGH")) return (readterm(src) >> 8) & 0xFF;
  if (!std::strcmp(w, "LOW")) return readterm(src) & 0xFF;
  if (w[0] == '(') {
    uint16_t value = evaluate(src);
    if (readword(src)[0] != ')') error("Unmatched Bracket in expression");
    return value;
  }
  if (!std::strcmp(w, "/")) w = readword(src);  // a leading "/" has no effect
  // Names beginning with "_" are symbols too, so _PASS can be tested.
  if (isletter(w[0]) || w[0] == '_') {
    char name[WORDMAX + 1];
    std::strcpy(name, w);
    return symbolterm(name);
  }
  if (w[0] == '$') return loc();
  if (w[0] == '\'') return charconst(src);
  return readnumber(w);
}

// readop knows operators only as symbol entries, so a table must be entered before an expression
// uses its words.
void enter(const OpDef *defs, size_t n) {
  for (size_t i = 0; i < n; ++i)
    addsym(defs[i].name, OPERATOR, static_cast<uint16_t>(defs[i].precedence), ophandler(defs[i].fn));
}

}  // namespace

// For 20H+1.3, climb returns 21H with "." pending, and the next round applies op_bit to 21H and 3.
uint16_t evaluate(CharSource src) {
  // Only the outermost call clears the flag; a bracketed part must not erase an undefined label
  // met earlier in the same expression.
  if (ev.depth == 0) ev.undefined = false;
  ++ev.depth;
  uint16_t value = readterm(src);
  ev.pendingop = readop(src);
  while (ev.pendingop) value = climb(src, value, ev.pendingop);
  --ev.depth;
  return value;
}

// Speaks for the latest outermost evaluate, so ask before evaluating anything else.
bool exprundefined() { return ev.undefined; }

void regoperators() { enter(symbolops, std::size(symbolops)); }

void regwordops() { enter(wordops, std::size(wordops)); }

// Bit 3 of 21H is 1 * 8 + 3 = 0BH; bit 1 of 90H is 91H. An address in neither range is reported
// and gives 0.
uint16_t bitaddress(uint16_t a, uint16_t b) {
  if (a >= 0x20 && a <= 0x2E) return static_cast<uint16_t>((a - 0x20) * 8 + b);
  if (a >= 0x80 && a <= 0xF0 && a % 8 == 0) return static_cast<uint16_t>(a + b);
  return static_cast<uint16_t>(error("Invalid Bit address"));
}

// This also switches report_undefined off, so it has to be set again afterwards where wanted.
void evalreset() { ev = EvalState{}; }
