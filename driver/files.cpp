// Input files read in blocks through a small buffer of their own.
#include "driver/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr int CTRLZ = 26;            // ends a text file, as DOS editors wrote it
constexpr int BLOCK = 32 * 1024;     // one read() of the file

}  // namespace

struct InFile {
  bool used = false;
  int fd = -1;
  dev_t dev = 0;
  ino_t ino = 0;
  bool ended = false;   // end of file or Ctrl-Z met: no more lines
  bool failed = false;  // a read failed
  int pos = 0;          // next character in buf
  int len = 0;          // characters in buf
  char buf[BLOCK];
};

namespace {

// A fixed set of slots: opening and closing allocate nothing.
InFile inputs[MAXINPUTS];

// Refills the buffer; false at the end of the file or when the read failed.
bool fill(InFile *f) {
  for (;;) {
    ssize_t n = read(f->fd, f->buf, sizeof f->buf);
    if (n > 0) {
      f->pos = 0;
      f->len = static_cast<int>(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) f->failed = true;
    return false;
  }
}

}  // namespace

InFile *openinput(const char *name) {
  InFile *f = nullptr;
  for (auto &slot : inputs)
    if (!slot.used) {
      f = &slot;
      break;
    }
  if (!f) return nullptr;
  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused
  // below like every other file that is not a regular one.
  int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return nullptr;
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  f->used = true;
  f->fd = fd;
  f->dev = st.st_dev;
  f->ino = st.st_ino;
  f->ended = f->failed = false;
  f->pos = f->len = 0;
  return f;
}

ReadResult readsrcline(InFile *f, char *buf) {
  if (f->failed) return READ_ERROR;
  if (f->ended) return READ_END;
  int n = 0;
  while (n < LINEMAX) {
    if (f->pos == f->len && !fill(f)) {
      if (f->failed) return READ_ERROR;
      f->ended = true;
      break;
    }
    char c = f->buf[f->pos++];
    if (c == CTRLZ) {
      f->ended = true;
      break;
    }
    if (c == '\r' || c == 0) continue;
    buf[n++] = c;
    if (c == '\n') break;
  }
  buf[n] = 0;
  return n > 0 ? READ_LINE : READ_END;
}

void rewindinput(InFile *f) {
  f->pos = f->len = 0;
  f->ended = false;
  if (lseek(f->fd, 0, SEEK_SET) != 0) f->failed = true;
}

void closeinput(InFile *f) {
  if (!f || !f->used) return;
  close(f->fd);
  f->used = false;
  f->fd = -1;
}

bool samefile(const InFile *a, const InFile *b) { return a->dev == b->dev && a->ino == b->ino; }

void filesreset() {
  for (auto &slot : inputs) closeinput(&slot);
}

bool closeoutput(FILE *f) {
  if (f == stdout) return std::fflush(stdout) == 0 && !std::ferror(stdout);
  bool ok = !std::ferror(f);
  return std::fclose(f) == 0 && ok;
}
