// libFuzzer target: one whole run of the assembler per input, in-process and
// in memory, from the flags to the end-of-assembly reports.
//
// An input is: the command-line words (flags), separated by blanks, up to
// the first line feed; then the source up to the first NUL byte; then the
// text of "inc.a80", which the source may INCLUDE.  An input without a line
// feed in its first 64 bytes is all source.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "driver/driver.h"
#include "run/files.h"

namespace {

constexpr size_t FLAGLINE = 64;
constexpr int MAXWORDS = 8;

std::string defspath;
std::string defs;  // the instruction set, read once

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // The console is not looked at, and the help text's pause must not wait.
  int null = open("/dev/null", O_RDWR);
  if (null >= 0) {
    dup2(null, 0);
    dup2(null, 1);
    close(null);
  }
  unsetenv("ZEBAS");
  std::ifstream in(ZEBAS_SOURCE_DIR "/data/zebas.defs", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  defs = text.str();
  defspath = exedir(nullptr) + "zebas.defs";
  memorymode(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const char *p = reinterpret_cast<const char *>(data);
  const char *end = p + size;
  std::string_view flags;
  if (const void *nl = std::memchr(p, '\n', size < FLAGLINE ? size : FLAGLINE)) {
    flags = std::string_view(p, static_cast<size_t>(static_cast<const char *>(nl) - p));
    p = static_cast<const char *>(nl) + 1;
  }
  const char *nul = static_cast<const char *>(std::memchr(p, 0, static_cast<size_t>(end - p)));
  const char *srcend = nul ? nul : end;
  memfile(defspath.c_str(), defs.data(), defs.size());
  memfile("fz.a80", p, static_cast<size_t>(srcend - p));
  if (nul) memfile("inc.a80", nul + 1, static_cast<size_t>(end - nul - 1));
  else memfile("inc.a80", "", 0);

  // The words: the program name, the base name, then the flag line split
  // at blanks (in place, in a buffer of its own).
  static char line[FLAGLINE + 1];
  if (!flags.empty()) std::memcpy(line, flags.data(), flags.size());
  line[flags.size()] = 0;
  char program[] = "zebas", base[] = "fz";
  char *argv[MAXWORDS + 1] = {program, base};
  int argc = 2;
  for (char *w = std::strtok(line, " \t"); w && argc < MAXWORDS; w = std::strtok(nullptr, " \t")) argv[argc++] = w;
  argv[argc] = nullptr;
  zebas_main(argc, argv);
  return 0;
}
