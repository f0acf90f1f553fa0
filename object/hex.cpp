// The Intel HEX writer: data records of up to 16 bytes with 16-bit
// addresses and the end record; no extended address records.
#include "object/object.h"
#include "object/objtext.h"

namespace {

void hexrecord(RecordWriter &w) {
  const PendingRecord &r = w.rec;
  unsigned sum = static_cast<unsigned>(r.count) + (r.start >> 8) + (r.start & 0xFF);
  objtext(w, ":%02x%04x00", r.count, r.start);
  objhexbytes(w, r.data, r.count);  // "%02x" each
  for (int i = 0; i < r.count; ++i) sum += r.data[i];
  objtext(w, "%02x\n", (256 - (sum & 0xFF)) & 0xFF);
}

void hexend(RecordWriter &w) { objtext(w, ":%02x%04x%02x%02x\n", 0, 0, 1, 255); }

RecordWriter hexwriter{16, "Memory Allocation Failure for Intel Hex Output File", hexrecord, hexend,
                       true, nullptr, 0, 0, false, {}};

}  // namespace

void hexbyte(FILE *objfile, uint16_t address, uint8_t byte, int flush) {
  recordbyte(hexwriter, objfile, address, byte, flush);
}

void hexreset() { recordreset(hexwriter); }
