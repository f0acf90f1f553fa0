// What is being read: one stack of input frames, the source at the bottom,
// an INCLUDE file or a macro expansion above it for as long as it is read.
// A frame holds what it reads, the name and line number messages give it,
// and the scanner as the push found it; popping puts the scanner back and
// closes what the push opened.  Messages, the listing header and the
// INCLUDE checks read the stack; nothing else saves or restores these.
#pragma once
#include <cstdint>
#include <string>

#include "run/files.h"
#include "run/run.h"

// The scanner's read position in its current text, as one value.
struct TextPos {
  const char *start = nullptr;   // the current text
  const char *cursor = nullptr;  // next character to be read
  int lastch = 0;                // last character returned by getch
  bool pushed = false;           // lastch is to be returned once more
  bool lastadv = false;          // the source moved the cursor for lastch
};

// The scanner as a frame keeps it: the position and the character sources.
struct ScanPos {
  TextPos pos;
  CharSource cursource = nullptr;
  CharSource savedsource = nullptr;
};

enum FrameKind : uint8_t { FRAME_FILE, FRAME_EXPANSION };

struct InputFrame {
  FrameKind kind = FRAME_FILE;
  InFile *file = nullptr;  // what a file frame reads; closed by its pop
  std::string srcname;     // the name messages give it
  std::string asked;       // the name that found the file (the same again in pass 2)
  uint16_t lineno = 0;     // the line being read (an expansion: its call's)
  ScanPos outer;           // the scanner when the frame was pushed
};

// The source, 16 INCLUDE files and one macro expansion (an expansion inside
// another is refused, and an INCLUDE inside an expansion is a file frame).
constexpr int MAXFRAMES = MAXINPUTS + 1;

struct InputStack {
  InputFrame frames[MAXFRAMES];
  int depth = 0;
  // The scanner lives above this layer; start-up points these at its own
  // save and restore, and a reset keeps them.
  ScanPos (*savescan)() = nullptr;
  void (*restorescan)(const ScanPos &pos) = nullptr;
  // The line loop of the pass driver: reads the top frame's file from its
  // beginning to its end.  INCLUDE runs it for the file it pushed.
  void (*readlines)() = nullptr;
};
extern InputStack inputs;

// A file frame for f, found as name when asked for by that name, at line
// 0; the frame owns f.  The caller has checked that there is room
// (filedepth).
void pushfile(InFile *f, const std::string &name, const std::string &asked);
// An expansion frame: the name and line number stay those of the call.
void pushexpansion();
// Back to the frame below: the scanner as it was, the file closed.
void popinput();
// The frame being read; there always is one while a pass runs.
InputFrame &topinput();
// The name and line number a message gives: the top frame's, or none
// before the source is open.
const char *inputname();
uint16_t inputline();
// File frames on the stack (the source counts).
int filedepth();
// Whether that file is being read already (INCLUDE of itself).
bool beingread(const InFile *f);
// Whether a macro expansion is being read.
bool inexpansion();
// Start-up state: nothing being read (the hooks are kept).
void inputreset();
