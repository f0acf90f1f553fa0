# The instruction set beside the program must be untouched: the run copied
# it from the case folder's zebas.defs, which is also in the scratch folder.
cmp -- zebas.defs bin/zebas.defs
