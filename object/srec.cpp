// The Motorola S-record writer: S1 records of up to 26 data bytes and the
// fixed S9 termination; no header and no count record.
#include "object/object.h"
#include "object/objtext.h"

namespace {

void srecord(RecordWriter &w) {
  const PendingRecord &r = w.rec;
  unsigned count = static_cast<unsigned>(r.count) + 3;  // address and checksum bytes
  unsigned sum = count + (r.start >> 8) + (r.start & 0xFF);
  objtext(w, "S1%02x", count);
  objtext(w, "%04x", r.start);
  objhexbytes(w, r.data, r.count);  // "%02x" each
  for (int i = 0; i < r.count; ++i) sum += r.data[i];
  objtext(w, "%02x\n", 255 - (sum & 0xFF));
}

void srecend(RecordWriter &w) { objtext(w, "S9030000FC\n"); }

RecordWriter srecwriter{26, "Memory Allocation Failure for Motorola S-Record Output File", srecord, srecend,
                        true, nullptr, 0, 0, false, {}};

}  // namespace

void srecbyte(FILE *objfile, uint16_t address, uint8_t byte, int flush) {
  recordbyte(srecwriter, objfile, address, byte, flush);
}

void srecreset() { recordreset(srecwriter); }
