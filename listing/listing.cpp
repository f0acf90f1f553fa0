// Listing rows and pages.  The same row writer serves the listing file and
// the console echo of erroneous statements, and both share one page state.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <ctime>
#include <vector>

#include "listing/listing.h"
#include "run/hex.h"
#include "run/input.h"
#include "run/run.h"
#include "scan/scan.h"

ListState lst;

namespace {

// A row is put together here and written with one call: a listing has a
// row for every statement, so it is built without a formatted print per
// field.  Each field makes room for itself first; the buffer keeps its size
// from row to row.
struct RowBuffer {
  std::vector<char> buf;
  size_t n = 0;
  char *room(size_t k) {
    if (n + k > buf.size()) buf.resize(std::max(2 * buf.size(), n + k + 256));
    return buf.data() + n;
  }
} row;

void putch(char c) {
  *row.room(1) = c;
  ++row.n;
}

void puttext(const char *text, size_t len) {
  std::memcpy(row.room(len), text, len);
  row.n += len;
}

void puthex(unsigned v, int digits) {
  char *out = row.room(8);
  row.n = static_cast<size_t>(puthexdigits(out, v, digits) - row.buf.data());
}

// "%04d" of a non-negative number.
void putdec4(int v) {
  char digits[12];
  int n = 0;
  unsigned u = static_cast<unsigned>(v);
  do digits[n++] = static_cast<char>('0' + u % 10);
  while ((u /= 10) != 0);
  char *out = row.room(16);
  for (int i = n; i < 4; ++i) *out++ = '0';
  while (n > 0) *out++ = digits[--n];
  row.n = static_cast<size_t>(out - row.buf.data());
}

void putblanks(int n) {
  if (n <= 0) return;
  std::memset(row.room(static_cast<size_t>(n)), ' ', static_cast<size_t>(n));
  row.n += static_cast<size_t>(n);
}

void flushrow(FILE *stream) {
  std::fwrite(row.buf.data(), 1, row.n, stream);
  row.n = 0;
}

// With padding on, the line-number field ends on a tab stop so the source
// text and its tabs line up.
int alignfill() {
  if (!lst.pad_to_tab) return 0;
  return 8 - ((2 * lst.bytes_per_row + 11) % 8);
}

// ">%04d<%s" for a marked statement, else " %04d %s".  A row always ends
// its line: the last line of a file without a line feed, or the first part
// of an overlong line, would otherwise run into what follows it.
void linenumber(int lineno, const char *text) {
  putch(err.line_error ? '>' : ' ');
  putdec4(lineno);
  putch(err.line_error ? '<' : ' ');
  size_t len = std::strlen(text);
  puttext(text, len);
  if (len == 0 || text[len - 1] != '\n') putch('\n');
}

// The date in page headers.  SOURCE_DATE_EPOCH (seconds since 1970, as the
// reproducible-builds convention has it) fixes it, in UTC, so that a listing
// can be rebuilt byte for byte; a value that is not a plain decimal number
// of seconds is ignored.  Otherwise it is the local date and time.
void headerdate(std::tm *tm) {
  if (const char *epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    char *end = nullptr;
    errno = 0;
    long long seconds = std::strtoll(epoch, &end, 10);
    bool plain = *epoch >= '0' && *epoch <= '9' && *end == 0 && errno == 0;
    std::time_t t = static_cast<std::time_t>(seconds);
    if (plain && gmtime_r(&t, tm)) return;
  }
  std::time_t now = std::time(nullptr);
  localtime_r(&now, tm);
}

// Page lengths below 3 leave no room for rows under a title: no page is
// then thrown by itself and no filler is written.
bool degenerate() { return lst.title && lst.page_length < 3; }

bool pagefull() {
  if (lst.title) return lst.page_lines >= static_cast<uint16_t>(lst.page_length - 2);
  return lst.page_lines >= lst.page_length;
}

void pagetop(FILE *stream) {
  if (lst.paging_on && lst.page_lines == 0) {
    pageheader(stream);
    ++lst.page_lines;
  }
}

void linedone(FILE *stream) {
  if (lst.paging_on) ++lst.page_lines;
  if (lst.page_length != 0 && !degenerate() && pagefull()) eject(stream);
}

void caretline(FILE *stream, const char *text) {
  putblanks(5 + 2 * lst.bytes_per_row + alignfill() + 6);
  size_t len = std::strlen(text);
  for (int i = 0; i < scan.wordcol; ++i) putch(static_cast<size_t>(i) < len && text[i] == '\t' ? '\t' : ' ');
  puttext("^\n", 2);
  flushrow(stream);
}

}  // namespace

void listline(FILE *stream, uint16_t address, int count, int lineno, const char *text) {
  if (lst.listing_on && run.pass != 1) printline(stream, address, count, lineno, text);
  if (err.line_error && stream != stdout && lst.echo_errors) printline(stdout, address, count, lineno, text);
  err.line_error = false;
}

void printline(FILE *stream, uint16_t address, int count, int lineno, const char *text) {
  if (!stream) return;
  pagetop(stream);
  int bpr = lst.bytes_per_row;
  if (text[0] == '+' && count == 0 && !lst.gen_listing) {
    // expansion rows without code are left out unless GEN asks for them
  } else if (count <= 0) {
    puthex(address, 4);
    putch(count == -1 ? '=' : ' ');
    putblanks(2 * bpr + alignfill());
    linenumber(lineno, text);
    flushrow(stream);
    linedone(stream);
  } else {
    // Only the bytes the statement buffer holds can be shown.
    int base = static_cast<uint16_t>(address - run.linestart);
    if (base + count > LINEBYTES) count = base < LINEBYTES ? LINEBYTES - base : 0;
    for (int k = 0; count > 0; ++k) {
      puthex(static_cast<uint16_t>(address + k * bpr), 4);
      putch(' ');
      int n = count < bpr ? count : bpr;
      for (int j = 0; j < n; ++j) puthex(run.LineBytes[base + k * bpr + j], 2);
      putblanks(2 * (bpr - n) + alignfill());
      linenumber(lineno, k == 0 ? text : "*\n");
      flushrow(stream);
      count -= bpr;
      linedone(stream);
    }
  }
  if (err.line_error && lst.echo_errors) caretline(stream, text);
}

void passline(int pass) {
  if (lst.listing_on && lst.listfile) std::fprintf(lst.listfile, "PASS %d\n", pass);
  if (lst.listfile != stdout) std::fprintf(stdout, "PASS %d\n", pass);
}

void eject(FILE *stream) {
  if (lst.listing_on && run.pass == 2) newpage(stream);
}

void newpage(FILE *stream) {
  if (!lst.paging_on || !stream) return;
  if (lst.use_formfeed) {
    std::fprintf(stream, "%c\n", 12);
  } else if (!degenerate()) {
    while (!pagefull()) {
      std::fputs("\n", stream);
      ++lst.page_lines;
    }
  }
  lst.page_lines = 0;
  ++lst.page_number;
}

void pageheader(FILE *stream) {
  if (!lst.listing_on || run.pass == 1 || !lst.title || !stream) return;
  static const char *const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm tm{};
  headerdate(&tm);
  char date[64];
  std::snprintf(date, sizeof date, "%s %s %2d %02d:%02d:%02d %4d", days[tm.tm_wday % 7], months[tm.tm_mon % 12],
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_year + 1900);
  int width = lst.page_width - 60;
  if (width < 0) width = 0;
  std::fprintf(stream, "FILE %-12s TITLE %-*.*s %s   PAGE %d\n", inputname(), width, width, lst.title, date,
               lst.page_number);
  std::fputs("\n", stream);
}

void settitle(const char *text) {
  std::free(lst.title);
  lst.title = strdup(text);
}

void listreset() {
  if (lst.listfile && lst.listfile != stdout) std::fclose(lst.listfile);
  std::free(lst.title);
  lst = ListState{};
  err = ErrState{};
  rep = ReportState{};
}
