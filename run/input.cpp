// The input stack.
#include "run/input.h"

#include "run/check.h"

InputStack inputs;

namespace {

// The stack as every frame leaves it: the source at the bottom, no more
// than one expansion, and every file frame with its file.
bool wellformed() {
  if (inputs.depth < 0 || inputs.depth > MAXFRAMES) return false;
  int expansions = 0;
  for (int i = 0; i < inputs.depth; ++i) {
    const InputFrame &f = inputs.frames[i];
    if (f.kind == FRAME_EXPANSION) ++expansions;
    else if (!f.file) return false;
  }
  return expansions <= 1 && (inputs.depth == 0 || inputs.frames[0].kind == FRAME_FILE);
}

InputFrame &push(FrameKind kind) {
  zassert(inputs.depth < MAXFRAMES);
  InputFrame &f = inputs.frames[inputs.depth++];
  f.kind = kind;
  f.file = nullptr;
  // The depth is already raised here, so the hook runs with the new frame on top.
  f.outer = inputs.savescan ? inputs.savescan() : ScanPos{};
  return f;
}

}  // namespace

// The frame takes over f: popinput closes it.
void pushfile(InFile *f, const std::string &name, const std::string &asked) {
  InputFrame &frame = push(FRAME_FILE);
  frame.file = f;
  frame.srcname = name;
  frame.asked = asked;
  frame.lineno = 0;
  zassert(wellformed());
}

// An expansion frame has no file; inputname and inputline answer with the name and line copied
// from the frame below at the push.
void pushexpansion() {
  zassert(inputs.depth > 0);
  const InputFrame &call = inputs.frames[inputs.depth - 1];
  std::string name = call.srcname;
  uint16_t lineno = call.lineno;
  InputFrame &frame = push(FRAME_EXPANSION);
  frame.srcname = name;
  frame.lineno = lineno;
  zassert(wellformed());
}

void popinput() {
  zassert(inputs.depth > 0 && wellformed());
  InputFrame &f = inputs.frames[--inputs.depth];
  // The depth has already dropped, so the outer frame is on top again when its scan position
  // returns.
  if (inputs.restorescan) inputs.restorescan(f.outer);
  if (f.kind == FRAME_FILE) closeinput(f.file);
  f.file = nullptr;
}

InputFrame &topinput() {
  zassert(inputs.depth > 0);
  return inputs.frames[inputs.depth - 1];
}

// The pointer leads into the top frame's string and holds only until that name changes.
const char *inputname() { return inputs.depth ? inputs.frames[inputs.depth - 1].srcname.c_str() : ""; }

uint16_t inputline() { return inputs.depth ? inputs.frames[inputs.depth - 1].lineno : 0; }

// Expansions do not count: a source, an INCLUDE file and an expansion give 2.
int filedepth() {
  int n = 0;
  for (int i = 0; i < inputs.depth; ++i) n += inputs.frames[i].kind == FRAME_FILE;
  return n;
}

// Device and inode decide, so another path to an open file is found too; the kind test keeps an
// expansion's null file from samefile.
bool beingread(const InFile *f) {
  for (int i = 0; i < inputs.depth; ++i)
    if (inputs.frames[i].kind == FRAME_FILE && samefile(f, inputs.frames[i].file)) return true;
  return false;
}

bool inexpansion() {
  for (int i = 0; i < inputs.depth; ++i)
    if (inputs.frames[i].kind == FRAME_EXPANSION) return true;
  return false;
}

// The scan hooks stay installed, and restorescan is not called for the dropped frames.
void inputreset() {
  // The files themselves are closed by the file layer's reset.
  for (auto &f : inputs.frames) f = InputFrame{};
  inputs.depth = 0;
}
