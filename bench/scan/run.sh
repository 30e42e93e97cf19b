#!/usr/bin/env bash
# The scan benchmark: our driver's one-pass queries over a synthetic company against a raw
# memory-mapped pass over SPLITS.DTA, and the peak memory of returning every row (README.md).
#
#   bench/scan/run.sh [--splits N] [--runs K] [--build DIR] [--work DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
splits=1000000 runs=7 build=$root/build work=/tmp/corvant-bench-scan
while [ $# -gt 0 ]; do
  case $1 in
    --splits) splits=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    *) sed -n '2,5p' "$0" >&2; exit 2 ;;
  esac
done
build=$(cd "$build" && pwd)
for program in corvant-mkcompany libcorvantodbc.so bench_queries_client bench_queries_floor; do
  [ -e "$build/$program" ] || {
    echo "no $build/$program: cmake --build $build --target corvantodbc corvant-mkcompany bench_queries_client bench_queries_floor" >&2
    exit 1
  }
done
mkdir -p "$work"
work=$(cd "$work" && pwd)
company=$work/company-$splits
"$build/corvant-mkcompany" synthetic "$company" --splits "$splits" --seed 1 --force >&2

export ODBCSYSINI=$work/odbc ODBCINSTINI=odbcinst.ini ODBCINI=$work/odbc/odbc.ini
mkdir -p "$ODBCSYSINI"
: >"$ODBCSYSINI/odbcinst.ini"
: >"$ODBCINI"
printf '[Corvant]\nDriver=%s\n' "$build/libcorvantodbc.so" >"$work/odbc/template.ini"
odbcinst -i -d -f "$work/odbc/template.ini" >/dev/null
printf '[CorvantScan]\nDriver=Corvant\nDataPathname=%s\n' "$company" >"$work/odbc/template.ini"
odbcinst -i -s -l -f "$work/odbc/template.ini" >/dev/null

# The bench/queries statements that read every split once, and the two that return every row.
grep -E '^(count|filtered_sum|group_by|join|all_rows|order_by_all)	' "$root/bench/queries/queries.tsv" >"$work/queries.tsv"

echo "floor (raw pass over SPLITS.DTA): NAME ROWS MEDIAN_MS BEST_MS SUM"
"$build/bench_queries_floor" --runs "$runs" "$company" AUDIT_SPLIT AMOUNT_PAID
echo "our driver through unixODBC, bound columns: NAME CONNECTION ROWS MEDIAN_MS BEST_MS CHECKSUM STATUS"
"$build/bench_queries_client" --runs "$runs" "$work/queries.tsv" "DSN=CorvantScan;UID=MANAGER;PWD="
grep -E '^all_rows	' "$work/queries.tsv" >"$work/all_rows.tsv"
/usr/bin/time -v -o "$work/all_rows.time" "$build/bench_queries_client" --runs 1 --warmup 0 "$work/all_rows.tsv" \
  "DSN=CorvantScan;UID=MANAGER;PWD=" >/dev/null
echo "peak resident memory returning every row: $(awk -F': ' '/Maximum resident/ { print $2 }' "$work/all_rows.time") KB"
