case.hex case.lst: case.a80 a$$b.inc
a$$b.inc:
