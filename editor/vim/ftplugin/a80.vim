" Vim filetype plugin file
" Language:	8048/8041 assembly language of the ZEBAS cross-assembler
" Filenames:	*.a80
"
" The comment leader is ';' (a comment runs from ';' to the end of the line),
" so gq, o and comment toggles continue and write ';' comments. A line with
" '*' in the first column is a comment too, but only there, so it is left out
" of 'comments'.

if exists("b:did_ftplugin")
  finish
endif
let b:did_ftplugin = 1

let s:cpo_save = &cpo
set cpo&vim

setlocal comments=:;
setlocal commentstring=;\ %s

let b:undo_ftplugin = "setlocal comments< commentstring<"

let &cpo = s:cpo_save
unlet s:cpo_save
