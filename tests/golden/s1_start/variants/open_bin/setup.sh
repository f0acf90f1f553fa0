mkdir case.bin
