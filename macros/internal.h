// What the definition and expansion code of the macros share: the store's
// allocation and the rule that collects parameter names and arguments.
#pragma once
#include <cstdint>

#include "macros/macros.h"

// Takes n bytes of the store and returns where they begin.  The used length
// keeps counting past the store's end, so every allocation made once the
// store is full is reported ("out of macro mem at %x"); an allocation of 0
// only tells the next free position, and reports too when the store is full.
uint32_t macalloc(uint32_t n);

// Collects a list from the statement into text (NUL-terminated items, their
// offsets in at), beginning with the word first, already read.  Each item is
// a word followed by the rest of the item up to a comma, a semicolon or the
// end of the statement, so "A B" is the one item AB; a semicolon ends the
// list.  Items past MAXPARAMS are read and dropped, reporting toomany once.
// Returns the number kept.
int collectlist(CharSource src, const char *first, char (&text)[NAMETEXT], uint16_t (&at)[MAXPARAMS],
                const char *toomany);
