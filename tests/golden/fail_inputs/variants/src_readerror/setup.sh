# A regular file whose first read fails (EIO): the run must not pass for an
# empty program.
rm case.a80
ln -s /proc/self/mem case.a80
