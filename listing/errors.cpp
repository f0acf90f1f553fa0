// Error reporting: one message line to the listing and to the console,
// the statement marked for its listing row, and the count that decides the
// exit status.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "listing/listing.h"
#include "run/input.h"

ErrState err;

namespace {

// A message line is put together in this much room; a longer one (a long
// file name in the terse prefix, a long word in the message) is formatted
// again in memory sized to fit, so nothing is ever cut.
constexpr int MESSAGEROOM = 1024;

std::string vformat(const char *fmt, va_list ap) {
  va_list again;
  va_copy(again, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, ap);
  std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, fmt, again);
  va_end(again);
  return out;
}

// The prefix of every message line, default or terse (-a).
int prefix(char *out, size_t room) {
  return err.terse_errors ? std::snprintf(out, room, "%s:%04d:ERROR ", inputname(), inputline())
                          : std::snprintf(out, room, "** ERROR Line %04d ", inputline());
}

}  // namespace

int reporterror(const char *fmt, va_list ap) {
  err.line_error = true;
  char line[MESSAGEROOM];
  int n = prefix(line, sizeof line);
  int k = -1;
  if (n >= 0 && n < MESSAGEROOM) {
    va_list again;
    va_copy(again, ap);
    k = std::vsnprintf(line + n, static_cast<size_t>(MESSAGEROOM - n), fmt, again);
    va_end(again);
  }
  std::string spill;
  const char *text = line;
  size_t len = static_cast<size_t>(n + k);
  if (n < 0 || k < 0 || n + k >= MESSAGEROOM) {
    spill.resize(static_cast<size_t>(prefix(nullptr, 0)));
    prefix(spill.data(), spill.size() + 1);
    spill += vformat(fmt, ap);
    text = spill.data();
    len = spill.size();
  }
  // Message lines go straight to the streams: they are not counted on the
  // listing page.
  auto put = [&](FILE *stream) {
    std::fwrite(text, 1, len, stream);
    std::fputc('\n', stream);
  };
  if (lst.listing_on && lst.listfile) put(lst.listfile);
  if (lst.listfile != stdout) put(stdout);
  ++err.error_count;
  return 0;
}
