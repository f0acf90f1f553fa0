# A directory where the source should be; the outputs of an earlier good run
# must survive.
printf 'good listing\n' >case.lst
printf 'good object\n' >case.hex
rm case.a80
mkdir case.a80
