# The listing leads to the file the source INCLUDEs.
ln -s inc.a80 case.lst
