// The symbol dump of -p and the report lines that need no whole assembly.
#include <gtest/gtest.h>

#include <string>

#include "listing/listing.h"
#include "scan/scan.h"
#include "support.h"
#include "symbols/symtab.h"

using ReportTest = Fresh;

TEST_F(ReportTest, DumpLineNamesEntryFlagsValueHandlerAndType) {
  Symbol *x = addsym("X", LABEL, 0xFFFE, dirhandler(noop));
  x->flags = 6;
  addsym("LONGER_THAN_TEN", CONST, 7, dirhandler(noop));
  // The number is asked for rather than written down, and the expected lines pad it to six
  // columns: a one-digit number gets five blanks in front.
  int id = handlerid(dirhandler(noop));
  testing::internal::CaptureStdout();
  dumpsyms();
  std::string out = testing::internal::GetCapturedStdout();
  // Serials count from 0 per table; values and flags print as signed.
  std::string first = "    0 '         X'=      6,    -2," + std::string(6 - std::to_string(id).size(), ' ') +
                      std::to_string(id) + "  [LABEL   ]\n";
  // The name column is ten wide and right-aligned, but a longer name is printed in full and pushes
  // the rest of the line along.
  std::string second = "    1 'LONGER_THAN_TEN'=      0,     7," + std::string(6 - std::to_string(id).size(), ' ') +
                       std::to_string(id) + "  [CONST   ]\n";
  EXPECT_NE(out.find(first), std::string::npos) << out;
  EXPECT_NE(out.find(second), std::string::npos) << out;
  // Equal sizes show that nothing but the two lines was printed. This needs a table without
  // operators, so regoperators must not be called in this test.
  EXPECT_EQ(out.size(), first.size() + second.size());
}

TEST_F(ReportTest, HandlerNumbersAreStableAndDistinct) {
  int a = handlerid(dirhandler(noop));
  EXPECT_EQ(handlerid(dirhandler(noop)), a);
  // The operators supply handlers that differ from noop and from one another.
  regoperators();
  Symbol *plus = findsym("+");
  Symbol *minus = findsym("-");
  ASSERT_TRUE(plus && minus);
  EXPECT_NE(handlerid(plus->handler), handlerid(minus->handler));
  EXPECT_NE(handlerid(plus->handler), a);
}

TEST_F(ReportTest, GeneratedSegmentNames) {
  addsym("BUFFERS", SEGNAME, 2, dirhandler(noop));
  EXPECT_STREQ(segname(2), "BUFFERS");
  // With no SEGNAME entry of value 3, the name is built from an underscore and the number in two
  // digits.
  EXPECT_STREQ(segname(3), "_03");
  EXPECT_STREQ(segname(9), "_09");
}
