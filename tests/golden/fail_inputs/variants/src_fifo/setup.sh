# A FIFO where the source should be (no writer: opening must not wait);
# the outputs of an earlier good run must survive.
printf 'good listing\n' >case.lst
printf 'good object\n' >case.hex
rm case.a80
mkfifo case.a80
