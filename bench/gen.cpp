// gen: writes a large, valid 8048 assembly source to standard output, for
// timing the assembler on realistic input.
//
//   gen [-s <seed>] [-v] <lines>
//
// The source has about <lines> lines and assembles without a single message:
// every name is defined once, every short jump and DJNZ lands in the page of
// its second byte, and the address space is reused with ORG every few
// thousand bytes. The same seed and size always give the same text (the
// generator has its own random numbers, so the text does not depend on the
// standard library either). -v reports on standard error how many lines,
// labels, names and macro-store bytes the source uses.
//
// What has to hold for the assembler, and how the generator keeps it:
// - The symbol table has 2083 slots and the built-in names take about 600 to
//   700 of them, so the labels are rationed: about 1.24 per 100 lines, never
//   more than 1240, plus a fixed set of about 30 constants, bit names, macro
//   and text-definition names. Where a routine would want more labels, the
//   code uses $-relative jumps and a few SET labels that loops redefine.
// - Short conditional jumps and DJNZ must reach a target in the 256-byte page
//   of their second byte. The generator keeps the location counter exactly:
//   a forward target is a pending label that is placed before the code leaves
//   the page, a backward target is a label or loop start already in the page.
// - Macros are defined once at the top and their store use (names, parameter
//   tables, body lines) stays far below the 1000 bytes of the macro store.
// - DEFINE replaces its name anywhere in a line, also inside longer words, so
//   the two text definitions carry a letter (Q) that no other text contains.
// - Lines stay far below 199 characters; IF blocks do not nest; a macro body
//   invokes no macro; lower-case code keeps HIGH and LOW in upper case, since
//   only those spellings are operators.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using Words = std::vector<const char *>;

// splitmix64: small, fast and defined bit for bit, so the text is the same on
// every platform and library. Two draws never share one expression (C++ lets
// the operands of + and the arguments of a call be evaluated in any order, and
// compilers differ), except in braced lists and conditions, which are
// evaluated in order.
struct Rng {
  uint64_t s;
  uint64_t next() {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1)); }
  bool chance(int percent) { return static_cast<int>(next() % 100) < percent; }
  const char *pick(const Words &w) { return w[next() % w.size()]; }
  const std::string &pick(const std::vector<std::string> &w) { return w[next() % w.size()]; }
};

// --- Vocabulary ----------------------------------------------------------------
// None of these may contain the letter Q (see the text definitions above).

const Words kVerbs = {"Read",  "Send",  "Wait",  "Check", "Init",   "Scan",  "Put",   "Get",   "Load",
                      "Store", "Clear", "Set",   "Test",  "Show",   "Calc",  "Copy",  "Fill",  "Step",
                      "Tick",  "Poll",  "Shift", "Parse", "Next",   "Find",  "Make",  "Push",  "Pop",
                      "Save",  "Fetch", "Start", "Stop",  "Reset",  "Update", "Write", "Drive", "Sense",
                      "Beep",  "Blink", "Count", "Sync",  "Mix",    "Add",   "Sub",   "Mul",   "Div",
                      "Swap",  "Toggle", "Bump", "Emit",  "Echo",   "Keep",  "Mark",  "Sort",  "Trim"};
const Words kNouns = {"Key",   "Byte",  "Bit",   "Port",  "Timer",  "Row",   "Col",   "Led",   "Buf",
                      "Char",  "Digit", "Flag",  "Mode",  "Ack",    "Data",  "Cmd",   "Line",  "Word",
                      "Sum",   "Mask",  "Pulse", "Tone",  "Motor",  "Relay", "Lamp",  "Temp",  "Volt",
                      "Clock", "Alarm", "Menu",  "Page",  "Ring",   "Head",  "Tail",  "Baud",  "Parity",
                      "Frame", "Packet", "Status", "Error", "Level", "Speed", "Phase", "Coil",  "Fan",
                      "Door",  "Seg",   "Disp",  "Beat",  "Tally",  "Gate",  "Valve", "Pump",  "Sensor"};
const Words kSuffixes = {"", "", "", "", "1", "2", "3", "Lp", "Ok", "Done", "Hi", "Lo", "_A", "_B", "Fast", "Slow"};
const Words kLocals = {"skip", "done", "loop", "next", "again", "busy", "retry", "cont",
                       "miss", "hit",  "over", "tail", "back",  "fin",  "wait",  "exit"};
const Words kTables = {"Tbl", "Tab", "Msg", "Str", "Map", "Vec"};
const Words kComments = {"wait for the line to settle", "next row", "keep the accumulator",
                         "bank 1 belongs to the interrupt", "low nibble only", "carry set on overflow",
                         "count down", "restore the bank", "point at the buffer", "one more try",
                         "strobe the latch", "clear the pending flag", "the table lies in this page",
                         "read the switches", "high byte first", "save the status", "shift in the next bit",
                         "turn the motor off", "start the timer", "any key down?", "mask the unused bits",
                         "advance the pointer", "end of frame?", "parity in bit 7", "enable the output",
                         "disable the interrupt", "select the expander", "debounce time",
                         "step to the next digit", "back to the idle loop"};
const Words kTopics = {"keyboard scan", "display refresh", "serial output", "timer tick",
                       "motor control", "sensor input", "error recovery", "command parser",
                       "buffer handling", "checksum", "alarm handling", "power-up tests"};
const Words kStrings = {"READY", "Error", "Key pressed", "Door open", "Low battery", "Temp high",
                        "Motor on", "Motor off", "Press any key", "Menu", "Ok", "Fault; retry",
                        "Pump stopped", "Valve closed", "Set time", "Version 1.2", "Line busy",
                        "Alarm!", "No signal", "Self test: pass", "Speed, level"};

bool hasq(const char *s) { return std::strchr(s, 'Q') || std::strchr(s, 'q'); }

// --- Instructions ---------------------------------------------------------------

struct Ins {
  std::string op;    // mnemonic, macro name or directive
  std::string args;  // operand text, may be empty
  int size;          // bytes at the location counter
};

struct Pending {
  std::string name;  // forward target of short jumps
  int page;          // the page it must be placed in
  int due;           // place after this many more items at the latest
};

struct Label {
  std::string name;
  int addr;
};

constexpr int kMaxLabels = 1240;
constexpr int kMaxLenNames = 3;  // "<table>Len EQU $-<table>" names

int page(int addr) { return addr >> 8; }

class Gen {
 public:
  Gen(uint64_t seed, long target) : target_(target) {
    rng_.s = seed;
    long goal = (target * 124 + 5000) / 10000;
    labelgoal_ = goal > kMaxLabels ? kMaxLabels : goal;
  }

  void run();
  const std::string &text() const { return out_; }
  void report(FILE *f) const;

 private:
  // output
  void put(const std::string &s) {
    out_ += s;
    out_ += '\n';
    ++lines_;
  }
  std::string kw(const char *upper) const;
  std::string hx(unsigned v, int digits) const;
  std::string ind() const { return "\t"; }

  // names
  bool grant(int slack) const;
  std::string uniq(const std::string &base);
  std::string routinename();
  std::string localname();
  std::string tablename();
  void reserve(const char *name) { taken_.insert(name); }
  void other(const char *name) {
    taken_.insert(name);
    ++others_;
  }

  // location counter and labels
  void advance(int n);
  std::vector<std::string> prepare(int size);
  void place(std::vector<std::string> &names, const std::string &own, const std::string &line);
  void emit(const Ins &in, const std::string &own = "");
  void flushpending();
  void define(const std::string &name) {
    recent_.push_back({name, loc_});
    if (recent_.size() > 40) recent_.erase(recent_.begin());
  }

  // pieces of code
  std::string imm();
  std::string argimm();
  std::string reg() { return kw("R") + std::to_string(rng_.range(0, 7)); }
  std::string ind01() { return kw("@R") + std::to_string(rng_.range(0, 1)); }
  Ins simple();
  Ins simpleofsize(int size);
  std::string condjump();
  std::string comment() { return rng_.pick(kComments); }
  std::string routinetarget();

  bool fwdjump();
  bool backjump();
  bool waitjump();
  bool skipjump();
  bool loop();
  bool macro();
  void call();
  void ifblock();
  void commentline();
  void statement();
  void routine();
  void data();
  void chunk(int base);
  void header();

  Rng rng_;
  std::string out_;
  long target_;
  long lines_ = 0;
  int loc_ = 0;
  bool low_ = false;  // lower-case style for the current routine
  bool stop_ = false;

  std::unordered_set<std::string> taken_;
  long labelgoal_;
  long labels_ = 0;
  long others_ = 0;
  int lennames_ = 0;
  int macrobytes_ = 0;
  int nmacros_ = 0;
  long codebytes_ = 0;
  int chunks_ = 0;
  int counter_ = 0;
  std::vector<std::string> setnames_;  // SET labels reused by loops
  std::vector<std::string> dsegvars_;

  std::vector<Label> recent_;          // recent code labels, for backward short jumps
  std::vector<std::string> routines_;  // routine entries defined so far
  std::deque<std::string> promised_;   // names called before their routine exists
  std::vector<Pending> pending_;
};

std::string Gen::kw(const char *upper) const {
  std::string s(upper);
  if (low_)
    for (char &c : s)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// A hexadecimal number as the assembler wants it: a leading digit and the H.
std::string Gen::hx(unsigned v, int digits) const {
  char buf[16];
  std::snprintf(buf, sizeof buf, low_ ? "%0*xh" : "%0*XH", digits, v);
  std::string s(buf);
  if (!(s[0] >= '0' && s[0] <= '9')) s.insert(s.begin(), '0');
  return s;
}

// Labels are handed out in proportion to the lines written so far, so they
// spread over the whole source and end near the goal.
bool Gen::grant(int slack) const {
  if (labels_ >= labelgoal_) return false;
  double allowed = static_cast<double>(labelgoal_) * static_cast<double>(lines_) / static_cast<double>(target_);
  return static_cast<double>(labels_) < allowed + slack;
}

std::string Gen::uniq(const std::string &base) {
  std::string name = base;
  for (int i = 2; taken_.count(name); ++i) name = base + std::to_string(i);
  taken_.insert(name);
  ++labels_;
  return name;
}

std::string Gen::routinename() {
  std::string name = rng_.pick(kVerbs);
  name += rng_.pick(kNouns);
  name += rng_.pick(kSuffixes);
  return uniq(name);
}

std::string Gen::localname() {
  std::string base = rng_.pick(kLocals);
  base += rng_.chance(25) ? "_" : "";
  return uniq(base + std::to_string(++counter_));
}

std::string Gen::tablename() {
  std::string base = rng_.pick(kNouns);
  base += rng_.pick(kTables);
  if (rng_.chance(30)) base += std::to_string(rng_.range(1, 9));
  return uniq(base);
}

void Gen::advance(int n) {
  loc_ += n;
  codebytes_ += n;
  if (loc_ > 0xFFFF) {
    std::fprintf(stderr, "gen: location counter ran past FFFF\n");
    std::exit(2);
  }
}

// The pending labels that have to be placed on the next item of `size`
// bytes: those that are due, and all of them when the item would end in
// another page (the label must stay in the page of the jump).
std::vector<std::string> Gen::prepare(int size) {
  std::vector<std::string> names;
  if (pending_.empty()) return names;
  bool now = false;
  for (Pending &p : pending_) {
    if (--p.due <= 0) now = true;
    if (page(loc_ + size) != p.page) now = true;
  }
  if (!now) return names;
  for (const Pending &p : pending_) {
    if (page(loc_) != p.page) {
      std::fprintf(stderr, "gen: label %s left its page\n", p.name.c_str());
      std::exit(2);
    }
    names.push_back(p.name);
    define(p.name);
  }
  pending_.clear();
  return names;
}

// Writes `line` (which starts with its tab) with the labels in front: all but
// the last on lines of their own, the last (or `own`) in column 1.
void Gen::place(std::vector<std::string> &names, const std::string &own, const std::string &line) {
  if (!own.empty()) names.push_back(own);
  std::string field;
  for (size_t i = 0; i < names.size(); ++i) {
    std::string l = names[i] + (rng_.chance(70) ? ":" : "");
    if (i + 1 < names.size())
      put(l);
    else
      field = l;
  }
  put(field + line);
}

void Gen::emit(const Ins &in, const std::string &own) {
  std::vector<std::string> names = prepare(in.size);
  if (!own.empty()) define(own);
  std::string line = ind() + in.op;
  if (!in.args.empty()) line += "\t" + in.args;
  if (rng_.chance(25)) line += "\t; " + comment();
  place(names, own, line);
  advance(in.size);
}

// Places every pending label now, each on a line of its own.
void Gen::flushpending() {
  for (const Pending &p : pending_) {
    define(p.name);
    put(p.name + (rng_.chance(50) ? ":" : ""));
  }
  pending_.clear();
}

// An immediate operand: numbers in every base, characters, constants and
// expressions over the names the header defines.
std::string Gen::imm() {
  int r = rng_.range(0, 99);
  if (r < 28) return hx(static_cast<unsigned>(rng_.range(0, 255)), 2);
  if (r < 40) return std::to_string(rng_.range(0, 255));
  if (r < 44) {
    std::string b;
    unsigned v = static_cast<unsigned>(rng_.range(0, 255));
    for (int i = 7; i >= 0; --i) b += ((v >> i) & 1) ? '1' : '0';
    return b + kw("B");
  }
  if (r < 46) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%o", static_cast<unsigned>(rng_.range(0, 255)));
    return std::string(buf) + kw("O");
  }
  if (r < 48) {
    std::string d = std::to_string(rng_.range(0, 255));
    return d + kw(rng_.chance(50) ? "D" : "T");
  }
  if (r < 53) {
    std::string c = "'";
    c += static_cast<char>(rng_.chance(70) ? 'A' + rng_.range(0, 25) : '0' + rng_.range(0, 9));
    return c + "'";
  }
  if (r < 57) return rng_.pick(Words{"CR", "LF", "ESC", "SP", "NUL", "BEL", "'\\n'", "'\\0'"});
  if (r < 82) {
    static const Words sym = {"Model",      "BufLen",       "TimerLd", "BaudDiv", "LowMask",      "KeyBuf",
                              "TxBuf",      "BufEnd-1",     "FlagRdy", "FlagTx",  "Cnt",          "QMASK",
                              "(BufLen*2)+1", "NOT LowMask", "-1",      "Revision", "KeyBuf+BufLen", "TxBuf+1"};
    if (rng_.chance(25) && !dsegvars_.empty()) return rng_.pick(dsegvars_);
    return rng_.pick(sym);
  }
  std::string t = routinetarget();
  switch (rng_.range(0, 2)) {
    case 0: return "LOW(" + t + ")";
    case 1: return "HIGH " + t;
    default: return "LOW(" + t + "+" + std::to_string(rng_.range(1, 9)) + ")";
  }
}

// An immediate as a macro argument. An argument loses the blanks after its
// first word, so "NOT LowMask" would become one name: bracket the operand.
std::string Gen::argimm() {
  std::string v = imm();
  size_t blank = v.find(' ');
  if (blank != std::string::npos) v = v.substr(0, blank) + "(" + v.substr(blank + 1) + ")";
  return v;
}

// An instruction without page conditions.
Ins Gen::simple() {
  static const char *alu[] = {"ADD", "ADDC", "ANL", "ORL", "XRL"};
  static const char *accops[] = {"INC", "DEC", "CLR", "CPL", "DA", "SWAP", "RL", "RLC", "RR", "RRC"};
  int r = rng_.range(0, 99);
  if (r < 22) {
    std::string op = kw(alu[rng_.range(0, 4)]);
    int f = rng_.range(0, 9);
    if (f < 6) return {op, kw("A,") + reg(), 1};
    if (f < 8) return {op, kw("A,") + ind01(), 1};
    return {op, kw("A,#") + imm(), 2};
  }
  if (r < 42) {
    switch (rng_.range(0, 11)) {
      case 0: case 1: return {kw("MOV"), kw("A,") + reg(), 1};
      case 2: case 3: return {kw("MOV"), reg() + kw(",A"), 1};
      case 4: return {kw("MOV"), kw("A,") + ind01(), 1};
      case 5: return {kw("MOV"), ind01() + kw(",A"), 1};
      case 6: return {kw("MOV"), kw("A,#") + imm(), 2};
      case 7: {
        std::string r7 = reg();
        return {kw("MOV"), r7 + ",#" + imm(), 2};
      }
      case 8: {
        std::string ri = ind01();
        return {kw("MOV"), ri + ",#" + imm(), 2};
      }
      case 9: return {kw("XCH"), kw("A,") + reg(), 1};
      case 10: return {kw("XCH"), kw("A,") + ind01(), 1};
      default: return {kw("XCHD"), kw("A,") + ind01(), 1};
    }
  }
  if (r < 54) return {kw(accops[rng_.range(0, 9)]), kw("A"), 1};
  if (r < 62) {
    switch (rng_.range(0, 2)) {
      case 0: return {kw("INC"), reg(), 1};
      case 1: return {kw("DEC"), reg(), 1};
      default: return {kw("INC"), ind01(), 1};
    }
  }
  if (r < 72) {
    std::string p12 = kw("P") + std::to_string(rng_.range(1, 2));
    std::string p47 = kw("P") + std::to_string(rng_.range(4, 7));
    switch (rng_.range(0, 13)) {
      case 0: return {kw("IN"), kw("A,") + p12, 1};
      case 1: return {kw("OUTL"), p12 + kw(",A"), 1};
      case 2: return {kw("ANL"), p12 + ",#" + imm(), 2};
      case 3: return {kw("ORL"), p12 + ",#" + imm(), 2};
      case 4: return {kw("INS"), kw("A,BUS"), 1};
      case 5: return {kw("OUTL"), kw("BUS,A"), 1};
      case 6: return {kw(rng_.chance(50) ? "ANL" : "ORL"), kw("BUS,#") + imm(), 2};
      case 7: return {kw("MOVD"), kw("A,") + p47, 1};
      case 8: return {kw("MOVD"), p47 + kw(",A"), 1};
      case 9: return {kw(rng_.chance(50) ? "ANLD" : "ORLD"), p47 + kw(",A"), 1};
      case 10:  // the port named by a text definition (upper case only, the text is)
        if (!low_) return {"IN", "A,QPORT", 1};
        return {kw("IN"), kw("A,P1"), 1};
      case 11:
        if (low_) return {kw("OUTL"), kw("P2,A"), 1};
        if (rng_.chance(50)) return {"OUTL", "QPORT,A", 1};
        return {rng_.chance(50) ? "ANL" : "ORL", "QPORT,#QMASK", 2};
      case 12: return {kw("IN"), kw("A,DBB"), 1};
      default:  // the data bus buffer forms of the UPI-41
        if (rng_.chance(50)) return {kw("OUT"), kw("DBB,A"), 1};
        return {kw("MOV"), kw("STS,A"), 1};
    }
  }
  if (r < 78) {
    static const char *t[][2] = {{"MOV", "A,T"},   {"MOV", "T,A"},      {"STRT", "T"},      {"STRT", "CNT"},
                                 {"STOP", "TCNT"}, {"EN", "TCNTI"},     {"DIS", "TCNTI"},   {"EN", "I"},
                                 {"DIS", "I"},     {"ENT0", "CLK"},     {"EN", "DMA"},      {"EN", "FLAGS"}};
    int i = rng_.range(0, 11);
    return {kw(t[i][0]), kw(t[i][1]), 1};
  }
  if (r < 88) {
    static const char *f[][2] = {{"CLR", "C"},  {"CPL", "C"},   {"CLR", "F0"},  {"CPL", "F0"},
                                 {"CLR", "F1"}, {"CPL", "F1"},  {"SEL", "RB0"}, {"SEL", "RB1"},
                                 {"SEL", "MB0"}, {"SEL", "MB1"}, {"NOP", ""}};
    int i = rng_.range(0, 10);
    return {kw(f[i][0]), kw(f[i][1]), 1};
  }
  if (r < 93) {
    switch (rng_.range(0, 4)) {
      case 0: return {kw("MOVX"), kw("A,") + ind01(), 1};
      case 1: return {kw("MOVX"), ind01() + kw(",A"), 1};
      case 2: return {kw("MOVP"), kw("A,@A"), 1};
      case 3: return {kw("MOVP3"), kw("A,@A"), 1};
      default: return {kw("JMPP"), kw("@A"), 1};
    }
  }
  return {kw("MOV"), kw(rng_.chance(50) ? "A,PSW" : "PSW,A"), 1};
}

Ins Gen::simpleofsize(int size) {
  for (;;) {
    Ins in = simple();
    if (in.size == size) return in;
  }
}

std::string Gen::condjump() {
  static const char *j[] = {"JC",  "JNC", "JZ",  "JNZ", "JT0", "JNT0", "JT1", "JNT1", "JF0",  "JF1",
                            "JTF", "JNI", "JB0", "JB1", "JB2", "JB3",  "JB4", "JB5",  "JB6",  "JB7",
                            "JZ",  "JNZ", "JC",  "JNC", "JZ",  "JNZ",  "JOBF", "JNIBF"};
  return kw(j[rng_.range(0, 27)]);
}

// A long jump or call target: mostly a routine already written, sometimes
// one that is promised and will be the entry of a later routine.
std::string Gen::routinetarget() {
  if (!routines_.empty() && !(rng_.chance(12) && grant(0))) {
    if (rng_.chance(70)) {
      size_t n = routines_.size() < 30 ? routines_.size() : 30;
      return routines_[routines_.size() - 1 - rng_.next() % n];
    }
    return rng_.pick(routines_);
  }
  if (grant(0)) {
    std::string n = routinename();
    promised_.push_back(n);
    return n;
  }
  return routines_.empty() ? "PutByte" : rng_.pick(routines_);
}

// --- Statements -----------------------------------------------------------------

bool Gen::fwdjump() {
  if (page(loc_ + 1) != page(loc_ + 2)) return false;
  std::string target;
  for (Pending &p : pending_)
    if (p.page == page(loc_ + 1) && rng_.chance(40)) {
      if (p.due < 2) p.due = 2;  // keep it off this very line
      target = p.name;
      break;
    }
  bool fresh = false;
  if (target.empty()) {
    if (pending_.size() >= 3 || !grant(0)) return false;
    target = localname();
    fresh = true;
  }
  emit({condjump(), target, 2});
  if (fresh) pending_.push_back({target, page(loc_ - 1), rng_.range(1, 8)});
  return true;
}

bool Gen::backjump() {
  std::vector<const Label *> in;
  for (const Label &l : recent_)
    if (page(l.addr) == page(loc_ + 1) && l.addr <= loc_) in.push_back(&l);
  if (in.empty()) return false;
  emit({condjump(), in[rng_.next() % in.size()]->name, 2});
  return true;
}

bool Gen::waitjump() {
  if (page(loc_) != page(loc_ + 1)) return false;
  static const char *w[] = {"JNT0", "JT0", "JNT1", "JT1", "JTF", "JNI", "JF0", "JNIBF"};
  emit({kw(w[rng_.range(0, 7)]), "$", 2});
  return true;
}

bool Gen::skipjump() {
  int follower = rng_.range(1, 2);
  if (page(loc_ + 1) != page(loc_ + 2 + follower)) return false;
  emit({condjump(), "$+" + std::to_string(2 + follower), 2});
  emit(simpleofsize(follower));
  return true;
}

bool Gen::loop() {
  std::vector<Ins> body;
  int n = rng_.range(1, 5), bytes = 0;
  for (int i = 0; i < n; ++i) {
    body.push_back(simpleofsize(rng_.chance(75) ? 1 : 2));
    bytes += body.back().size;
  }
  int start = loc_ + 2;  // after the count is loaded
  if (page(start) != page(start + bytes + 1)) return false;
  std::string r = std::to_string(rng_.range(2, 7));
  emit({kw("MOV"), kw("R") + r + ",#" + std::to_string(rng_.range(2, 250)), 2});
  std::string target;
  if (rng_.chance(35) && grant(0)) {
    target = localname();
    emit(body[0], target);
  } else {
    target = rng_.pick(setnames_);
    put(target + "\t" + kw("SET") + "\t$");
    emit(body[0]);
  }
  for (int i = 1; i < n; ++i) emit(body[static_cast<size_t>(i)]);
  emit({kw("DJNZ"), kw("R") + r + "," + target, 2});
  return true;
}

bool Gen::macro() {
  // Macro invocations are written in upper case whatever the style: the
  // arguments become operand text of the upper-case body.
  switch (rng_.range(0, 9)) {
    case 0: case 1:
    {
      std::string r = "R" + std::to_string(rng_.range(0, 7));
      emit({"LoadR", r + "," + argimm(), 2});
    }
      return true;
    case 2: case 3: {
      static const Words ports = {"P1", "P2", "QPORT"};
      bool was = low_;
      low_ = false;
      std::string v = argimm();
      low_ = was;
      emit({"OutPort", std::string(rng_.pick(ports)) + ", " + v, 3});
      return true;
    }
    case 4: {
      // DJNZ at +7 (second byte +8) loops back to +5
      if (page(loc_ + 8) != page(loc_ + 5)) return false;
      std::string a = dsegvars_.empty() || rng_.chance(50) ? rng_.pick(Words{"KeyBuf", "TxBuf", "30H"})
                                                          : rng_.pick(dsegvars_);
      emit({"ClrMem", a + "," + std::to_string(rng_.range(1, 16)), 9});
      return true;
    }
    case 5: {
      static const Words adr = {"KeyBuf", "TxBuf", "2AH", "TxBuf+2"};
      static const Words val = {"1234H", "TimerLd*3", "0FF00H", "BaudDiv", "500"};
      std::string v = rng_.chance(30) ? routinetarget() : rng_.pick(val);
      emit({"AddImm", std::string(rng_.pick(adr)) + "," + v, 11});
      return true;
    }
    case 6: case 7:
      // DJNZ at +2 (second byte +3) loops on itself
      if (page(loc_ + 3) != page(loc_ + 2)) return false;
    {
      std::string r = "R" + std::to_string(rng_.range(2, 7));
      emit({"Delay", r + "," + std::to_string(rng_.range(2, 255)), 4});
    }
      return true;
    default: {
      static const Words ch = {"'A'", "'Z'", "'0'", "CR", "LF", "SP", "'?'", "3AH", "'k'"};
      emit({"PutCh", rng_.pick(ch), 4});
      return true;
    }
  }
}

void Gen::call() {
  emit({kw(rng_.chance(85) ? "CALL" : "JMP"), routinetarget(), 2});
}

void Gen::commentline() {
  switch (rng_.range(0, 5)) {
    case 0: put("* " + comment()); break;
    case 1: put(ind() + "; " + comment()); break;
    case 2: put(""); break;
    default: put("; " + comment()); break;
  }
}

// IF blocks with every branch written; only the branch the conditions select
// moves the location counter and may hold labels. IF blocks do not nest.
void Gen::ifblock() {
  struct Cond {
    const char *text;
    bool value;
  };
  static const Cond conds[] = {{"UseFast", true},           {"Debug", false},          {"Verbose", false},
                               {"NOT Debug", true},         {"Model == 2", true},      {"Model == 1", false},
                               {"Model >= 2", true},        {"(Model & 1) == 0", true}, {"Revision > 2", true},
                               {"Debug || UseFast", true},  {"Debug && UseFast", false}, {"ZEBAS", true}};
  auto branch = [&](bool live) {
    int n = rng_.range(1, 6);
    for (int i = 0; i < n; ++i) {
      if (live) {
        if (rng_.chance(20))
          call();
        else if (!(rng_.chance(20) && macro()))
          emit(simple());
      } else if (rng_.chance(10)) {
        put(ind() + "; " + comment());
      } else {
        Ins in = simple();
        put(ind() + in.op + (in.args.empty() ? "" : "\t" + in.args));
      }
    }
  };
  int form = rng_.range(0, 9);
  if (form < 6) {
    const Cond &c = conds[rng_.range(0, 11)];
    put(ind() + kw("IF") + "\t" + c.text);
    branch(c.value);
    if (form >= 3) {
      put(ind() + kw("ELSE"));
      branch(!c.value);
    }
  } else if (form < 8) {
    // IF, ELSEIF, ELSE: the ELSE turns over what the ELSEIF decided
    const Cond &a = conds[rng_.range(0, 11)];
    const Cond &b = conds[rng_.range(0, 11)];
    put(ind() + kw("IF") + "\t" + a.text);
    branch(a.value);
    put(ind() + kw("ELSEIF") + "\t" + b.text);
    branch(b.value);
    put(ind() + kw("ELSE"));
    branch(!b.value);
  } else if (form == 8 && !routines_.empty()) {
    put(ind() + kw("IFDEF") + "\t" + rng_.pick(routines_));
    branch(true);
    put(ind() + kw("ELSE"));
    branch(false);
  } else {
    static const Words opts = {"Opt_Uart", "Opt_Eeprom", "Opt_Lcd", "Opt_Buzzer"};
    bool def = rng_.chance(50);
    put(ind() + kw(def ? "IFDEF" : "IFNDEF") + "\t" + rng_.pick(opts));
    branch(!def);
  }
  put(ind() + kw("ENDIF"));
}

void Gen::statement() {
  int r = rng_.range(0, 999);
  if (r < 510) {
    emit(simple());
    return;
  }
  if (r < 615) {
    commentline();
    return;
  }
  if (r < 690 && fwdjump()) return;
  if (r < 715 && backjump()) return;
  if (r < 725 && waitjump()) return;
  if (r < 760 && skipjump()) return;
  if (r < 795 && loop()) return;
  if (r >= 795 && r < 860) {
    call();
    return;
  }
  if (r >= 860 && r < 935 && macro()) return;
  if (r >= 935 && r < 950) {
    ifblock();
    return;
  }
  if (r >= 950 && r < 956) {
    put("Cnt\t" + kw("SET") + "\tCnt+1");
    return;
  }
  if (r >= 956 && r < 975 && grant(0)) {
    // a label that later short jumps of this page may go back to
    Ins in = simple();
    emit(in, localname());
    return;
  }
  emit(simple());
}

void Gen::routine() {
  std::string name;
  if (!promised_.empty())
    name = promised_.front(), promised_.pop_front();
  else if (grant(1))
    name = routinename();
  low_ = rng_.chance(15);
  bool isr = name == "ExtIsr" || name == "TmrIsr";
  if (rng_.chance(70)) put("");
  if (!name.empty() && rng_.chance(60)) {
    bool star = rng_.chance(20);
    put(star ? "**********************************************" : "; ----------------------------------------------");
    put(std::string(star ? "* " : "; ") + name + ": " + rng_.pick(kTopics));
    if (rng_.chance(40)) put(std::string(star ? "* " : "; ") + comment());
  } else if (name.empty()) {
    put("; " + std::string(rng_.pick(kTopics)) + ", continued");
  }
  if (!name.empty()) {
    if (isr) {
      emit({kw("SEL"), kw("RB1"), 1}, name);
      emit({kw("MOV"), kw("R7,A"), 1});
    } else {
      emit(simple(), name);
    }
  }
  int n = rng_.range(25, 80);
  for (int i = 0; i < n; ++i) {
    if (lines_ + 12 + 2 * static_cast<long>(promised_.size()) >= target_) {
      stop_ = true;
      break;
    }
    statement();
  }
  // the pending labels end up on the return
  std::vector<std::string> names;
  for (const Pending &p : pending_) {
    define(p.name);
    names.push_back(p.name);
  }
  pending_.clear();
  std::string line;
  int size = 1;
  if (isr) {
    emit({kw("MOV"), kw("A,R7"), 1});
    line = ind() + kw("RETR");
  } else if (rng_.chance(15) && !routines_.empty()) {
    line = ind() + kw("JMP") + "\t" + rng_.pick(routines_);
    size = 2;
  } else {
    line = ind() + kw("RET");
  }
  place(names, "", line);
  advance(size);
  if (!name.empty()) routines_.push_back(name);
  if (!stop_ && rng_.chance(45)) data();
}

// Tables after a routine: strings, byte and word tables, reserved space.
void Gen::data() {
  int kind = rng_.range(0, 19);
  if (kind == 0) {
    // page-align a table for MOVP
    put(ind() + kw("ORG") + "\t($+0FFH) & 0FF00H");
    loc_ = (loc_ + 0xFF) & 0xFF00;
  }
  std::string name = grant(0) ? tablename() : "";
  std::string field = name.empty() ? "" : name + (rng_.chance(60) ? ":" : "");
  int rows = rng_.range(1, 4);
  for (int row = 0; row < rows; ++row) {
    std::string args;
    int size = 0;
    std::string op;
    if (kind < 8) {
      op = kw("DB");
      std::string s = rng_.pick(kStrings);
      args = "\"" + s;
      size = static_cast<int>(s.size());
      int tail = rng_.range(0, 3);
      if (tail == 1) args += "\\r\\n", size += 2;
      args += "\"";
      if (tail == 2) args += ",CR,LF", size += 2;
      if (tail != 0) args += ",0", size += 1;
    } else if (kind < 15) {
      op = kw("DB");
      int k = rng_.range(4, 12);
      for (int i = 0; i < k; ++i) {
        if (i) args += ",";
        int f = rng_.range(0, 9);
        if (f < 5) {
          args += hx(static_cast<unsigned>(rng_.range(0, 255)), 2);
        } else if (f < 7) {
          args += std::to_string(rng_.range(0, 255));
        } else if (f == 7) {
          args += '\'';
          args += static_cast<char>('A' + rng_.range(0, 25));
          args += '\'';
        } else if (f == 8) {
          args += "LOW(" + routinetarget() + ")";
        } else {
          args += rng_.pick(Words{"Model*2", "-1", "NOT 0", "BufLen", "LowMask", "HIGH BufEnd"});
        }
      }
      size = k;
    } else if (kind < 18) {
      op = kw("DW");
      int k = rng_.range(2, 6);
      for (int i = 0; i < k; ++i) {
        if (i) args += ",";
        if (rng_.chance(60))
          args += routinetarget();
        else
          args += rng_.chance(50) ? hx(static_cast<unsigned>(rng_.range(0, 65535)), 4) : "$";
      }
      size = 2 * k;
    } else {
      op = kw("DS");
      size = rng_.range(1, 16);
      args = std::to_string(size);
      if (rng_.chance(50)) {
        args += ',';
        args += hx(static_cast<unsigned>(rng_.range(0, 255)), 2);
      }
    }
    put(field + ind() + op + "\t" + args);
    field.clear();
    advance(size);
  }
  if (!name.empty() && kind < 15 && lennames_ < kMaxLenNames && rng_.chance(40)) {
    std::string len = name + "Len";
    if (!taken_.count(len)) {
      taken_.insert(len);
      ++others_;
      ++lennames_;
      put(len + "\t" + kw("EQU") + "\t$-" + name);
    }
  }
}

void Gen::chunk(int base) {
  ++chunks_;
  put("");
  put("; ==============================================");
  put("; " + std::string(rng_.pick(kTopics)) + " at " + hx(static_cast<unsigned>(base), 4));
  put("; ==============================================");
  if (rng_.chance(30)) put("\tEJECT");
  put("\tORG\t" + hx(static_cast<unsigned>(base), 4));
  loc_ = base;
  recent_.clear();
  if (base == 0) {
    // the reset and interrupt vectors
    put("\tJMP\tMain");
    put("\tORG\t3");
    put("\tJMP\tExtIsr");
    put("\tORG\t7");
    put("\tJMP\tTmrIsr");
    put("\tORG\t10H");
    loc_ = 0x10;
  }
  int size = rng_.range(2000, 4000);
  while (!stop_ && loc_ - base < size) routine();
}

void Gen::header() {
  for (const Words *w : {&kVerbs, &kNouns, &kSuffixes, &kLocals, &kTables, &kComments, &kTopics, &kStrings})
    for (const char *s : *w)
      if (hasq(s)) {
        std::fprintf(stderr, "gen: '%s' contains a Q\n", s);
        std::exit(2);
      }
  put("; Generated source for timing the assembler: 8048 code of every kind,");
  put("; macros, text definitions, conditional blocks and tables.");
  put("");
  put("\tTITLE\tGenerated benchmark source");
  put("\tDEFINE\tQPORT\tP1\t\t; the keyboard port");
  put("\tDEFINE\tQMASK\t0F0H\t\t; its column bits");
  other("QPORT");
  other("QMASK");
  put("");
  put("; Build options");
  put("Model\tEQU\t2\t\t; board revision");
  put("UseFast\tEQU\tTRUE");
  put("Debug\t=\t0");
  put("Verbose\tEQU\tFALSE");
  put("Revision SET\t3");
  put("Cnt\tSET\t0\t\t; counts the steps below");
  for (const char *n : {"Model", "UseFast", "Debug", "Verbose", "Revision", "Cnt"}) other(n);
  put("");
  put("; Internal RAM above the register banks");
  put("\tDSEG");
  put("\tORG\t20H");
  static const char *vars[] = {"Flags", "KeyCode", "RxCount", "TxCount", "Digit0", "Digit1", "TickLo", "TickHi"};
  for (const char *v : vars) {
    put(std::string(v) + (rng_.chance(50) ? ":" : "") + "\tDS\t1");
    reserve(v);
    ++labels_;
    dsegvars_.push_back(v);
  }
  put("FlagRdy\tBIT\tFlags.0\t\t; a key is waiting");
  put("FlagErr\tBIT\tFlags.1");
  put("FlagTx\tBIT\t21H.3");
  put("PortBit\tBIT\t90H.2");
  put("KeyBuf\tDATA\t30H");
  put("TxBuf\tDATA\t38H");
  put("BufLen\tEQU\t8");
  put("BufEnd\tEQU\tKeyBuf+BufLen");
  put("TimerLd\tEQU\t256-200\t\t; 200 counts to overflow");
  put("BaudDiv\tEQU\t(12*4)+1");
  put("LowMask\t=\t0FH");
  for (const char *n : {"FlagRdy", "FlagErr", "FlagTx", "PortBit", "KeyBuf", "TxBuf", "BufLen", "BufEnd",
                        "TimerLd", "BaudDiv", "LowMask"})
    other(n);
  put("\tCSEG");
  put("");
  for (const char *n : {"Lp1", "Lp2", "Lp3"}) {
    other(n);
    setnames_.push_back(n);
  }

  // Macros: the store holds, per definition, each parameter name and its
  // terminator, 2 bytes per parameter and 2 for the table's end, each body
  // line with its line end plus 1, and 1 byte at ENDM.
  struct Macro {
    const char *name;
    std::vector<const char *> params;
    std::vector<const char *> body;
  };
  static const Macro macros[] = {
      {"LoadR", {"RG", "VAL"}, {"\tMOV\t@RG,#@VAL"}},
      {"OutPort", {"PORT", "VAL"}, {"\tMOV\tA,#@VAL", "\tOUTL\t@PORT,A"}},
      {"ClrMem",
       {"ADDR", "CNT"},
       {"\tMOV\tR0,#@ADDR", "\tMOV\tR2,#@CNT", "\tCLR\tA", "\tMOV\t@@R0,A", "\tINC\tR0", "\tDJNZ\tR2,$-2"}},
      {"AddImm",
       {"ADR", "VAL"},
       {"\tMOV\tR1,#@ADR", "\tMOV\tA,@@R1", "\tADD\tA,#LOW(@VAL)", "\tMOV\t@@R1,A", "\tINC\tR1", "\tMOV\tA,@@R1",
        "\tADDC\tA,#HIGH(@VAL)", "\tMOV\t@@R1,A"}},
      {"Delay", {"RG", "N"}, {"\tMOV\t@RG,#@N", "\tDJNZ\t@RG,$"}},
      {"PutCh", {"CH"}, {"\tMOV\tA,#@CH", "\tCALL\tPutByte"}},
  };
  put("; Macros");
  for (const Macro &m : macros) {
    std::string head = std::string(m.name) + "\tMACRO\t";
    for (size_t i = 0; i < m.params.size(); ++i) {
      if (i) head += ',';
      head += m.params[i];
      macrobytes_ += static_cast<int>(std::strlen(m.params[i])) + 1 + 2;
    }
    macrobytes_ += 2 + 1;
    put(head);
    for (const char *l : m.body) {
      put(l);
      macrobytes_ += static_cast<int>(std::strlen(l)) + 2;
    }
    put("\tENDM");
    other(m.name);
    ++nmacros_;
  }
  // the routine the PutCh macro calls comes first
  promised_.push_back("PutByte");
  for (const char *n : {"PutByte", "Main", "ExtIsr", "TmrIsr"}) {
    reserve(n);
    ++labels_;
  }
  promised_.push_back("Main");
  promised_.push_back("ExtIsr");
  promised_.push_back("TmrIsr");
}

void Gen::run() {
  header();
  chunk(0);
  while (!stop_) chunk(rng_.range(1, 0xE0) * 0x100);
  // routines that were called but not written yet
  low_ = false;
  while (!promised_.empty()) {
    std::string n = promised_.front();
    promised_.pop_front();
    put(n + ":\tRET");
    advance(1);
    routines_.push_back(n);
  }
  flushpending();
  put("\tEND");
}

void Gen::report(FILE *f) const {
  std::fprintf(f, "lines %ld\n", lines_);
  std::fprintf(f, "labels %ld (goal %ld)\n", labels_, labelgoal_);
  std::fprintf(f, "other names %ld (constants, bits, SET labels, macros, text definitions)\n", others_);
  std::fprintf(f, "new names %ld\n", labels_ + others_);
  std::fprintf(f, "macros %d, macro store %d of 1000 bytes\n", nmacros_, macrobytes_);
  std::fprintf(f, "code and data bytes %ld in %d ORG chunks\n", codebytes_, chunks_);
}

[[noreturn]] void usage() {
  std::fputs("usage: gen [-s <seed>] [-v] <lines>\n", stderr);
  std::exit(2);
}

bool number(const char *s, unsigned long long &v) {
  if (!*s) return false;
  char *end;
  v = std::strtoull(s, &end, 10);
  return *end == '\0' && *s != '-';
}

}  // namespace

int main(int argc, char **argv) {
  unsigned long long seed = 8048, lines = 0;
  bool verbose = false, have = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "-s")) {
      if (++i >= argc || !number(argv[i], seed)) usage();
    } else if (!std::strcmp(argv[i], "-v")) {
      verbose = true;
    } else if (!have && number(argv[i], lines) && lines > 0 && lines <= 100000000ull) {
      have = true;
    } else {
      usage();
    }
  }
  if (!have) usage();
  Gen g(seed, static_cast<long>(lines));
  g.run();
  const std::string &t = g.text();
  if (std::fwrite(t.data(), 1, t.size(), stdout) != t.size() || std::fflush(stdout) != 0) {
    std::perror("gen: write");
    return 1;
  }
  if (verbose) g.report(stderr);
  return 0;
}
