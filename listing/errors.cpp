// Error reporting: one message line to the listing and to the console,
// the statement marked for its listing row, and the count that decides the
// exit status.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "driver/driver.h"
#include "listing/listing.h"

ErrState err;

namespace {
// File names and words have no fixed length, so messages are sized to fit.
std::string vformat(const char *fmt, va_list ap) {
  va_list again;
  va_copy(again, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, ap);
  std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, fmt, again);
  va_end(again);
  return out;
}

[[gnu::format(printf, 1, 2)]] std::string format(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string out = vformat(fmt, ap);
  va_end(ap);
  return out;
}
}  // namespace

int error(const char *fmt, ...) {
  err.line_error = true;
  va_list ap;
  va_start(ap, fmt);
  std::string message = vformat(fmt, ap);
  va_end(ap);
  std::string line = err.terse_errors ? format("%s:%04d:ERROR ", drv.srcname.c_str(), drv.lineno)
                                      : format("** ERROR Line %04d ", drv.lineno);
  line += message;
  // Message lines go straight to the streams: they are not counted on the
  // listing page.
  if (lst.listing_on && lst.listfile) std::fprintf(lst.listfile, "%s\n", line.c_str());
  if (lst.listfile != stdout) std::fprintf(stdout, "%s\n", line.c_str());
  ++err.error_count;
  return 0;
}
