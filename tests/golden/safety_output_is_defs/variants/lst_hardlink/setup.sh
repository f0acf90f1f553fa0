# An output name leads to the instruction set the program reads.
ln bin/zebas.defs case.lst
