# The object file written in full: every record well formed with a good
# checksum, consecutive addresses from 0, the data 01..08 repeated 3000
# times, and the end record once, as the last line. Without an object file
# (the flush suppressed) there is nothing to check here: expect/ holds it.
set -eu
# check <file> <data record type> <end record> <count of bytes besides the
# data> <offset of the data> <checksum remainder>
check() {
  awk -v type="$2" -v endrec="$3" -v extra="$4" -v at="$5" -v rest="$6" '
    BEGIN { RS = "\r\n"; addr = 0; n = 0; ends = 0; t = length(type) }
    function hex(s,   i, v) {
      v = 0
      for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789abcdef", tolower(substr(s, i, 1))) - 1
      return v
    }
    $0 == "" { next }
    ends { print "line after the end record: " $0; exit 1 }
    $0 == endrec { ends = 1; next }
    {
      if (substr($0, 1, t) != type) { print "not a record: " $0; exit 1 }
      field = hex(substr($0, t + 1, 2)); a = hex(substr($0, t + 3, 4)); sum = 0
      count = field - extra
      if (length($0) != at + 1 + 2 * count) { print "bad length: " $0; exit 1 }
      for (i = t + 1; i < length($0); i += 2) sum += hex(substr($0, i, 2))
      if (sum % 256 != rest) { print "bad checksum: " $0; exit 1 }
      if (a != addr) { print "address " a " after " addr; exit 1 }
      for (i = 0; i < count; i++) {
        if (hex(substr($0, at + 2 * i, 2)) != n % 8 + 1) { print "bad data: " $0; exit 1 }
        n++
      }
      addr += count
    }
    END { if (!ends) { print "no end record"; exit 1 } if (n != 24000) { print n " data bytes"; exit 1 } }' "$1"
}
if [[ -s case.hex ]]; then check case.hex : :00000001ff 0 10 0; fi
if [[ -s case.mot ]]; then check case.mot S1 S9030000FC 3 9 255; fi
