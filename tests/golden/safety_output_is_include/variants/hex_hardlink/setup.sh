# The object file is a second name of the file the source INCLUDEs.
ln inc.a80 case.hex
