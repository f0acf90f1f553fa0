case.hex case.lst: case.a80 lib/lib.inc lib/defs.inc sysinc/sys.inc
lib/lib.inc:
lib/defs.inc:
sysinc/sys.inc:
