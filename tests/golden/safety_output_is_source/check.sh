# The source must hold exactly what it held before the run: no output may
# have been opened over it (setup.sh kept a copy in source.orig).
cmp -- source.orig case.a80
