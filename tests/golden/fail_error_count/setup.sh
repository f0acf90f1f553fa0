# 32,768 lines that are not recognised: each is reported once in each pass,
# 65,536 reports in all, one more than a 16-bit count holds.
for ((i = 0; i < 32768; i++)); do echo '	BOGUS'; done >case.a80
