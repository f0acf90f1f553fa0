# A source of more than 10000 lines: listing off up to line 10000, then a
# few rows and an error past it, where the line number needs five digits.
{
  printf '\tNOLIST\n'
  for ((n = 2; n < 10000; n++)); do printf ';\n'; done
  printf '\tLIST\n\tNOP\n\tBOGUS\n\tDB\t1\n'
} >case.a80
