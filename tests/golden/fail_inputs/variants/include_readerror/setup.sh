# An INCLUDE file whose first read fails (EIO).
ln -s /proc/self/mem mem.inc
