// Error reporting: one message line to the listing and to the console,
// the statement marked for its listing row, and the count that decides the
// exit status.
#include <cstdarg>
#include <cstdio>

#include "driver/driver.h"
#include "listing/listing.h"

ErrState err;

int error(const char *fmt, ...) {
  err.line_error = true;
  char message[512];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(message, sizeof message, fmt, ap);
  va_end(ap);
  char prefix[300];
  if (err.terse_errors) std::snprintf(prefix, sizeof prefix, "%s:%04d:ERROR ", drv.srcname.c_str(), drv.lineno);
  else std::snprintf(prefix, sizeof prefix, "** ERROR Line %04d ", drv.lineno);
  // Message lines go straight to the streams: they are not counted on the
  // listing page.
  if (lst.listing_on && lst.listfile) std::fprintf(lst.listfile, "%s%s\n", prefix, message);
  if (lst.listfile != stdout) std::fprintf(stdout, "%s%s\n", prefix, message);
  ++err.error_count;
  return 0;
}
