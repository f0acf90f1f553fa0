case.hex case.lst: case.a80 lib/lib.inc defs.inc
lib/lib.inc:
defs.inc:
