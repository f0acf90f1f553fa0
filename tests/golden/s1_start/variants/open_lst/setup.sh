mkdir case.lst
