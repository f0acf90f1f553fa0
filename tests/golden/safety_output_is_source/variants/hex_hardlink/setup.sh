# Keep a copy of the source, then make an output name lead to it.
cp case.a80 source.orig
ln case.a80 case.hex
