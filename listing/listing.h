// Listing and diagnostics: error messages, listing rows and pages, and the
// reports at the end of the assembly.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <cstdio>

struct ErrState {
  // Every report counts; wide enough that no run can wrap it to 0.
  uint64_t error_count = 0;
  bool line_error = false;  // the next listed statement is marked
  uint16_t terse_errors = 0;
};
extern ErrState err;

// What error() reports through (start-up sets the hook): one message line
// ("** ERROR Line %04d " or, with -a, "file:line:ERROR " before the
// message, for the file and line being read) to the listing and to the
// console, the statement marked, the count raised.  Returns 0.
int reporterror(const char *fmt, va_list ap);

struct ListState {
  FILE *listfile = nullptr;
  uint16_t listing_on = 1;
  uint16_t paging_on = 0;
  uint16_t page_length = 66;
  uint16_t page_width = 80;
  uint16_t page_number = 1;
  uint16_t page_lines = 0;
  uint16_t use_formfeed = 1;
  uint16_t bytes_per_row = 6;
  uint16_t pad_to_tab = 1;
  char *title = nullptr;
  uint16_t gen_listing = 0;
  uint16_t echo_errors = 1;
};
extern ListState lst;

void listline(FILE *stream, uint16_t address, int count, int lineno, const char *text);
void printline(FILE *stream, uint16_t address, int count, int lineno, const char *text);
void passline(int pass);
void eject(FILE *stream);
void newpage(FILE *stream);
void pageheader(FILE *stream);
void settitle(const char *text);

struct ReportState {
  uint16_t sort_by_name = 0;
  uint16_t symbols_to_console = 0;
  uint16_t dump_all = 0;
};
extern ReportState rep;

// The end-of-assembly reports; closes the listing.  False when the listing
// could not be written whole.  (The -p dumps follow it on the console.)
bool endreport();
void segreport(FILE *stream);
void symreport(FILE *stream);
void undefreport(FILE *stream);
const char *segname(int number);
void dumpsyms();

void listreset();
