# An instruction set whose first read fails (EIO).
ln -s /proc/self/mem bin/zebas.defs
