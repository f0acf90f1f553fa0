" Vim compiler file
" Compiler:	ZEBAS cross-assembler for the 8048/8041 family
"
" :compiler zebas, then :make assembles the file being edited (its base name,
" as the assembler wants it) with the terse messages of -a, and the quickfix
" list takes each message line:
"   prog.a80:0012:ERROR Label 'X' : Undefined
" A message raised inside an INCLUDE file names that file, so :cnext opens
" it. Every other console line (pass lines, echoed statements with their
" caret, the summaries) is dropped, except a failure to open a file. Errors
" found in both passes are listed once for each pass, as the assembler
" reports them.

if exists("current_compiler")
  finish
endif
let current_compiler = "zebas"

if exists(":CompilerSet") != 2
  command -nargs=* CompilerSet setlocal <args>
endif

let s:cpo_save = &cpo
set cpo&vim

" The base name is quoted for the shell where this Vim can (:S), so a folder
" with a blank in its name still works.
if has("patch-7.4.191")
  CompilerSet makeprg=zebas\ %:r:S\ -a
else
  CompilerSet makeprg=zebas\ %:r\ -a
endif

" %tRROR takes the E of ERROR as the type, so the entries show as errors;
" the end-of-pass warnings come by the same path and read "Warning : ...".
" A file the assembler cannot open ends the run without a located message;
" that line is kept as a text entry, so :copen says why nothing was made.
CompilerSet errorformat=%f:%l:%tRROR\ %m,%+Gopen\ failure\ on\ %.%#,%-G%.%#

let &cpo = s:cpo_save
unlet s:cpo_save
