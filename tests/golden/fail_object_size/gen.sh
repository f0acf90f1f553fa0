# Writes case.a80: 3000 lines of eight bytes each (24,000 bytes of code,
# over 65,536 bytes of object text), then, with "off", OBJECT 0 as its
# last line.
{
  echo '	OBJECT	1'
  for ((i = 0; i < 3000; i++)); do echo '	DB	1,2,3,4,5,6,7,8'; done
  if [[ ${1:-} == off ]]; then echo '	OBJECT	0'; fi
} >case.a80
