" ZEBAS sources for the 8048/8041 family: highlighted by syntax/a80.vim.
autocmd BufNewFile,BufRead *.a80,*.A80 setfiletype a80
