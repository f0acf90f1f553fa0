// The expression evaluator with its operator entries, forward references
// over the two passes, bit addresses, and the built-in constants.
#include <string>
#include <vector>

#include "directives/directives.h"
#include "run/location.h"
#include "run/run.h"
#include "driver/driver.h"
#include "listing/listing.h"
#include "scan/scan.h"
#include "support.h"

namespace {

// Operators are ordinary symbol table entries that findsym returns, so a test body can evaluate at
// once only because they are entered here. A test that calls resetall has to call regoperators
// again before it evaluates anything.
class ExprTest : public Fresh {
 protected:
  void SetUp() override {
    Fresh::SetUp();
    regoperators();
  }
};

// The messages stand in the order in which they are printed. Their number is also the expected
// error count, so an empty list means that the expression must evaluate silently.
struct ExprCase {
  const char *text;
  uint16_t value;
  std::vector<std::string> messages;
};

// One bad character usually costs two messages: in 12A the A is first refused as a base suffix and
// then as a digit.
std::string numbase(char c) { return std::string("character '") + c + "' found while reading number base"; }
std::string numdigit(char c) { return std::string("character '") + c + "' found while reading number"; }
std::string notop(const char *w) { return std::string("String '") + w + "' found where Operator expected"; }

// Each row starts from a fresh state; `prepare` adds what the row needs.
void runcases(const std::vector<ExprCase> &cases, void (*prepare)() = nullptr) {
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    // The order matters: the reset comes first, then the operators, then `prepare`, whose entries
    // have to land in the table that the row is evaluated with.
    resetall();
    regoperators();
    if (prepare) prepare();
    EvalResult r = evalcapture(c.text);
    EXPECT_EQ(r.value, c.value);
    // The whole console text is compared, so an extra message or a different order fails as well
    // as a missing one.
    EXPECT_EQ(r.console, errlines(c.messages));
    EXPECT_EQ(r.errors, static_cast<int>(c.messages.size()));
  }
}

TEST_F(ExprTest, ValuesAndGrouping) {
  // Grouping is not plain precedence climbing. In 8|2*3+4 the * binds tighter than |, so 2*3 is
  // worked out first, but then 8|6 is combined at once to 14 and the 4 is added to that, giving
  // 18, although + ranks above |. Values are unsigned 16-bit and wrap: -1 is 0FFFFH, so -1<0 is
  // false and -1%10 is 65535%10, or 5. HIGH and LOW bind tighter than the binary operators: HIGH
  // 1234H+1 is 12H+1.
  runcases({
      {"1+2*3*4", 28, {}},  // (1+(2*3))*4
      {"8|2*3+4", 18, {}},  // (8|(2*3))+4
      {"10-4-3", 3, {}},
      {"(1+2)*3", 9, {}},
      {"1+2*3", 7, {}},
      {"2*3+1", 7, {}},
      {"2*3+4*5", 26, {}},
      {"1+1<<2", 8, {}},
      {"1<<1+1", 4, {}},
      {"1|2^3", 1, {}},
      {"((1+2)*(3+4))", 21, {}},
      {"-1<0", 0, {}},
      {"-1>0", 1, {}},
      {"1<-1", 1, {}},
      {"0FFFFH>1", 1, {}},
      {"1<2", 1, {}},
      {"2<=2", 1, {}},
      {"3<=2", 0, {}},
      {"2>=3", 0, {}},
      {"3>=3", 1, {}},
      {"0-1", 0xFFFF, {}},
      {"NOT 0", 0xFFFF, {}},
      {"NOT 1", 0xFFFE, {}},
      {"not 1", 0xFFFE, {}},
      {"~0F0H", 0xFF0F, {}},
      {"--1", 1, {}},
      {"-2+3", 1, {}},
      {"1!=2", 1, {}},
      {"3!=3", 0, {}},
      {"2==2", 1, {}},
      {"1==2", 0, {}},
      {"2&&3", 1, {}},
      {"2&&0", 0, {}},
      {"0||0", 0, {}},
      {"0||5", 1, {}},
      {"6&3", 2, {}},
      {"6^3", 5, {}},
      {"6|3", 7, {}},
      {"HIGH 1234H", 0x12, {}},
      {"LOW 1234H", 0x34, {}},
      {"HIGH 1234H+1", 0x13, {}},
      {"HIGH (1234H+100H)", 0x13, {}},
      {"LOW -1", 0xFF, {}},
      {"1<<15", 0x8000, {}},
      {"1<<16", 0, {}},
      {"1<<17", 0, {}},
      {"1<<255", 0, {}},
      {"1<<256", 1, {}},  // count modulo 256
      {"1<<257", 2, {}},
      {"0FFFFH>>15", 1, {}},
      {"8000H>>16", 0, {}},
      {"4>>258", 1, {}},
      {"8000H>>1", 0x4000, {}},  // logical
      {"-1>>1", 0x7FFF, {}},
      {"7/2", 3, {}},
      {"7%2", 1, {}},
      {"-2/2", 0x7FFF, {}},  // unsigned
      {"-1%10", 5, {}},
      {"0FFFFH*2", 0xFFFE, {}},
      {"100H*100H", 0, {}},
      {"/5", 5, {}},
      {"70000", 70000 % 65536, {}},
  });
}

TEST_F(ExprTest, DivisionByZeroGivesZeroAndGoesOn) {
  // The failed division yields 0 and the rest of the expression is still worked out: 5%(2-2)*4+1
  // becomes 0*4+1, which is 1, with a single message.
  runcases({
      {"5/0", 0, {"Division by zero"}},
      {"5%0", 0, {"Division by zero"}},
      {"5/0+3", 3, {"Division by zero"}},
      {"5%(2-2)*4+1", 1, {"Division by zero"}},
  });
  // The word forms exist only after regwordops, so it is passed as the preparation step.
  runcases({{"5 DIV 0", 0, {"Division by zero"}}, {"5 MOD 0", 0, {"Division by zero"}}}, regwordops);
}

TEST_F(ExprTest, ErrorCases) {
  // A missing operand counts as 0, so 1+ keeps the value 1. A word that cannot be read as a number
  // counts as 0FFFFH, which is why 12A+1 wraps round to 0. There is no unary plus: in +5 the sign
  // is read as a number and fails, and the 5 then stands where an operator should be. In () the
  // closing bracket is used up in the same way, so the opening one is reported as unmatched too.
  runcases({
      {"(1+2", 3, {"Unmatched Bracket in expression"}},
      {"5 6", 5, {notop("6")}},
      {"+5", 0xFFFF, {numbase('+'), numdigit('+'), notop("5")}},
      {"", 0, {"Value or Expression expected"}},
      {"1+", 1, {"Value or Expression expected"}},
      {"6 MOD 4", 6, {notop("MOD")}},
      {"high 1234H", 0xFFFF, {notop("1234H")}},  // other letter cases are names
      {"Not 1", 0xFFFF, {notop("1")}},
      {"12A+1", 0, {numbase('A'), numdigit('A')}},
      {"()", 0xFFFF, {numbase(')'), numdigit(')'), "Unmatched Bracket in expression"}},
      {"(", 0, {"Value or Expression expected", "Unmatched Bracket in expression"}},
      {"-", 0, {"Value or Expression expected"}},
      {"HIGH ;x", 0, {"Value or Expression expected"}},
      {"#5", 0xFFFF, {numbase('#'), numdigit('#'), notop("5")}},
  });
  // A directive name in operand position counts as 0 after its message, so 1+org still gives 1. In
  // operator position it ends the expression, and the value reached so far, 5, is kept.
  runcases({{"5 ORG", 5, {"PSUDOOP 'ORG' found where Operator expected"}},
            {"ORG", 0, {"'ORG' type PSUDOOP is not permitted in expressions"}},
            {"1+org", 1, {"'org' type PSUDOOP is not permitted in expressions"}}},
           regdirectives);
  runcases({{"OR", 0, {"'OR' type OPERATOR is not permitted in expressions"}}}, regwordops);
  // The segment name is added by the lambda, since an entry made before runcases would come ahead
  // of the reset. Evaluation goes on behind the refused name: 0+1 is 1.
  runcases({{"_CODE+1", 1, {"'_CODE' type SEGNAME is not permitted in expressions"}}},
           [] { addsym("_CODE", SEGNAME, 0, dirhandler(noop)); });
}

TEST_F(ExprTest, StopsInFrontOfTheStatementEnd) {
  // `next` is the word the caller reads after the evaluator has stopped. A comma, semicolon or
  // unmatched closing bracket stays in the line, whereas in 5 6 7 the refused 6 is consumed and
  // reading resumes at 7.
  struct Case {
    const char *text;
    uint16_t value;
    const char *next;
  } cases[] = {
      {"5,6", 5, ","}, {"5;x", 5, ";"}, {"(5)", 5, ""}, {"5)", 5, ")"}, {"1+;c", 1, ";"},
      {"5 6 7", 5, "7"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    resetall();
    regoperators();
    // Some rows print a message, such as 5 6 7; the capture keeps it out of the test output, and
    // its text is checked elsewhere.
    testing::internal::CaptureStdout();
    startline(c.text);
    EXPECT_EQ(evaluate(linesource), c.value);
    EXPECT_STREQ(readword(linesource), c.next);
    testing::internal::GetCapturedStdout();
    // The evaluator state in `ev` outlives the call, so an operator still pending here could leak
    // into the next expression. The rows that end in an error must clear it too.
    EXPECT_EQ(ev.pendingop, nullptr);
  }
}

TEST_F(ExprTest, LocationCounterOfTheCurrentSegment) {
  // Segment 0 gets a different counter from segment 3, so reading the wrong segment would show up
  // in every row but $FF-$.
  seg.segtab[0].loc = 0x100;
  seg.curseg = 3;
  seg.segtab[3].loc = 0x345;
  // A word that begins with $ means the location counter whatever follows in the same word: $10 is
  // 345H, and $FF-$ is 345H-345H, or 0. The loop does not reset, as the rows share the counters
  // set above.
  for (auto [text, value] : std::vector<std::pair<const char *, uint16_t>>{
           {"$", 0x345}, {"$+2", 0x347}, {"$10", 0x345}, {"$FF-$", 0}, {"$-346H", 0xFFFF}}) {
    SCOPED_TRACE(text);
    EvalResult r = evalcapture(text);
    EXPECT_EQ(r.value, value);
    EXPECT_EQ(r.errors, 0);
  }
}

TEST_F(ExprTest, WordOperatorsAfterRegwordops) {
  // The word operators rank with their symbol forms: in 1+2 MOD 2 the MOD goes first, giving 1+0.
  // Lower-case mod is not entered, so it is refused as an operator and the 6 before it remains the
  // result.
  runcases(
      {
          {"6 MOD 4", 2, {}},   {"1 SHR 2", 4, {}},  {"8 SHL 2", 2, {}}, {"7 AND 3", 3, {}},
          {"1 OR 2", 3, {}},    {"3 XOR 1", 2, {}},  {"1 EQ 1", 1, {}},  {"1 NE 1", 0, {}},
          {"1 LT 2", 1, {}},    {"2 LE 2", 1, {}},   {"3 GT 2", 1, {}},  {"2 GE 3", 0, {}},
          {"8 DIV 2", 4, {}},   {"1+2 MOD 2", 1, {}}, {"1 OR 2*3", 7, {}},
          {"6 mod 4", 6, {notop("mod")}},
      },
      regwordops);
}

TEST_F(ExprTest, OperatorEntries) {
  // An operator entry keeps its precedence in the symbol's value field, and a higher number binds
  // tighter. The dot has the lowest, so both of its sides may be whole sums.
  struct Op {
    const char *name;
    int precedence;
  } ops[] = {{".", 1},  {"||", 2}, {"&&", 3}, {"|", 4},  {"^", 5},  {"&", 6},  {"==", 7},
             {"!=", 7}, {"<", 8},  {"<=", 8}, {">", 8},  {">=", 8}, {"<<", 9}, {">>", 9},
             {"+", 10}, {"-", 10}, {"*", 11}, {"/", 11}, {"%", 11}};
  for (const auto &o : ops) {
    Symbol *s = findsym(o.name);
    ASSERT_NE(s, nullptr) << o.name;
    EXPECT_EQ(s->type, OPERATOR) << o.name;
    EXPECT_EQ(s->flags, 0) << o.name;
    EXPECT_EQ(s->value, o.precedence) << o.name;
  }
  Op words[] = {{"OR", 4}, {"XOR", 5}, {"AND", 6}, {"EQ", 7},  {"NE", 7},  {"LT", 8},  {"LE", 8},
                {"GT", 8}, {"GE", 8},  {"SHR", 9}, {"SHL", 9}, {"DIV", 11}, {"MOD", 11}};
  // Until regwordops runs, the word names must be absent, because a program may use them as its
  // own names up to then.
  for (const auto &o : words) EXPECT_EQ(findsym(o.name), nullptr) << o.name;
  regwordops();
  for (const auto &o : words) {
    Symbol *s = findsym(o.name);
    ASSERT_NE(s, nullptr) << o.name;
    EXPECT_EQ(s->type, OPERATOR) << o.name;
    EXPECT_EQ(s->value, o.precedence) << o.name;
  }
  // Names are matched by exact case, and only the capital forms are entered.
  for (const char *lower : {"or", "mod", "shr", "and"}) EXPECT_EQ(findsym(lower), nullptr) << lower;
  EXPECT_EQ(asop(findsym("SHR")->handler)(1, 2), 4);
  EXPECT_EQ(asop(findsym("SHL")->handler)(8, 2), 2);
}

TEST_F(ExprTest, DupsymGivesAnOperatorAFurtherName) {
  // The new name takes over the precedence of + along with its action: 1 PLUS 2*3 is 1+6, or 7,
  // where a tighter PLUS would give 9.
  dupsym("+", "PLUS");
  EvalResult r = evalcapture("1 PLUS 2*3");
  EXPECT_EQ(r.value, 7);
  EXPECT_EQ(r.errors, 0);
}

TEST_F(ExprTest, ForwardReferenceInPassOne) {
  run.pass = 1;
  // An unknown name reads as 0FFFFH, and the arithmetic goes on with that: FWD+1 wraps to 0 and
  // HIGH FWD is 0FFH.
  struct Case {
    const char *text;
    uint16_t value;
  } cases[] = {
      {"FWD", 0xFFFF}, {"(FWD)", 0xFFFF}, {"FWD+1", 0},     {"1+(FWD)", 0},
      {"FWD+(1)", 0},  {"(1)+FWD", 0},    {"HIGH FWD", 0xFF}, {"_x", 0xFFFF},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    resetall();
    regoperators();
    // The pass is set after resetall, so the row does not depend on what the reset leaves in
    // `run`.
    run.pass = 1;
    EvalResult r = evalcapture(c.text);
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(r.errors, 0);
    EXPECT_EQ(r.console, "");
    EXPECT_TRUE(exprundefined());
    // A second mention before the definition finds the entry, silently.
    r = evalcapture(c.text);
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(r.errors, 0);
    EXPECT_TRUE(exprundefined());
    // The next expression starts with the indicator clear.
    evalcapture("1+2");
    EXPECT_FALSE(exprundefined());
  }
  const char *created = "FWD";
  // A fresh table makes sure that the entry examined below is the one this single evaluation
  // creates.
  resetall();
  regoperators();
  evalcapture(created);
  Symbol *s = findsym(created);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->type, LABEL);
  // Flags of 0 are what marks a label as not yet defined; a definition sets LOCATED or EQUATED.
  EXPECT_EQ(s->flags, 0);
  EXPECT_EQ(s->value, 0xFFFF);
  EXPECT_EQ(s->handler, dirhandler(noop));
}

TEST_F(ExprTest, UndefinedLabelInPassTwo) {
  run.pass = 1;
  // No reset may come between the passes here: the message in pass 2 depends on the entry made
  // now.
  evalcapture("FWD");  // entered in pass 1
  run.pass = 2;
  // No assembly run is going on, so the test itself has to set the pass and switch the reporting
  // on.
  ev.report_undefined = true;
  EvalResult r = evalcapture("FWD");
  EXPECT_EQ(r.value, 0xFFFF);
  EXPECT_EQ(r.console, errline("Label 'FWD' : Undefined"));
  EXPECT_TRUE(exprundefined());
  r = evalcapture("FWD+FWD");  // every use reports
  // 0FFFFH+0FFFFH wraps to 0FFFEH.
  EXPECT_EQ(r.value, 0xFFFE);
  EXPECT_EQ(r.errors, 2);

  // A label used but never defined keeps the value it has.
  findsym("FWD")->value = 0x1234;
  r = evalcapture("FWD");
  EXPECT_EQ(r.value, 0x1234);
  EXPECT_EQ(r.errors, 1);

  // Met for the first time in pass 2: entered silently.
  r = evalcapture("NEWNAME");
  EXPECT_EQ(r.value, 0xFFFF);
  EXPECT_EQ(r.errors, 0);
  EXPECT_TRUE(exprundefined());
  r = evalcapture("NEWNAME");
  // The first mention left an entry without a defining flag, so this second one is reported like
  // any other undefined label.
  EXPECT_EQ(r.console, errline("Label 'NEWNAME' : Undefined"));
}

TEST_F(ExprTest, DefinedSymbolsAreValues) {
  run.pass = 2;
  ev.report_undefined = true;
  // addsym returns the new entry, and the flag set on it is what makes the label count as defined.
  // The CONST entry below needs none, as its type is enough.
  addsym("L", LABEL, 0x200, dirhandler(noop))->flags = LOCATED;
  addsym("E", LABEL, 5, dirhandler(noop))->flags = EQUATED;
  addsym("F", BIT, 0x77, dirhandler(noop))->flags = EQUATED;
  addsym("_PASS", CONST, 2, dirhandler(noop));
  for (auto [text, value] : std::vector<std::pair<const char *, uint16_t>>{
           {"L+1", 0x201}, {"E*2", 10}, {"F", 0x77}, {"_PASS", 2}, {"_PASS==2", 1}}) {
    SCOPED_TRACE(text);
    EvalResult r = evalcapture(text);
    EXPECT_EQ(r.value, value);
    EXPECT_EQ(r.errors, 0);
    EXPECT_FALSE(exprundefined());
  }
}

TEST_F(ExprTest, BitAddresses) {
  const std::string invalid = "Invalid Bit address";
  // Bytes from 20H map to (byte-20H)*8+bit, so 2EH.7 is 14*8+7, or 77H. From 80H the bit is added
  // to the byte itself, which must be a multiple of 8: 88H.1 is 89H, while 81H.0 is refused. As
  // the dot binds loosest, 20H+1.3 means 21H.3, or 8+3. An invalid address gives 0 and one
  // message.
  runcases({
      {"20H.0", 0, {}},
      {"2EH.7", 0x77, {}},
      {"80H.1", 0x81, {}},
      {"88H.1", 0x89, {}},
      {"0F0H.7", 0xF7, {}},
      {"20H.9", 9, {}},
      {"20H+1.3", 11, {}},
      {"20H.1+2", 3, {}},
      {"2FH.0", 0, {invalid}},
      {"1FH.0", 0, {invalid}},
      {"0F8H.0", 0, {invalid}},
      {"81H.0", 0, {invalid}},
      {"88H+1.0", 0, {invalid}},
      {"0.0", 0, {invalid}},
  });
  // These rows call bitaddress without the parser. The bit number is not masked: 21H with 0FFFFH
  // gives 8+65535, which wraps to 7. Nor is the byte cut to 8 bits, so 1F0H is refused although
  // 0F0H is accepted.
  struct Case {
    uint16_t a, b, value;
    int errors;
  } direct[] = {{0x20, 0, 0, 0},   {0x2E, 7, 0x77, 0}, {0x2F, 0, 0, 1},   {0x80, 1, 0x81, 0},
                {0xF0, 0, 0xF0, 0}, {0xF8, 0, 0, 1},   {0x21, 0xFFFF, 7, 0}, {0x1F0, 0, 0, 1}};
  for (const auto &c : direct) {
    resetall();
    testing::internal::CaptureStdout();
    EXPECT_EQ(bitaddress(c.a, c.b), c.value) << std::hex << c.a << "." << c.b;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(err.error_count, c.errors) << std::hex << c.a << "." << c.b;
  }
}

TEST_F(ExprTest, BuiltInConstants) {
  int before = 0;
  // The table already holds the operators, so only the difference counts: 32 control names and 10
  // others make 42. A name added to regconstants needs this number changed too.
  for (const Symbol *s : syms.symtab) before += s != nullptr;
  regconstants();
  int after = 0;
  for (const Symbol *s : syms.symtab) after += s != nullptr;
  EXPECT_EQ(after - before, 42);

  const char *control[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                             "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                             "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                             "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
  std::vector<std::pair<const char *, uint16_t>> named;
  // The position in the list is the character code, so the order of `control` must not change: ESC
  // stands at index 27.
  for (uint16_t i = 0; i < 32; ++i) named.emplace_back(control[i], i);
  for (auto nv : std::vector<std::pair<const char *, uint16_t>>{
           {"SP", 32}, {"DEL", 127}, {"TRUE", 1}, {"true", 1}, {"ON", 1}, {"on", 1},
           {"FALSE", 0}, {"false", 0}, {"OFF", 0}, {"off", 0}})
    named.push_back(nv);
  for (auto [name, value] : named) {
    Symbol *s = findsym(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_EQ(s->type, CONST) << name;
    EXPECT_EQ(s->flags, 0) << name;
    EXPECT_EQ(s->value, value) << name;
    EXPECT_EQ(s->handler, dirhandler(noop)) << name;
  }
  // Only the listed spellings exist: true and TRUE are entered, True is not. TRUE1 checks that a
  // name is not matched by its beginning alone.
  for (const char *name : {"cr", "Esc", "True", "sp", "del", "nul", "On", "TRUE1"})
    EXPECT_EQ(findsym(name), nullptr) << name;

  for (auto [text, value] : std::vector<std::pair<const char *, uint16_t>>{
           {"CR", 13}, {"LF", 10}, {"ESC", 27}, {"EOT", 4}, {"SP", 32}, {"DEL", 127},
           {"CR+LF", 23}, {"TRUE&&on", 1}, {"OFF||false", 0}}) {
    SCOPED_TRACE(text);
    EvalResult r = evalcapture(text);
    EXPECT_EQ(r.value, value);
    EXPECT_EQ(r.errors, 0);
    EXPECT_FALSE(exprundefined());
  }
  // A spelling that is not entered is no error here; it becomes an undefined label with the value
  // 0FFFFH.
  EvalResult r = evalcapture("cr");
  EXPECT_EQ(r.value, 0xFFFF);
  EXPECT_TRUE(exprundefined());
}

}  // namespace
