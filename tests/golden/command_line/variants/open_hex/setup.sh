mkdir case.hex
