// Object output: the dispatch of code bytes to the selected format writer.
#pragma once
#include <cstdint>
#include <cstdio>

// The object formats, chosen by -i, -b and -m.
enum ObjFormat : uint16_t {
  OBJ_HEX = 0,   // Intel HEX, ".hex"
  OBJ_BIN = 1,   // binary image, ".bin"
  OBJ_SREC = 2,  // Motorola S-records, ".mot"
};

struct ObjState {
  FILE *objfile = nullptr;
  uint16_t object_on = 1;
  uint16_t object_format = OBJ_HEX;
  uint16_t debug_symbols = 0;
  uint16_t loadoffset = 0;
  // FILLBYTE: the binary image's gaps; read once, at the image's first byte.
  uint8_t fillbyte = 0xff;
};
extern ObjState obj;

// One code byte of pass 2, or with flush set the end of the output, to the
// writer of the selected format.  The writers keep everything in memory and
// write it at the flush.  A writer that cannot get its memory ends the run
// with its message.
void objbyte(FILE *objfile, uint16_t address, uint8_t byte, int flush);
// The object file's extension for the selected format.
const char *objext();
// Debug mode: the label block at the head of the object file.
void debugsyms(FILE *objfile);

// The format writers, reached only through objbyte.
void hexbyte(FILE *objfile, uint16_t address, uint8_t byte, int flush);
void binbyte(FILE *objfile, uint16_t address, uint8_t byte, int flush);
void srecbyte(FILE *objfile, uint16_t address, uint8_t byte, int flush);

// Start-up state of the dispatch and of every writer; the writers keep the
// buffers they obtained, for the next in-process run.
void objreset();
