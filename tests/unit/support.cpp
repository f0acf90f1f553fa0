/*
 * Puts the program back to its start state around each test and feeds texts to the scanner.
 * wordsof() and evalcapture() both begin with startline(), so neither depends on what was read
 * before. errline() and refhash() build expected results without calling the code under test.
 */
#include "support.h"

#include <cstring>

#include "driver/driver.h"
#include "listing/listing.h"
#include "scan/scan.h"

void Fresh::SetUp() { resetall(); }
void Fresh::TearDown() { resetall(); }

std::string errline(const std::string &message) { return "** ERROR Line 0000 " + message + "\n"; }

std::string errlines(const std::vector<std::string> &messages) {
  std::string all;
  for (const auto &m : messages) all += errline(m);
  return all;
}

void startline(const char *text) {
  setline(text);
  // A character still pushed back from the former text would otherwise be read first.
  dropch();
}

std::vector<std::string> wordsof(const char *text, int limit) {
  startline(text);
  std::vector<std::string> words;
  for (int i = 0; i < limit; ++i) {
    const char *w = readword(linesource);
    if (!*w) break;
    words.emplace_back(w);
  }
  return words;
}

EvalResult evalcapture(const char *text) {
  startline(text);
  // The count runs on, so this call's errors are the difference.
  uint64_t before = err.error_count;
  testing::internal::CaptureStdout();
  uint16_t v = evaluate(linesource);
  std::fflush(stdout);
  std::string out = testing::internal::GetCapturedStdout();
  return {v, out, static_cast<int>(err.error_count - before)};
}

std::string filetext(FILE *f) {
  std::fflush(f);
  std::rewind(f);
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  return text;
}

int refhash(const std::string &name) {
  unsigned sum = 0;
  // Codes from 128 count as negative: C8 adds 200 - 256 = -56.
  for (unsigned char c : name) sum = (sum + (c >= 128 ? c - 256u : c)) & 0xFFFF;
  return static_cast<int>(((sum * 29) & 0xFFFF) % 2083);
}
