/*
 * Holds the global macro state and resets it to defaults.
 */
#include "macros/macros.h"

MacroState mac;

void macreset() { mac = MacroState{}; }
