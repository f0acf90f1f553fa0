// The instruction-set definitions file: one pattern per line, the pattern
// word in column 1 and the opcode field "opcode.length" after one blank.
#include <cstdio>
#include <string>

#include "instr/instr.h"
#include "run/files.h"
#include "run/run.h"
#include "scan/scan.h"

DefsState defs;

void loaddefs(const char *name) {
  // A directory or a device holds no definitions: refused like a missing
  // file, so that no source is assembled without its instruction set.
  InFile *f = openinput(name);
  if (!f) fatal(1, stderr, "open failure on data file %s", name);
  char line[LINEMAX + 1];
  uint16_t index = 0;
  ReadResult r;
  while ((r = readsrcline(f, line)) == READ_LINE) {
    // The pattern word ends at the first white space; a line that begins
    // with white space or ';' holds no pattern.
    char *p = line;
    while (*p && !iswhite(*p)) ++p;
    bool hadfield = *p != 0;
    *p = 0;
    if (line[0] == 0 || line[0] == ';') continue;
    std::string word(line);
    for (char &c : word)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    addsym(word.c_str(), MNEMONIC, index, dirhandler(noop));
    for (char &c : word)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    addsym(word.c_str(), MNEMONIC, index, dirhandler(noop));
    unsigned opcode = 0, length = 0;
    if (hadfield) std::sscanf(p + 1, "%02x.%01x", &opcode, &length);
    defs.OpcodeTable.push_back({static_cast<uint8_t>(opcode & 0xFF), static_cast<uint8_t>(length & 0xFF)});
    ++index;
  }
  closeinput(f);
  if (r == READ_ERROR) fatal(1, stderr, "read error on data file %s\n", name);
}
