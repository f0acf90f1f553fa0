" Run by check.sh in `vim -u NONE -N -Es` from the scratch folder, with
" $EDITOR_VIMFILES the plugin folder and $EDITOR_OUT the file for the report.
" Writes what the plugins set and each quickfix entry as
"   file|line|type|valid|text
" so that check.sh can compare it with the expectation written by hand.
set nomore
let s:out = []
execute 'set rtp^=' . fnameescape($EDITOR_VIMFILES)
filetype plugin on

function! s:entries() abort
  for e in getqflist()
    " bufnr 0 (no file) would give bufname() the alternate file.
    let name = e.bufnr ? bufname(e.bufnr) : ''
    call add(s:out, printf('%s|%d|%s|%d|%s', name, e.lnum, e.type, e.valid, e.text))
  endfor
endfunction

" The ftplugin, through detection of the file type.
edit prog.a80
call add(s:out, 'filetype=' . &filetype)
call add(s:out, 'comments=' . &l:comments)
call add(s:out, 'commentstring=' . &l:commentstring)
let s:undo = get(b:, 'undo_ftplugin', '')
execute s:undo
call add(s:out, 'undone=' . (s:undo !=# '' && &l:commentstring !=# '; %s'))

" The compiler: :make runs the real assembler through 'makeprg'.
compiler zebas
call add(s:out, 'compiler=' . get(b:, 'current_compiler', get(g:, 'current_compiler', '')))
" Older Vims lack the :S modifier and get the name unquoted.
call add(s:out, 'makeprg=' . substitute(&l:makeprg, ':S ', ' ', ''))
call add(s:out, '-- make prog.a80')
silent make!
call s:entries()

" A base name with a folder whose name holds a blank: quoted for the shell,
" and the file named by the messages is read whole.
edit sub\ dir/blank.a80
compiler zebas
call add(s:out, '-- make sub dir/blank.a80')
silent make!
call s:entries()

" A source that is not there: the assembler's only line is kept as text.
edit missing.a80
compiler zebas
call add(s:out, '-- make missing.a80')
silent make!
call s:entries()

call writefile(s:out, $EDITOR_OUT)
qa!
