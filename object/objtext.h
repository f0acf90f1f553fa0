// The record text shared by the Intel HEX and S-record writers: a pending
// record and the object text collected for the flush.
#pragma once
#include <cstdint>
#include <cstdio>

// The object text is gathered in blocks of this size and written at the
// flush; a block that fills up is written out first, so no record is lost.
constexpr size_t OBJTEXTSIZE = 65536;

struct PendingRecord {
  uint16_t start;
  uint16_t last;
  int count;
  uint8_t data[32];
};

struct RecordWriter {
  int maxbytes;               // data bytes per record
  const char *nomemory;       // message when the text buffer cannot be had
  void (*format)(RecordWriter &w);  // appends the pending record's text
  void (*finish)(RecordWriter &w);  // appends the closing record at the flush
  bool first;
  char *text;
  size_t used;
  FILE *out;
  PendingRecord rec;
};

// Appends formatted text; every "\n" becomes CR LF.
[[gnu::format(printf, 2, 3)]] void objtext(RecordWriter &w, const char *fmt, ...);
// Writes formatted text straight to the object file with CR LF line ends.
[[gnu::format(printf, 2, 3)]] void objprintf(FILE *out, const char *fmt, ...);
void recordbyte(RecordWriter &w, FILE *objfile, uint16_t address, uint8_t byte, int flush);
void recordreset(RecordWriter &w);
