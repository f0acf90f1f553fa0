// The line reader: lines of at most 199 characters up to and including a
// line feed, carriage returns and NUL bytes dropped, Ctrl-Z ending the file,
// whatever the text's layout over the blocks it is read in.
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "run/files.h"
#include "support.h"

namespace {

// The rules, one character at a time.
std::vector<std::string> reference(const std::string &text) {
  std::vector<std::string> lines;
  size_t i = 0;
  bool ended = false;
  while (!ended) {
    std::string line;
    while (line.size() < LINEMAX) {
      if (i == text.size() || text[i] == 26) {
        ended = true;
        break;
      }
      char c = text[i++];
      if (c == '\r' || c == 0) continue;
      line += c;
      if (c == '\n') break;
    }
    if (line.empty()) break;
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> readall(InFile *f) {
  std::vector<std::string> lines;
  char buf[LINEMAX + 1];
  while (readsrcline(f, buf) == READ_LINE) lines.emplace_back(buf);
  return lines;
}

class FilesTest : public Fresh {};

TEST_F(FilesTest, LinesFollowTheRulesOnDiskAndInMemory) {
  std::mt19937 rng(48);
  // Mostly ordinary text, with line feeds, carriage returns, NUL bytes and
  // long lines, over several read blocks; Ctrl-Z in some of the texts only.
  const char pool[] = "abc \tXYZ;,#@\n\n\r\r\n\0";
  for (int round = 0; round < 40; ++round) {
    size_t size = 1 + rng() % 150000;
    std::string text;
    for (size_t i = 0; i < size; ++i) {
      unsigned r = rng() % 1000;
      if (r < 3) text += std::string(250 + rng() % 200, 'L');  // an overlong line
      else text += pool[rng() % (sizeof pool - 1)];
    }
    if (round % 4 == 3) text[rng() % text.size()] = 26;
    auto expected = reference(text);

    // Read twice (a pass and its rewind), on disk and in memory.
    auto check = [&](const char *where) {
      InFile *f = openinput("files_test.txt");
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(readall(f), expected) << "round " << round << " " << where;
      rewindinput(f);
      EXPECT_EQ(readall(f), expected) << "round " << round << " " << where << ", read again";
      closeinput(f);
    };
    std::ofstream("files_test.txt", std::ios::binary) << text;
    check("on disk");
    memorymode(true);
    memfile("files_test.txt", text.data(), text.size());
    check("in memory");
    memorymode(false);
  }
  std::remove("files_test.txt");
}

}  // namespace
