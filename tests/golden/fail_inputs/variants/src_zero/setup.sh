# An endless device where the source should be; the outputs of an earlier
# good run must survive.
printf 'good listing\n' >case.lst
printf 'good object\n' >case.hex
rm case.a80
ln -s /dev/zero case.a80
