// Numbers with base suffixes or in the default base, the escape table, and
// character constants as the evaluator reads them.
#include <string>
#include <vector>

#include "listing/listing.h"
#include "scan/scan.h"
#include "support.h"

namespace {

class NumbersTest : public Fresh {};

// The second text is the beginning of this one, so the two messages can be told apart only by
// comparing whole lines.
const std::string base = "found while reading number base";
const std::string digit = "found while reading number";

std::string baseerr(char c) { return std::string("character '") + c + "' " + base; }
std::string digiterr(char c) { return std::string("character '") + c + "' " + digit; }

// The radix is the default base, used when a word has no suffix. The word is a std::string so that
// rows can build long runs of digits.
struct NumCase {
  uint16_t radix;
  std::string word;
  uint16_t value;
  std::vector<std::string> messages;
};

TEST_F(NumbersTest, Readnumber) {
  // The last character is tried as a base suffix first, even where it could be a digit: in base
  // 16, 12D is decimal 12, and 0AB is taken as binary and fails on the A. A last letter that is no
  // suffix is reported, then still tried as a digit, so 1F in base 16 gives 31 with a message. A
  // word may have 49 characters including its suffix; 50 are refused. Larger values keep their low
  // 16 bits: 123456789H becomes 6789H.
  const NumCase cases[] = {
      {10, "0FFH", 255, {}},
      {10, "0ffh", 255, {}},
      {10, "1010B", 10, {}},
      {10, "1010b", 10, {}},
      {10, "17O", 15, {}},
      {10, "17o", 15, {}},
      {10, "255D", 255, {}},
      {10, "255d", 255, {}},
      {10, "255T", 255, {}},
      {10, "255t", 255, {}},
      {10, "255", 255, {}},
      {10, "0", 0, {}},
      {10, "70000", 70000 % 65536, {}},
      {10, "65536", 0, {}},
      {10, "0FFFFFH", 0xFFFF, {}},
      {10, "123456789H", 0x6789, {}},
      {10, "12A", 0xFFFF, {baseerr('A'), digiterr('A')}},
      {10, "0x1F", 0xFFFF, {baseerr('F'), digiterr('x')}},
      {10, "19O", 0xFFFF, {digiterr('9')}},
      {10, "102B", 0xFFFF, {digiterr('2')}},
      {10, "1G0H", 0xFFFF, {digiterr('G')}},
      {10, "1$2", 0xFFFF, {digiterr('$')}},
      {10, "1_", 0xFFFF, {baseerr('_'), digiterr('_')}},
      {10, "+", 0xFFFF, {baseerr('+'), digiterr('+')}},
      {10, "H", 0, {}},  // the suffix alone leaves no digits to reject
      {10, "", 0xFFFF, {"number expected"}},
      {10, std::string(50, '1'), 0xFFFF, {"number has too many digits"}},
      {10, std::string(48, '0') + "7", 7, {}},
      {10, std::string(48, '0') + "7H", 0xFFFF, {"number has too many digits"}},
      {16, "1F", 31, {baseerr('F')}},
      {16, "12D", 12, {}},
      {16, "0AB", 0xFFFF, {digiterr('A')}},
      {16, "10", 16, {}},
      {16, "12A", 0x12A, {baseerr('A')}},
      {16, "0FFH", 255, {}},
      {16, "1G", 0xFFFF, {baseerr('G'), digiterr('G')}},
      {8, "19", 0xFFFF, {digiterr('9')}},
      {2, "101", 5, {}},
      {36, "1Z", 71, {baseerr('Z')}},
      {36, "1z", 71, {baseerr('z')}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("radix " + std::to_string(c.radix) + " word \"" + c.word + "\"");
    resetall();
    // This has to follow the reset, which puts the base back to ten.
    num.radix = c.radix;
    testing::internal::CaptureStdout();
    uint16_t v = readnumber(c.word.c_str());
    // Flushing moves text still buffered in stdout into the capture before it is read.
    std::fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(v, c.value);
    EXPECT_EQ(out, errlines(c.messages));
    EXPECT_EQ(err.error_count, c.messages.size());
  }
}

TEST_F(NumbersTest, RadixStartsAtTen) { EXPECT_EQ(num.radix, 10); }

TEST_F(NumbersTest, Escapes) {
  // Only f, n, r, s and t have a special meaning, in either letter case, along with the digit 0.
  // Other characters stand for themselves, so a is not the bell as it is in C.
  struct Case {
    int ch, value;
  } cases[] = {
      {'0', 0},   {'\\', 92}, {'f', 12},  {'F', 12},  {'n', 10},  {'N', 10}, {'r', 13},
      {'R', 13},  {'s', 32},  {'S', 32},  {'t', 9},   {'T', 9},   {'x', 'x'}, {'Q', 'Q'},
      {'\'', 39}, {'"', '"'}, {'1', '1'}, {'a', 'a'}, {'Z', 'Z'},
  };
  for (const auto &c : cases) EXPECT_EQ(escapechar(c.ch), c.value) << static_cast<char>(c.ch);
}

TEST_F(NumbersTest, CharacterConstants) {
  // Only the first character counts, so 'AB' is 65. A missing closing quote is accepted, and what
  // follows is still evaluated: 'A+1 is 66. Bytes from 80H up are sign-extended: C8H is -56 as a
  // signed character and comes out as 0FFC8H.
  struct Case {
    const char *text;
    uint16_t value;
  } cases[] = {
      {"'A'", 65},
      {"'AB'", 65},
      {"'1'", 49},
      {"'A", 65},
      {"' '", 39},       // the blank is skipped; the closing quote is the character
      {"'\\s'", 32},
      {"'\\n'", 10},
      {"'\\N'", 10},
      {"'\\0'", 0},
      {"'\\\\'", 92},
      {"'\\''", 39},
      {"'\\x'", 120},
      {"'\\t'", 9},
      {"'", 0},
      {"'\xC8'", 0xFFC8},
      {"'\\\xE9'", 0xFFE9},
      {"'A'+1", 66},
      {"'A+1", 66},
      {"'a'-'A'", 32},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    resetall();
    regoperators();
    EvalResult r = evalcapture(c.text);
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(r.errors, 0);
    EXPECT_EQ(r.console, "");
  }
}

TEST_F(NumbersTest, CharacterConstantLeavesTheRestForTheCaller) {
  regoperators();
  startline("'A',2");
  // The closing quote is consumed with the constant, so the caller's next word is the comma, not
  // the quote.
  EXPECT_EQ(evaluate(linesource), 65);
  EXPECT_STREQ(readword(linesource), ",");
  EXPECT_STREQ(readword(linesource), "2");
}

}  // namespace
