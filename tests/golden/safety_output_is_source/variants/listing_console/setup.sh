# The listing goes to the console, so case.lst is no output of the run
# even though it leads to the source.
cp case.a80 source.orig
ln -s case.a80 case.lst
