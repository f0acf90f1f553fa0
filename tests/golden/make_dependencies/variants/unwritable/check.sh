# No temporary file is left behind.
set -- case.d.*
[ ! -e "$1" ] || { echo "left behind: $*"; exit 1; }
