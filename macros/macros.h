// Macros: the count of definitions left open, which the pass driver checks
// at the end of every pass.
#pragma once
#include <cstdint>

struct MacroState {
  uint16_t macrodepth = 0;  // definitions opened in pass 1 and not yet ended
};
extern MacroState mac;

// Start-up state of the macro subsystem.
void macreset();
