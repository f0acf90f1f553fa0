// The line scanner: how statements are cut into words, fields and rests,
// the pushback, adjacency, look-ahead and the word column.
#include <cstring>
#include <string>
#include <vector>

#include "macros/macros.h"
#include "scan/scan.h"
#include "support.h"

namespace {

using Words = std::vector<std::string>;

// Adds nothing to Fresh; its reset before and after each test keeps a source text, a pushback or a
// word column from leaking into the next one.
class ScannerTest : public Fresh {};

// Pairs are taken from the left and stop at two characters, so "<<=>>=" gives "<<", "=", ">>",
// "=", while "<>" is no pair and stays two words. Quotes and semicolons are plain words at this
// level: blanks inside a string are lost and a comment is cut up like code.
TEST_F(ScannerTest, WordLists) {
  struct Case {
    const char *text;
    Words words;
  } cases[] = {
      {"MOV A,@R0", {"MOV", "A", ",", "@", "R0"}},
      {"X<=Y", {"X", "<=", "Y"}},
      {"X<>Y", {"X", "<", ">", "Y"}},
      {"A==B", {"A", "==", "B"}},
      {"A=B", {"A", "=", "B"}},
      {"A||B", {"A", "||", "B"}},
      {"A!=B&&C<<D>>E>=F", {"A", "!=", "B", "&&", "C", "<<", "D", ">>", "E", ">=", "F"}},
      {"<<=>>=", {"<<", "=", ">>", "="}},
      {"=<=>!!&|++--", {"=", "<=", ">", "!", "!", "&", "|", "+", "+", "-", "-"}},
      {"$+2", {"$", "+", "2"}},
      {"$10", {"$10"}},
      {"_x$1", {"_x$1"}},
      {"0FFH+_PASS", {"0FFH", "+", "_PASS"}},
      {"'A'", {"'", "A", "'"}},
      {"\"ab c\"", {"\"", "ab", "c", "\""}},
      {"20H.3", {"20H", ".", "3"}},
      {"((1))", {"(", "(", "1", ")", ")"}},
      {"a;b c", {"a", ";", "b", "c"}},
      {"\tMOV\tA, #1\t;x", {"MOV", "A", ",", "#", "1", ";", "x"}},
      {"A\vB\fC\rD", {"A", "B", "C", "D"}},
      // Control characters and codes 128 to 255 are words of their own.
      {"A\x01" "B", {"A", "\x01", "B"}},
      {"A\x7F" "B", {"A", "\x7F", "B"}},
      {"A\xC8" "B", {"A", "\xC8", "B"}},
      {"\xC8\xFF", {"\xC8", "\xFF"}},
      {"\x01\x02 X", {"\x01", "\x02", "X"}},
      {"\xE9t\xE9", {"\xE9", "t", "\xE9"}},
  };
  // wordsof() stops at the first empty word, so comparing whole lists also shows that no further
  // word follows the last one expected.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(wordsof(c.text), c.words);
  }
}

TEST_F(ScannerTest, EndOfStatementGivesEmptyWordAgainAndAgain) {
  for (const char *text : {"", "   ", "\t \t", "X"}) {
    SCOPED_TRACE(text);
    startline(text);
    // This text first has to give up its only word; after that all four stand at the end of the
    // statement.
    if (!std::strcmp(text, "X")) {
      EXPECT_STREQ(readword(linesource), "X");
    }
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(readword(linesource), "");
  }
}

TEST_F(ScannerTest, NewlineEndsTheStatementThenNextLineFollows) {
  startline("A\nB");
  EXPECT_STREQ(readword(linesource), "A");
  // The empty word uses up the newline, so the next read begins with B. At the end of the text
  // there is nothing to use up and the empty word repeats.
  EXPECT_STREQ(readword(linesource), "");
  EXPECT_STREQ(readword(linesource), "B");
  EXPECT_STREQ(readword(linesource), "");
  EXPECT_STREQ(readword(linesource), "");
}

// Columns count characters from 0 and a tab counts as one: in "\tA\t\tB" the A is at 1 and the B
// at 4.
TEST_F(ScannerTest, WordColumn) {
  struct Case {
    const char *text;
    std::vector<int> cols;
  } cases[] = {
      {"  MOV A,@R0", {2, 6, 7, 8, 9}},
      {"X<=Y", {0, 1, 3}},
      {"\tA\t\tB", {1, 4}},
      {"  \x01 \xC8", {2, 4}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    startline(c.text);
    for (int col : c.cols) {
      // An empty word would mean fewer words than columns, so the test stops here instead of
      // comparing a column that belongs to no word.
      ASSERT_STRNE(readword(linesource), "");
      EXPECT_EQ(scan.wordcol, col);
    }
  }
}

TEST_F(ScannerTest, ReadfieldTakesEverythingUpToWhitespace) {
  startline("abc;def ghi");
  // A semicolon does not end a field, nor do the brackets, quotes and comma in the next text; only
  // whitespace or the end does.
  EXPECT_STREQ(readfield(linesource), "abc;def");
  EXPECT_EQ(scan.wordcol, 0);
  EXPECT_STREQ(readword(linesource), "ghi");

  startline("  (a,b)'x\"; y");
  EXPECT_STREQ(readfield(linesource), "(a,b)'x\";");
  EXPECT_EQ(scan.wordcol, 2);
  EXPECT_STREQ(readfield(linesource), "y");
  EXPECT_STREQ(readfield(linesource), "");

  startline("   ");
  EXPECT_STREQ(readfield(linesource), "");
}

TEST_F(ScannerTest, ReadrestKeepsCommentAndTrailingBlanks) {
  startline("   My Title ; note");
  // Only the leading blanks are skipped, and the word column is that of the first character kept:
  // 3 after three blanks, 1 after a tab.
  EXPECT_STREQ(readrest(linesource), "My Title ; note");
  EXPECT_EQ(scan.wordcol, 3);
  EXPECT_STREQ(readword(linesource), "");

  startline("\tMy Title ; note   ");
  EXPECT_STREQ(readrest(linesource), "My Title ; note   ");
  EXPECT_EQ(scan.wordcol, 1);

  startline("   ");
  EXPECT_STREQ(readrest(linesource), "");

  // The rest ends at the end of the statement, not at the end of the text.
  startline("T1 x\nnext");
  // Reading a word first makes the rest start in the middle of the statement.
  EXPECT_STREQ(readword(linesource), "T1");
  EXPECT_STREQ(readrest(linesource), "x");
}

// The flag is 1 when no blank was skipped, even if nothing follows: the empty text gives 1, three
// blanks give 0.
TEST_F(ScannerTest, SkipblanksAdjacency) {
  struct Case {
    const char *text;
    int ch;
    int adjacent;
  } cases[] = {
      {"  X", 'X', 0}, {"X", 'X', 1}, {"\tX", 'X', 0}, {"", 0, 1}, {"   ", 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    startline(c.text);
    // Neither valid result is -1, so a call that never sets the flag fails.
    int adj = -1;
    EXPECT_EQ(skipblanks(linesource, &adj), c.ch);
    EXPECT_EQ(adj, c.adjacent);
    // The character is pushed back: the next read gets it.
    EXPECT_EQ(getch(linesource), c.ch);
  }
  startline("  X");
  EXPECT_EQ(skipblanks(linesource), 'X');  // the flag is optional
  EXPECT_STREQ(readword(linesource), "X");
}

TEST_F(ScannerTest, MoreonlineLeavesThePositionAlone) {
  startline("A   B  ");
  EXPECT_STREQ(readword(linesource), "A");
  EXPECT_TRUE(moreonline(linesource));
  EXPECT_STREQ(readword(linesource), "B");
  EXPECT_EQ(scan.wordcol, 4);
  // Only blanks are left here. The answer is no, and the column shows that looking ahead did not
  // use them up.
  int col = column();
  EXPECT_FALSE(moreonline(linesource));
  EXPECT_EQ(column(), col);
  EXPECT_STREQ(readword(linesource), "");

  startline("   X");
  EXPECT_TRUE(moreonline(linesource));
  EXPECT_EQ(column(), 0);
  EXPECT_STREQ(readword(linesource), "X");
  EXPECT_EQ(scan.wordcol, 3);

  startline("    ");
  EXPECT_FALSE(moreonline(linesource));
  EXPECT_EQ(column(), 0);

  startline("  ;c");
  // A comment counts as more on the line, because its semicolon is a word to the scanner.
  EXPECT_TRUE(moreonline(linesource));
  EXPECT_STREQ(readword(linesource), ";");

  // At the end of a line of a multi-line text.
  startline("A\nB");
  EXPECT_STREQ(readword(linesource), "A");
  // The look-ahead stops at the newline without taking it: the next read still gives the empty
  // word, and only then comes B.
  EXPECT_FALSE(moreonline(linesource));
  EXPECT_STREQ(readword(linesource), "");
  EXPECT_STREQ(readword(linesource), "B");
}

TEST_F(ScannerTest, MacrosourceGivesControlBackAtTheEndOfItsText) {
  EXPECT_EQ(scan.cursource, &linesource);
  // The former source is kept in savedsource, which is where control returns once the macro text
  // runs out.
  pushsource(macrosource);
  EXPECT_EQ(scan.cursource, &macrosource);
  EXPECT_EQ(scan.savedsource, &linesource);
  startline("A\nB");
  EXPECT_STREQ(readword(scan.cursource), "A");
  EXPECT_STREQ(readword(scan.cursource), "");
  EXPECT_EQ(scan.cursource, &macrosource);  // a newline does not end the text
  // B is ended by the end of the text, so the read that returns it already meets that end and
  // switches the source back.
  EXPECT_STREQ(readword(scan.cursource), "B");
  EXPECT_EQ(scan.cursource, &linesource);
  popsource();
  EXPECT_EQ(scan.cursource, &linesource);
}

TEST_F(ScannerTest, PushbackHoldsOneCharacter) {
  startline("AB");
  EXPECT_EQ(column(), 0);
  EXPECT_EQ(getch(linesource), 'A');
  // Pushing back marks the last character to be read again. A second call finds the mark already
  // set, so A comes once more and then B.
  ungetch();
  ungetch();  // no further effect
  EXPECT_EQ(getch(linesource), 'A');
  EXPECT_EQ(getch(linesource), 'B');
  EXPECT_EQ(getch(linesource), 0);
  EXPECT_EQ(getch(linesource), 0);
  // Reading the end does not move the column, however often it is done.
  EXPECT_EQ(column(), 2);
  ungetch();
  dropch();
  EXPECT_EQ(getch(linesource), 0);
}

TEST_F(ScannerTest, SkiplineGoesBehindTheStatement) {
  startline("A B C\nD");
  EXPECT_STREQ(readword(linesource), "A");
  // The newline is skipped too, so D follows at once with no empty word in between.
  skipline(linesource);
  EXPECT_STREQ(readword(linesource), "D");

  startline("A");
  EXPECT_STREQ(readword(linesource), "A");
  skipline(linesource);
  EXPECT_STREQ(readword(linesource), "");
}

TEST_F(ScannerTest, Pairop) {
  for (const char *p : {"!=", "&&", "<<", "<=", "==", ">>", ">=", "||"}) EXPECT_TRUE(pairop(p[0], p[1])) << p;
  // The order of the characters matters: "<=" is a pair, "=<" is not.
  for (const char *p : {"<>", "=<", "=>", "!!", "&|", "++", "--", "=!", "**", ":="})
    EXPECT_FALSE(pairop(p[0], p[1])) << p;
}

TEST_F(ScannerTest, LongResultsAreCutWithoutOverrun) {
  std::string letters(300, 'q');
  // The changing letters make a shifted or wrongly cut copy visible, which 300 equal letters would
  // hide.
  for (int i = 0; i < 300; ++i) letters[i] = static_cast<char>('a' + i % 26);

  // A word of 199 characters is kept whole.
  std::string w199 = letters.substr(0, 199);
  startline(w199.c_str());
  EXPECT_EQ(std::string(readword(linesource)), w199);

  // The field result, next to the word result, must survive a long word.
  startline("SENTINEL");
  ASSERT_STREQ(readfield(linesource), "SENTINEL");
  startline(letters.c_str());
  std::string word = readword(linesource);
  EXPECT_EQ(word, letters.substr(0, 199));
  EXPECT_STREQ(scan.field, "SENTINEL");

  // The same check for the next result: a field that is too long must leave the rest alone.
  startline("SENTINEL");
  ASSERT_STREQ(readrest(linesource), "SENTINEL");
  startline(letters.c_str());
  EXPECT_EQ(std::string(readfield(linesource)), letters.substr(0, 199));
  EXPECT_STREQ(scan.rest, "SENTINEL");

  std::string spaced = letters;
  // A blank at 5, 12, 19 and so on would end a word or a field early; the rest must run over them
  // up to its own limit of 199.
  for (size_t i = 5; i < spaced.size(); i += 7) spaced[i] = ' ';
  startline(spaced.c_str());
  EXPECT_EQ(std::string(readrest(linesource)), spaced.substr(0, 199));
}

}  // namespace
