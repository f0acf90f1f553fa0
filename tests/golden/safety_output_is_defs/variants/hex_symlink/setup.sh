# An output name leads to the instruction set the program reads.
ln -s bin/zebas.defs case.hex
