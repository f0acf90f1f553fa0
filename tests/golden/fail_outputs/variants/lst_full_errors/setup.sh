# The listing is a device that takes no bytes.
ln -s /dev/full case.lst
