// Object output: the dispatch of code bytes to the selected format writer.
#pragma once
#include <cstdint>
#include <cstdio>

struct ObjState {
  FILE *objfile = nullptr;
  uint16_t object_on = 1;
  uint16_t object_format = 0;  // 0 Intel HEX, 1 binary image, 2 S-records
  uint16_t debug_symbols = 0;
  uint16_t loadoffset = 0;
};
extern ObjState obj;

void objbyte(FILE *objfile, uint16_t address, uint8_t byte, int flush);
const char *objext();
void debugsyms(FILE *objfile);

// The format writers, reached only through objbyte.
void hexbyte(FILE *objfile, uint16_t address, uint8_t byte, int flush);
void binbyte(FILE *objfile, uint16_t address, uint8_t byte, int flush);
void srecbyte(FILE *objfile, uint16_t address, uint8_t byte, int flush);

void objreset();
