# a folder given as the name of a file to include
mkdir sub
