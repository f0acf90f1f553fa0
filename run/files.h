// Input files: the source, INCLUDE files and the definitions file are read
// through here, line by line by the rules of the source.  Only regular files
// are accepted, so every pass reads the same text from its beginning and a
// run never waits on a pipe or a device.  The layer also keeps what it takes
// to tell that an output would destroy an input, that an input is one of
// the outputs, and that an input changed while the run read it.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

// One read of a line takes at most this many characters, its line feed
// among them; a line buffer holds them and the terminator.
constexpr int LINEMAX = 199;

// At most this many input files are open at once: the source and the
// nested INCLUDE files (the definitions file is closed before the source is
// opened).
constexpr int MAXINPUTS = 17;

// A file as the layer saw it: which file it is, and how large and how old.
struct FileId {
  bool known = false;  // false: no such file (or not looked at)
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  long long mtime = 0;  // nanoseconds
};

struct InFile;

enum ReadResult { READ_LINE, READ_END, READ_ERROR };

// Opens a regular file for reading; null when it cannot be opened, is not a
// regular file (a directory, a FIFO, a device) or MAXINPUTS are open.
InFile *openinput(const char *name);
// Reads the next line into buf (LINEMAX + 1 bytes): characters up to and
// including a line feed, at most LINEMAX; carriage returns and NUL bytes are
// dropped and Ctrl-Z ends the file.  READ_END at the end of the file,
// READ_ERROR when the file could not be read.
ReadResult readsrcline(InFile *f, char *buf);
// Whether the last READ_LINE stopped at LINEMAX characters without a line
// feed while the file goes on (the rest comes as the next line).
bool linecut(const InFile *f);
// Back to the first line.
void rewindinput(InFile *f);
void closeinput(InFile *f);
// Whether two open files are the same file (device and inode).
bool samefile(const InFile *a, const InFile *b);
// The file as it was when it was opened.
FileId inputid(const InFile *f);
// Whether anything exists by that name (a file of any kind).
bool inputexists(const char *path);
// Whether the path names a file that this run has opened as an input (the
// source, the definitions file): an output of that name would destroy it.
bool isinput(const char *path);
// Whether the open file is one of the outputs (the listing, the object
// file) or the file the console's output or error stream goes to.
bool isoutput(const InFile *f);
// Notes the file, opened as path when asked for by key, the first time a
// key is met; later, whether it differs from what was noted: as it is now
// (it was written in place), as the path now finds it (it was replaced), or
// another file altogether.  Returns true when it changed.
bool inputchanged(const char *key, const char *path, const InFile *f);
// Closes every input still open (an early end leaves them open) and
// forgets what was noted about inputs and outputs.
void filesreset();

// Output files (the listing, the object file) are ordinary streams, opened
// here (mode as for fopen); the layer remembers which files they are.
FILE *openoutput(const char *name, const char *mode);
// Closes one and tells whether everything written to it arrived: a failed
// write earlier, or a failed final flush, counts.  The console (-c) is
// flushed and checked, not closed.
bool closeoutput(FILE *f);
// Replaces the file of that name by the text as a whole: written to a new
// file in the same folder, then renamed over the name, so a reader finds
// the old text or the new one, never part of it.  False when it could not
// be written whole (nothing is left behind then).
bool replacefile(const char *name, std::string_view text);

// Memory mode, for the fuzz target and in-process tests: inputs are opened
// only from texts registered with memfile (nothing else exists), outputs
// are written to buffers of this layer, read back with memoutput.
// Switching it clears the registered inputs.
void memorymode(bool on);
// Registers (or replaces) an input; the caller keeps the text alive while
// runs use it.
void memfile(const char *name, const char *text, size_t size);
// What the last run wrote to the output of that name (until the next run
// opens it again).
std::string_view memoutput(const char *name);
