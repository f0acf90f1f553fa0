# An endless device as the instruction set.
ln -s /dev/zero bin/zebas.defs
