#!/usr/bin/env bash
# How the query benchmark's one-pass and sorting queries grow with the audit trail: count,
# group_by, order_by_all and join over synthetic companies of several sizes, our driver
# alone through the C client (see README.md).
#
#   bench/queries/scaling.sh [--sizes "N1 N2 ..."] [--runs K] [--build DIR] [--work DIR]
#                            [--timeout SECONDS] [--keep]
#
#   --sizes   splits of each company (default "100000 1000000 3000000 10000000")
#   --runs K  timed runs of every query after one warm-up (default 3)
#   --build   the build directory with the driver and the benchmark programs (default build)
#   --work    where the companies and results go (default /tmp/corvant-bench-scaling)
#   --timeout longest a client process may take before it is stopped (default 1800)
#   --keep    keep the companies of more than a million splits (they are removed by default;
#             each takes about 1 KB a split on disk)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
sizes="100000 1000000 3000000 10000000" runs=3 build=$root/build work=/tmp/corvant-bench-scaling timeout=1800 keep=0
while [ $# -gt 0 ]; do
  case $1 in
    --sizes) sizes=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --timeout) timeout=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    *) sed -n '2,14p' "$0" >&2; exit 2 ;;
  esac
done
build=$(cd "$build" && pwd)
for program in corvant-mkcompany libcorvantodbc.so bench_queries_client; do
  [ -e "$build/$program" ] || { echo "no $build/$program: cmake --build $build" >&2; exit 1; }
done
mkdir -p "$work"
work=$(cd "$work" && pwd)
results=$work/results
rm -rf "$results"
mkdir -p "$results"
grep -E '^(count|group_by|order_by_all|join)	' "$here/queries.tsv" | cut -f1,2 >"$results/queries.tsv"

for splits in $sizes; do
  company=$work/company-$splits
  echo "== $splits splits" >&2
  "$build/corvant-mkcompany" synthetic "$company" --splits "$splits" --seed 1 --force >&2
  status=0
  timeout "$timeout" "$build/bench_queries_client" --runs "$runs" "$results/queries.tsv" \
    "DRIVER=$build/libcorvantodbc.so;DIR=$company;UID=MANAGER;PWD=" >"$results/$splits.tsv" \
    2>"$results/$splits.err" || status=$?
  [ "$status" -eq 0 ] || echo "the client stopped with status $status: $(tail -n 3 "$results/$splits.err" | tr '\n' ' ')" >&2
  if [ "$keep" = 0 ] && [ "$splits" -gt 1000000 ]; then rm -rf "$company"; fi
done

# One line per query: milliseconds at each size, nanoseconds a split, and the growth from
# one size to the next against the growth of the splits.
/usr/bin/python3 - "$results" $sizes <<'EOF' | tee "$results/report.txt"
import os, sys
results, sizes = sys.argv[1], [int(s) for s in sys.argv[2:]]
table = {}
for splits in sizes:
    path = os.path.join(results, f"{splits}.tsv")
    if not os.path.exists(path):
        continue
    for line in open(path):
        fields = line.rstrip("\n").split("\t")
        if len(fields) == 7 and not line.startswith("#"):
            table.setdefault(fields[0], {})[splits] = fields[3] if fields[6] == "ok" else None
print("Scaling: medians in ms (ns a split), and the growth from the size before")
print("  " + f"{'query':<14}" + "".join(f"{s:>24,}" for s in sizes))
for name, by_size in table.items():
    cells, before = [], None
    for s in sizes:
        ms = by_size.get(s)
        if ms is None:
            cells.append(f"{'-':>24}")
            before = None
            continue
        value = float(ms)
        shown = f"{value:.1f}" if value >= 10 else f"{value:.2f}" if value >= 0.1 else f"{value:.3f}"
        text = f"{shown} ({value * 1e6 / s:.0f} ns)"
        if before is not None and before[1] > 0:
            text += f" x{value / before[1]:.1f}"
        cells.append(f"{text:>24}")
        before = (s, value)
    print("  " + f"{name:<14}" + "".join(cells))
EOF
