// Parameter names and arguments: one collection rule for both.
#include "macros/internal.h"

#include "run/run.h"
#include "scan/scan.h"

int collectlist(CharSource src, const char *first, char (&text)[NAMETEXT], uint16_t (&at)[MAXPARAMS],
                const char *toomany) {
  int n = 0;
  int used = 0;
  bool reported = false;
  const char *w = first;
  while (w[0] && w[0] != ';') {
    bool keep = n < MAXPARAMS;
    if (!keep && !reported) {
      error("%s", toomany);
      reported = true;
    }
    int start = used;
    // Room is always left for the terminator.
    auto put = [&](int c) {
      if (keep && used < NAMETEXT - 1) text[used++] = static_cast<char>(c);
    };
    for (const char *p = w; *p; ++p) put(*p);
    // The blanks after the word were consumed by readword; the rest of the
    // item follows as it stands.
    for (;;) {
      int c = getch(src);
      if (c == ',') break;
      if (c == 0 || c == ';') {
        // Left for the next read: a ";" ends the list as a word of its own,
        // and the end of the statement is never read past (in an expansion
        // text the next line follows it).
        ungetch();
        break;
      }
      put(c);
    }
    if (keep) {
      text[used++] = 0;
      at[n++] = static_cast<uint16_t>(start);
    }
    w = readword(src);
  }
  return n;
}
