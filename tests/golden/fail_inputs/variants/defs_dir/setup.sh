# A directory where the instruction set should be.
mkdir bin/zebas.defs
