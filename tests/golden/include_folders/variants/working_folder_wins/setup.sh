# A defs.inc of the working folder is found first, as it always was.
printf 'A\tEQU\t7\n' > defs.inc
