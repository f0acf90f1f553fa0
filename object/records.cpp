// Record collection common to the text object formats: a record grows
// while bytes arrive at consecutive addresses and is closed by a gap, a
// jump back, a full record or the flush.
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "object/objtext.h"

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

// Zero-padded hexadecimal fields and fixed text are expanded here directly;
// anything else goes through vsnprintf.
void objtext(RecordWriter &w, const char *fmt, ...) {
  static const char digits[] = "0123456789abcdef";
  char out[512];
  size_t n = 0;
  va_list ap;
  va_start(ap, fmt);
  for (const char *p = fmt; *p && n < sizeof out - 8; ++p) {
    if (*p == '\n') {
      out[n++] = '\r';
      out[n++] = '\n';
    } else if (p[0] == '%' && p[1] == '0' && p[2] >= '1' && p[2] <= '4' && p[3] == 'x') {
      unsigned v = va_arg(ap, unsigned);
      int width = p[2] - '0';
      while (width < 8 && (v >> (4 * width)) != 0) ++width;  // as printf: never cut
      for (int d = width; d-- > 0;) out[n++] = digits[(v >> (4 * d)) & 15];
      p += 3;
    } else if (*p == '%') {
      va_end(ap);
      va_start(ap, fmt);
      n = tocrlf(out, fmt, ap);
      break;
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
  static const char digits[] = "0123456789abcdef";
  size_t n = 2 * static_cast<size_t>(count > 0 ? count : 0);
  if (!reserve(w, n)) return;
  char *out = w.text + w.used;
  for (int i = 0; i < count; ++i) {
    *out++ = digits[data[i] >> 4];
    *out++ = digits[data[i] & 15];
  }
  w.used += n;
}

bool recordbyte(RecordWriter &w, FILE *objfile, uint16_t address, uint8_t byte, int flush) {
  bool opennew = true;
  if (w.first) {
    w.first = false;
    w.used = 0;
    if (!reserve(w, OBJTEXTSIZE)) {
      std::fputs(w.nomemory, stdout);
      return false;
    }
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
    w.rec.data[w.rec.count++] = byte;
    w.rec.last = address;
  }
  if (w.nomem) {
    std::fputs(w.nomemory, stdout);
    return false;
  }
  return true;
}

// The text buffer is kept, as large as it grew, for the next run.
void recordreset(RecordWriter &w) {
  w.first = true;
  w.used = 0;
  w.nomem = false;
  w.rec = PendingRecord{};
}
