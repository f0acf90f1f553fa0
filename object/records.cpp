// Record collection common to the text object formats: a record grows
// while bytes arrive at consecutive addresses and is closed by a gap, a
// jump back, a full record or the flush.
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "object/objtext.h"
#include "run/check.h"
#include "run/hex.h"
#include "run/run.h"

namespace {
// Object files end their lines with CR LF on every platform.
size_t tocrlf(char *out, const char *fmt, va_list ap) {
  char line[256];
  std::vsnprintf(line, sizeof line, fmt, ap);
  size_t n = 0;
  for (const char *p = line; *p; ++p) {
    if (*p == '\n') out[n++] = '\r';
    out[n++] = *p;
  }
  return n;
}

// Room for n more bytes of text; false (and nomem) when it cannot be had.
bool reserve(RecordWriter &w, size_t n) {
  if (w.nomem) return false;
  if (w.used + n <= w.size) return true;
  size_t size = w.size ? w.size : OBJTEXTSIZE;
  while (w.used + n > size) size *= 2;
  char *grown = static_cast<char *>(std::realloc(w.text, size));
  if (!grown) {
    w.nomem = true;
    return false;
  }
  w.text = grown;
  w.size = size;
  return true;
}
}  // namespace

void objprintf(FILE *out, const char *fmt, ...) {
  char crlf[512];
  va_list ap;
  va_start(ap, fmt);
  size_t n = tocrlf(crlf, fmt, ap);
  va_end(ap);
  std::fwrite(crlf, 1, n, out);
}

// The record formats are fixed text and zero-padded hexadecimal fields
// ("%02x", "%04x"), expanded here without a formatted print; no other
// conversion occurs in them.
void objtext(RecordWriter &w, const char *fmt, ...) {
  char out[512];
  size_t n = 0;
  va_list ap;
  va_start(ap, fmt);
  for (const char *p = fmt; *p && n < sizeof out - 8; ++p) {
    if (*p == '\n') {
      out[n++] = '\r';
      out[n++] = '\n';
    } else if (*p == '%') {
      zassert(p[1] == '0' && p[2] >= '1' && p[2] <= '4' && p[3] == 'x');
      n = static_cast<size_t>(puthexdigits(out + n, va_arg(ap, unsigned), p[2] - '0') - out);
      p += 3;
    } else {
      out[n++] = *p;
    }
  }
  va_end(ap);
  if (!reserve(w, n)) return;
  std::memcpy(w.text + w.used, out, n);
  w.used += n;
}

void objhexbytes(RecordWriter &w, const uint8_t *data, int count) {
  size_t n = 2 * static_cast<size_t>(count > 0 ? count : 0);
  if (!reserve(w, n)) return;
  char *out = w.text + w.used;
  for (int i = 0; i < count; ++i) out = puthexdigits(out, data[i], 2);
  w.used += n;
}

void recordbyte(RecordWriter &w, FILE *objfile, uint16_t address, uint8_t byte, int flush) {
  bool opennew = true;
  if (w.first) {
    w.first = false;
    w.used = 0;
    if (!reserve(w, OBJTEXTSIZE)) fatal(1, stdout, "%s", w.nomemory);
  } else if (!flush && address == static_cast<uint16_t>(w.rec.last + 1) && w.rec.count < w.maxbytes) {
    opennew = false;
  }
  if (opennew) {
    if (w.rec.count > 0) w.format(w);
    w.rec.count = 0;
    w.rec.start = address;
  }
  if (flush) {
    w.finish(w);
    if (!w.nomem && w.used) std::fwrite(w.text, 1, w.used, objfile);
  } else {
    zassert(w.rec.count < w.maxbytes && w.maxbytes <= static_cast<int>(sizeof w.rec.data));
    w.rec.data[w.rec.count++] = byte;
    w.rec.last = address;
  }
  if (w.nomem) fatal(1, stdout, "%s", w.nomemory);
}

// The text buffer is kept, as large as it grew, for the next run.
void recordreset(RecordWriter &w) {
  w.first = true;
  w.used = 0;
  w.nomem = false;
  w.rec = PendingRecord{};
}
