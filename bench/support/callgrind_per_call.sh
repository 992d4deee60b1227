#!/bin/sh
# Instructions per call of one function of a benchmark, counted by callgrind:
# only that function (and what it calls) is collected, and the total is
# divided by the number of its calls. Steady calls need the benchmark to make
# its warm-up call outside the named function.
#
#   callgrind_per_call.sh FUNCTION BINARY [ARGUMENTS...]
#
# FUNCTION is a callgrind name pattern, e.g. '*DrawKx*'. Set LP_NUM_THREADS=0
# so that llvmpipe rasterises in the calling thread and its work is counted.
set -eu
if [ $# -lt 2 ]; then
    echo "usage: $0 FUNCTION BINARY [ARGUMENTS...]" >&2
    exit 2
fi
pattern=$1
shift
out=$(mktemp /tmp/callgrind_per_call.XXXXXX)
trap 'rm -f "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect="$pattern" "$@" >/dev/null 2>&1
# The pattern's glob as an awk regular expression.
regex=$(printf '%s' "$pattern" | sed -e 's/[].[^$+(){}|\\]/\\&/g' -e 's/\*/.*/g' -e 's/?/./g')
awk -v re="^$regex\$" -v name="$pattern" '
    # Names are compressed: "(id) name" once, "(id)" afterwards.
    /^c?fn=\([0-9]+\) / {
        id = $1; sub(/^c?fn=/, "", id)
        text = $0; sub(/^c?fn=\([0-9]+\) /, "", text)
        if (text ~ re) hit[id] = 1
    }
    /^cfn=/ { id = $1; sub(/^cfn=/, "", id); pending = (id in hit) }
    /^calls=/ { if (pending) { split($1, c, "="); calls += c[2] } pending = 0 }
    /^totals:|^summary:/ { total = $2 }
    END {
        if (calls == 0) { print name ": no calls" > "/dev/stderr"; exit 1 }
        printf "%s: %d calls, %.0f instructions per call\n", name, calls, total / calls
    }' "$out"
