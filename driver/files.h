// Input files: the source, INCLUDE files and the definitions file are read
// through here, line by line by the rules of the source.  Only regular files
// are accepted, so every pass reads the same text from its beginning and a
// run never waits on a pipe or a device.
#pragma once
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
// Back to the first line.
void rewindinput(InFile *f);
void closeinput(InFile *f);
// Whether two open files are the same file (device and inode).
bool samefile(const InFile *a, const InFile *b);
// Closes every input still open (an early end leaves them open).
void filesreset();

// Output files (the listing, the object file) are ordinary streams, opened
// here (mode as for fopen).
FILE *openoutput(const char *name, const char *mode);
// Closes one and tells whether everything written to it arrived: a failed
// write earlier, or a failed final flush, counts.  The console (-c) is
// flushed and checked, not closed.
bool closeoutput(FILE *f);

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
