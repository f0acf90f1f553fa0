// The binary image writer: byte i of the file is object address i, from 0
// to the highest address written; every other byte holds the fill value.
#include <cstdlib>
#include <cstring>

#include "object/object.h"
#include "run/run.h"

namespace {
constexpr size_t IMAGESIZE = 65536;  // the whole 16-bit address space

struct BinState {
  bool first = true;
  uint8_t *Image = nullptr;
  unsigned long imagetop = 0;  // the size imagetop + 1 needs 17 bits
};
BinState bin;
}  // namespace

void binbyte(FILE *objfile, uint16_t address, uint8_t byte, int flush) {
  if (bin.first) {
    // A buffer kept from an earlier run in the same process is used again.
    if (!bin.Image) bin.Image = static_cast<uint8_t *>(std::malloc(IMAGESIZE));
    if (!bin.Image) fatal(1, stdout, "Memory Allocation Failure for Binary Output File");
    // The fill value in force at the first byte fills every gap.
    std::memset(bin.Image, obj.fillbyte, IMAGESIZE);
    bin.first = false;
  }
  if (flush) {
    unsigned long size = bin.imagetop + 1;
    std::printf("Binary File Size      Total %04lx bytes\n", size);
    std::fwrite(bin.Image, 1, size, objfile);
    return;
  }
  bin.Image[address] = byte;
  if (address > bin.imagetop) bin.imagetop = address;
}

// The image is kept for the next run (in-process runs allocate it once).
void binreset() {
  bin.first = true;
  bin.imagetop = 0;
}
