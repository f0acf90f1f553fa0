// Input files read in blocks through a small buffer of their own, and the
// output files.  In memory mode (the fuzz target, in-process tests) inputs
// come from texts registered by name and outputs go to buffers of this
// layer: the program's own paths run unchanged and nothing touches the disk.
#include "run/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "run/check.h"

namespace {

constexpr int CTRLZ = 26;         // ends a text file, as DOS editors wrote it
constexpr int BLOCK = 32 * 1024;  // one read() of the file

// In memory mode: a few named inputs and outputs.
constexpr int MEMFILES = 8;
constexpr size_t MEMOUTSIZE = 8 * 1024 * 1024;

}  // namespace

struct InFile {
  bool used = false;
  int fd = -1;
  FileId id;            // the file as it was opened
  bool ended = false;   // end of file or Ctrl-Z met: no more lines
  bool full = false;    // the last line filled LINEMAX without a line feed
  bool failed = false;  // a read failed
  bool memory = false;  // data is a memory file's whole text
  const char *data = nullptr;  // the characters at hand: buf, or the memory text
  size_t pos = 0;
  size_t len = 0;
  // Where the next carriage return, NUL and Ctrl-Z lie in data (len when
  // there is none; UNKNOWN until looked for), so that the text between
  // them is taken a line at a time.
  size_t nextcr = 0, nextnul = 0, nextz = 0;
  char buf[BLOCK];
};

namespace {

constexpr size_t UNKNOWN = static_cast<size_t>(-1);

void forgetspecials(InFile *f) { f->nextcr = f->nextnul = f->nextz = UNKNOWN; }

// The next c at or after the read position.
size_t nextof(InFile *f, size_t &next, char c) {
  if (next == UNKNOWN || next < f->pos) {
    const void *q = std::memchr(f->data + f->pos, c, f->len - f->pos);
    next = q ? static_cast<size_t>(static_cast<const char *>(q) - f->data) : f->len;
  }
  return next;
}

// A fixed set of slots: opening and closing allocate nothing.
InFile slots[MAXINPUTS];

// What the run knows of its files: the inputs opened (an output must not be
// one of them), the outputs opened (an input must not be one of them), and
// each input as first opened by its name (a later open or rewind must find
// it unchanged).  A run opens a few dozen files at most.
struct NotedInput {
  std::string name;
  FileId id;
};
struct KnownFiles {
  std::vector<FileId> inputs;
  std::vector<FileId> outputs;
  std::vector<NotedInput> noted;
} known;

long long nanoseconds(const struct timespec &t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; }

FileId idof(const struct stat &st) {
  FileId id;
  id.known = true;
  id.dev = st.st_dev;
  id.ino = st.st_ino;
  id.size = st.st_size;
  id.mtime = nanoseconds(st.st_mtim);
  return id;
}

bool samefileid(const FileId &a, const FileId &b) { return a.known && b.known && a.dev == b.dev && a.ino == b.ino; }

bool sameversion(const FileId &a, const FileId &b) {
  return samefileid(a, b) && a.size == b.size && a.mtime == b.mtime;
}

struct MemIn {
  std::string name;
  const char *text = nullptr;
  size_t size = 0;
};

struct MemOut {
  std::string name;
  std::vector<char> buf;  // obtained once, kept for the next run
  FILE *f = nullptr;
  size_t len = 0;
};

struct MemState {
  bool on = false;
  MemIn in[MEMFILES];
  int nin = 0;
  MemOut out[MEMFILES];
  int nout = 0;
} mem;

// Refills the buffer; false at the end of the file or when the read failed.
bool fill(InFile *f) {
  if (f->memory) return false;
  for (;;) {
    ssize_t n = read(f->fd, f->buf, sizeof f->buf);
    if (n > 0) {
      f->data = f->buf;
      f->pos = 0;
      f->len = static_cast<size_t>(n);
      forgetspecials(f);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) f->failed = true;
    return false;
  }
}

InFile *freeslot() {
  for (auto &slot : slots)
    if (!slot.used) return &slot;
  return nullptr;
}

// A memory file is known by its place among the registered texts.
FileId memoryid(int i) {
  FileId id;
  id.known = true;
  id.ino = static_cast<ino_t>(i + 1);
  id.size = static_cast<off_t>(mem.in[i].size);
  return id;
}

FileId memorylookup(const char *name) {
  for (int i = 0; i < mem.nin; ++i)
    if (mem.in[i].name == name) return memoryid(i);
  return FileId{};
}

// The file the name finds now, or nothing.
FileId lookup(const char *name) {
  if (mem.on) return memorylookup(name);
  struct stat st;
  if (stat(name, &st) != 0) return FileId{};
  return idof(st);
}

// The open file as it is now.
FileId current(const InFile *f) {
  if (f->memory) return f->id;
  struct stat st;
  if (fstat(f->fd, &st) != 0) return FileId{};
  return idof(st);
}

// Whether more text follows that a read would return as a line: the
// carriage returns and NUL bytes a read drops are passed over here.
bool moretext(InFile *f) {
  for (;;) {
    if (f->failed || f->ended) return false;
    if (f->pos == f->len && !fill(f)) {
      if (!f->failed) f->ended = true;
      return false;
    }
    char c = f->data[f->pos];
    if (c == CTRLZ) return false;  // the next read ends the file there
    if (c != '\r' && c != 0) return true;
    ++f->pos;
  }
}

InFile *openmemory(InFile *f, const char *name) {
  for (int i = 0; i < mem.nin; ++i) {
    if (mem.in[i].name != name) continue;
    f->used = true;
    f->memory = true;
    f->fd = -1;
    f->id = memoryid(i);
    f->ended = f->failed = f->full = false;
    f->data = mem.in[i].text;
    f->pos = 0;
    f->len = mem.in[i].size;
    forgetspecials(f);
    return f;
  }
  return nullptr;
}

}  // namespace

InFile *openinput(const char *name) {
  InFile *f = freeslot();
  if (!f) return nullptr;
  if (mem.on) return openmemory(f, name);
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
  f->memory = false;
  f->fd = fd;
  f->id = idof(st);
  if (std::none_of(known.inputs.begin(), known.inputs.end(), [&](const FileId &in) { return samefileid(in, f->id); }))
    known.inputs.push_back(f->id);
  f->ended = f->failed = f->full = false;
  f->data = f->buf;
  f->pos = f->len = 0;
  forgetspecials(f);
  return f;
}

ReadResult readsrcline(InFile *f, char *buf) {
  if (f->failed) return READ_ERROR;
  if (f->ended) return READ_END;
  size_t n = 0;
  while (n < LINEMAX) {
    if (f->pos == f->len && !fill(f)) {
      if (f->failed) return READ_ERROR;
      f->ended = true;
      break;
    }
    // Up to the next carriage return, NUL or Ctrl-Z the text is copied as it
    // stands, to the line feed or until the line is full.
    size_t stop = std::min({nextof(f, f->nextcr, '\r'), nextof(f, f->nextnul, 0), nextof(f, f->nextz, CTRLZ)});
    size_t lim = std::min(stop, f->pos + (LINEMAX - n));
    const char *p = f->data + f->pos;
    size_t k = lim - f->pos;
    if (const void *nl = std::memchr(p, '\n', k)) {
      k = static_cast<size_t>(static_cast<const char *>(nl) - p) + 1;
      std::memcpy(buf + n, p, k);
      n += k;
      f->pos += k;
      break;
    }
    std::memcpy(buf + n, p, k);
    n += k;
    f->pos = lim;
    if (f->pos == stop && stop < f->len) {
      char c = f->data[f->pos++];
      if (c == CTRLZ) {
        f->ended = true;
        break;
      }
      // A carriage return or a NUL byte is dropped.
    }
  }
  buf[n] = 0;
  zassert(n <= LINEMAX);
  f->full = n == LINEMAX && buf[n - 1] != '\n';
  return n > 0 ? READ_LINE : READ_END;
}

bool linecut(const InFile *f) { return f->full && moretext(const_cast<InFile *>(f)); }

void rewindinput(InFile *f) {
  f->pos = 0;
  f->ended = f->full = false;
  forgetspecials(f);
  if (f->memory) return;
  f->len = 0;
  if (lseek(f->fd, 0, SEEK_SET) != 0) f->failed = true;
}

void closeinput(InFile *f) {
  if (!f || !f->used) return;
  if (!f->memory) close(f->fd);
  f->used = false;
  f->fd = -1;
}

bool samefile(const InFile *a, const InFile *b) { return a->memory == b->memory && samefileid(a->id, b->id); }

FileId inputid(const InFile *f) { return f->id; }

bool inputexists(const char *path) { return lookup(path).known; }

bool isinput(const char *path) {
  if (mem.on) return false;  // memory outputs never share storage with an input
  FileId id = lookup(path);
  for (const FileId &in : known.inputs)
    if (samefileid(in, id)) return true;
  return false;
}

bool isoutput(const InFile *f) {
  if (f->memory) return false;
  for (const FileId &out : known.outputs)
    if (samefileid(out, f->id)) return true;
  // The console's streams, wherever they are redirected to now.
  for (int fd : {1, 2}) {
    struct stat st;
    if (fstat(fd, &st) == 0 && samefileid(idof(st), f->id)) return true;
  }
  return false;
}

bool inputchanged(const char *key, const char *path, const InFile *f) {
  for (const NotedInput &n : known.noted) {
    if (n.name != key) continue;
    return !sameversion(n.id, f->id) || !sameversion(n.id, current(f)) || !sameversion(n.id, lookup(path));
  }
  known.noted.push_back({key, f->id});
  return false;
}

void filesreset() {
  for (auto &slot : slots) closeinput(&slot);
  known.inputs.clear();
  known.outputs.clear();
  known.noted.clear();
}

FILE *openoutput(const char *name, const char *mode) {
  if (!mem.on) {
    FILE *f = std::fopen(name, mode);
    struct stat st;
    if (f && fstat(fileno(f), &st) == 0) known.outputs.push_back(idof(st));
    return f;
  }
  MemOut *o = nullptr;
  for (int i = 0; i < mem.nout && !o; ++i)
    if (mem.out[i].name == name) o = &mem.out[i];
  if (!o && mem.nout < MEMFILES) {
    o = &mem.out[mem.nout++];
    o->name = name;
  }
  if (!o) return nullptr;
  if (o->buf.empty()) o->buf.resize(MEMOUTSIZE);
  o->len = 0;
  o->f = fmemopen(o->buf.data(), o->buf.size(), "w");
  // A stream a run left open when it ended early was closed by the reset,
  // and its address may come back now: no other output may still claim it.
  for (int i = 0; i < mem.nout; ++i)
    if (&mem.out[i] != o && mem.out[i].f == o->f) mem.out[i].f = nullptr;
  return o->f;
}

bool closeoutput(FILE *f) {
  if (f == stdout) return std::fflush(stdout) == 0 && !std::ferror(stdout);
  bool ok = std::fflush(f) == 0 && !std::ferror(f);
  for (int i = 0; i < mem.nout; ++i)
    if (mem.out[i].f == f) {
      long at = std::ftell(f);
      mem.out[i].len = at > 0 ? static_cast<size_t>(at) : 0;
      mem.out[i].f = nullptr;
    }
  return std::fclose(f) == 0 && ok;
}

bool replacefile(const char *name, std::string_view text) {
  if (mem.on) {
    FILE *f = openoutput(name, "w");
    if (!f) return false;
    bool whole = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return closeoutput(f) && whole;
  }
  std::string temp = std::string(name) + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  // mkstemp makes the file private; the finished one gets the permissions
  // a file created the ordinary way would have.
  mode_t mask = umask(0);
  umask(mask);
  bool ok = fchmod(fd, 0666 & ~mask) == 0;
  for (size_t done = 0; ok && done < text.size();) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<size_t>(n);
  }
  if (close(fd) != 0) ok = false;
  if (ok && std::rename(temp.c_str(), name) == 0) return true;
  unlink(temp.c_str());
  return false;
}

void memorymode(bool on) {
  mem.on = on;
  mem.nin = 0;
}

void memfile(const char *name, const char *text, size_t size) {
  MemIn *m = nullptr;
  for (int i = 0; i < mem.nin && !m; ++i)
    if (mem.in[i].name == name) m = &mem.in[i];
  if (!m && mem.nin < MEMFILES) m = &mem.in[mem.nin++];
  if (!m) return;
  m->name = name;
  m->text = text;
  m->size = size;
}

std::string_view memoutput(const char *name) {
  for (int i = 0; i < mem.nout; ++i)
    if (mem.out[i].name == name) return {mem.out[i].buf.data(), mem.out[i].len};
  return {};
}
