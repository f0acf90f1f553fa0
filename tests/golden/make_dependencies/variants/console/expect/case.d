case.hex: case.a80 a$$b.inc
a$$b.inc:
