my\ prog.hex my\ prog.lst: my\ prog.a80 a$$b.inc
a$$b.inc:
