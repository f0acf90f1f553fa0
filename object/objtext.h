// The record text shared by the Intel HEX and S-record writers: a pending
// record and the object text collected for the flush.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

// The object text starts in a buffer of this size, obtained at the first
// byte, and grows as needed: nothing reaches the file before the flush, so
// output switched off at the end leaves no partial text behind.
constexpr size_t OBJTEXTSIZE = 65536;

struct PendingRecord {
  uint16_t start;
  uint16_t last;
  int count;
  uint8_t data[32];
};

struct RecordWriter {
  int maxbytes;                     // data bytes per record
  const char *nomemory;             // message when the text buffer cannot be had
  void (*format)(RecordWriter &w);  // appends the pending record's text
  void (*finish)(RecordWriter &w);  // appends the closing record at the flush
  bool first;
  char *text;
  size_t used;
  size_t size;
  bool nomem;  // the text could not grow
  PendingRecord rec;
};

// Appends formatted text; every "\n" becomes CR LF.  The format holds fixed
// text and zero-padded hexadecimal fields ("%02x", "%04x") only.
[[gnu::format(printf, 2, 3)]] void objtext(RecordWriter &w, const char *fmt, ...);
// Appends each byte as two lower-case hexadecimal digits ("%02x" each).
void objhexbytes(RecordWriter &w, const uint8_t *data, int count);
// Writes formatted text straight to the object file with CR LF line ends.
[[gnu::format(printf, 2, 3)]] void objprintf(FILE *out, const char *fmt, ...);
// One call of a text writer; one that cannot get its memory ends the run
// with its message.
void recordbyte(RecordWriter &w, FILE *objfile, uint16_t address, uint8_t byte, int flush);
void recordreset(RecordWriter &w);
