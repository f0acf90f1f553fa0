// Shared helpers of the unit tests: a clean program state per test, the
// console captured around one call, and the message line format of error().
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "driver/driver.h"

// Every test starts from the state the program has at start-up.
class Fresh : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// The line error() writes for a message while no file is being read
// (line number 0, default prefix).
std::string errline(const std::string &message);
// Several message lines, in order.
std::string errlines(const std::vector<std::string> &messages);

// Points the scanner at a fresh statement.
void startline(const char *text);

// Collects readword results from the current statement up to and including
// the first empty word (which is not stored); at most `limit` words.
std::vector<std::string> wordsof(const char *text, int limit = 50);

// One expression: value, console output and the errors it counted.
struct EvalResult {
  uint16_t value;
  std::string console;
  int errors;
};
EvalResult evalcapture(const char *text);

// Everything written to a temporary file so far.
std::string filetext(FILE *f);

// The hash of a name computed from the rules (signed character sum, times
// 29, low 16 bits, modulo the slot count), for finding colliding names.
int refhash(const std::string &name);
