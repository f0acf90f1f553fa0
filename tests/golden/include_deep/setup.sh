# A chain of 16 included files, d01.inc to d16.inc, each including the next;
# d16.inc asks for a 17th file, which would be one too many. D17.INC does not
# exist and its name is an MDS name: the depth is checked before either matters.
for n in $(seq 1 15); do
  printf '\tDB\t%02d\n\tINCLUDE\td%02d.inc\n' "$n" "$((n + 1))" >"$(printf 'd%02d.inc' "$n")"
done
printf '\tDB\t16\n\tINCLUDE\t(:F1:D17.INC)\n\tDB\t99\n' >d16.inc
