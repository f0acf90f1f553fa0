#include "macros/macros.h"

MacroState mac;
