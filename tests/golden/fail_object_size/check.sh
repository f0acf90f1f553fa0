# The object file written in full: every record well formed with a good
# checksum, consecutive addresses from 0, the data 01..08 repeated 3000
# times, and the end record once, as the last line. Without an object file
# (the flush suppressed) there is nothing to check here: expect/ holds it.
set -eu
if [[ -s case.hex ]]; then
  awk 'BEGIN { RS = "\r\n"; addr = 0; n = 0; ends = 0 }
    function hex(s,   i, v) { v = 0; for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789abcdef", tolower(substr(s, i, 1))) - 1; return v }
    $0 == "" { next }
    ends { print "line after the end record: " $0; exit 1 }
    $0 == ":00000001ff" { ends = 1; next }
    {
      if (substr($0, 1, 1) != ":") { print "not a record: " $0; exit 1 }
      count = hex(substr($0, 2, 2)); a = hex(substr($0, 4, 4)); sum = 0
      if (length($0) != 11 + 2 * count) { print "bad length: " $0; exit 1 }
      for (i = 2; i < length($0); i += 2) sum += hex(substr($0, i, 2))
      if (sum % 256 != 0) { print "bad checksum: " $0; exit 1 }
      if (a != addr) { print "address " a " after " addr; exit 1 }
      for (i = 0; i < count; i++) {
        if (hex(substr($0, 10 + 2 * i, 2)) != n % 8 + 1) { print "bad data: " $0; exit 1 }
        n++
      }
      addr += count
    }
    END { if (!ends) { print "no end record"; exit 1 } if (n != 24000) { print n " data bytes"; exit 1 } }' case.hex
fi
if [[ -s case.mot ]]; then
  awk 'BEGIN { RS = "\r\n"; addr = 0; n = 0; ends = 0 }
    function hex(s,   i, v) { v = 0; for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789abcdef", tolower(substr(s, i, 1))) - 1; return v }
    $0 == "" { next }
    ends { print "line after the end record: " $0; exit 1 }
    $0 == "S9030000FC" { ends = 1; next }
    {
      if (substr($0, 1, 2) != "S1") { print "not a record: " $0; exit 1 }
      count = hex(substr($0, 3, 2)); a = hex(substr($0, 5, 4)); sum = 0
      if (length($0) != 4 + 2 * count) { print "bad length: " $0; exit 1 }
      for (i = 3; i < length($0); i += 2) sum += hex(substr($0, i, 2))
      if (sum % 256 != 255) { print "bad checksum: " $0; exit 1 }
      if (a != addr) { print "address " a " after " addr; exit 1 }
      for (i = 0; i < count - 3; i++) {
        if (hex(substr($0, 9 + 2 * i, 2)) != n % 8 + 1) { print "bad data: " $0; exit 1 }
        n++
      }
      addr += count - 3
    }
    END { if (!ends) { print "no end record"; exit 1 } if (n != 24000) { print n " data bytes"; exit 1 } }' case.mot
fi
