#!/usr/bin/env bash
# The query benchmark: our driver against Debian's SQLite ODBC driver on the same rows,
# through the same clients, measured side by side in one run (see README.md).
#
#   bench/queries/run.sh [--splits N] [--invoices N] [--assemblies N] [--runs K] [--big-splits M]
#                        [--build DIR] [--work DIR] [--limit SECONDS] [--timeout SECONDS]
#                        [--no-python] [--keep]
#
#   --splits N      splits of the synthetic company (default 1000000)
#   --invoices N    its sales invoices, about five lines each (default 100000)
#   --assemblies N  its stock assemblies of one or two levels (default 10000)
#   --runs K        timed runs of every query after one warm-up (default 5)
#   --big-splits M  splits of the company for the peak-memory runs (default 10000000; 0 skips
#                   them; the company takes about 1 KB a split on disk)
#   --build DIR     the build directory with the driver and the benchmark programs (default build)
#   --work DIR      companies, the SQLite database, ini files and results (default /tmp/corvant-bench-queries)
#   --limit S       longest one run of a query may take before the client cancels it (default 60)
#   --timeout S     longest a client process may take before it is stopped (default 1800)
#   --no-python     leave out the pyodbc client
#   --keep          keep the big company afterwards (it is removed by default)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
splits=1000000 invoices=100000 assemblies=10000 runs=5 big=10000000 build=$root/build work=/tmp/corvant-bench-queries limit=60 timeout=1800 python=1 keep=0
while [ $# -gt 0 ]; do
  case $1 in
    --splits) splits=$2; shift 2 ;;
    --invoices) invoices=$2; shift 2 ;;
    --assemblies) assemblies=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --big-splits) big=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --limit) limit=$2; shift 2 ;;
    --timeout) timeout=$2; shift 2 ;;
    --no-python) python=0; shift ;;
    --keep) keep=1; shift ;;
    *) sed -n '2,23p' "$0" >&2; exit 2 ;;
  esac
done
build=$(cd "$build" && pwd)
for program in corvant-mkcompany libcorvantodbc.so bench_queries_client bench_queries_loader bench_queries_floor bench_trivial_driver.so; do
  [ -e "$build/$program" ] || {
    echo "no $build/$program: cmake --build $build --target corvantodbc corvant-mkcompany bench_queries_client bench_queries_loader bench_queries_floor bench_trivial_driver" >&2
    exit 1
  }
done
sqlite_driver=$(dpkg -L libsqliteodbc 2>/dev/null | grep '/libsqlite3odbc\.so$' | head -n 1 || true)
[ -n "$sqlite_driver" ] || { echo "Debian's SQLite ODBC driver is missing: apt-get install libsqliteodbc" >&2; exit 1; }

mkdir -p "$work"
work=$(cd "$work" && pwd)
company=$work/company-$splits
database=$work/company-$splits.sqlite
results=$work/results
rm -rf "$results"
mkdir -p "$results"
step() { echo "== $*" >&2; }

step "writing the synthetic company of $splits splits, $invoices invoices and $assemblies assemblies"
"$build/corvant-mkcompany" synthetic "$company" --splits "$splits" --invoices "$invoices" --assemblies "$assemblies" \
  --seed 1 --force >&2

# The same stored columns in SQLite, under the same names; the two indexes stand for our
# split index (TRAN_NUMBER) and for the chain from a header to its splits (HEADER_NUMBER).
step "loading AUDIT_SPLIT and AUDIT_HEADER into $database"
"$build/bench_queries_loader" "$company" "$database" \
  AUDIT_SPLIT=SPLIT_NUMBER,TRAN_NUMBER,HEADER_NUMBER,NOMINAL_CODE,DATE,AMOUNT_PAID,DETAILS,TYPE:byte,NET_AMOUNT:stored \
  AUDIT_HEADER=HEADER_NUMBER,SALES_PURCHASE_REF,INV_REF,DATE,AMOUNT_PAID,ITEM_COUNT,DETAILS \
  --index AUDIT_SPLIT=TRAN_NUMBER --index AUDIT_SPLIT=HEADER_NUMBER >&2

# Both drivers in project-local ini files, as docs/foundation.md registers ours.
step "registering both drivers in $work/odbc"
export ODBCSYSINI=$work/odbc ODBCINSTINI=odbcinst.ini ODBCINI=$work/odbc/odbc.ini
mkdir -p "$ODBCSYSINI"
: >"$ODBCSYSINI/odbcinst.ini"
: >"$ODBCINI"
template=$work/odbc/template.ini
printf '[Corvant]\nDescription=Corvant ODBC driver\nDriver=%s\n' "$build/libcorvantodbc.so" >"$template"
odbcinst -i -d -f "$template" >/dev/null
printf '[SQLite3]\nDescription=SQLite3 ODBC driver\nDriver=%s\n' "$sqlite_driver" >"$template"
odbcinst -i -d -f "$template" >/dev/null
printf '[BenchTrivial]\nDescription=The benchmark'"'"'s trivial driver\nDriver=%s\n' "$build/bench_trivial_driver.so" >"$template"
odbcinst -i -d -f "$template" >/dev/null
printf '[CorvantBench]\nDriver=Corvant\nDataPathname=%s\n' "$company" >"$template"
odbcinst -i -s -l -f "$template" >/dev/null
printf '[SQLiteBench]\nDriver=SQLite3\nDatabase=%s\n' "$database" >"$template"
odbcinst -i -s -l -f "$template" >/dev/null
rm -f "$template"
# The synthetic company runs from April 2021 to March 2024: its aged debt is taken at its last
# day (AGEDDATE 19814, 31 March 2024), and once more as paid by the end of 2023 (PYMTDATE
# 19723, 31 December 2023), which walks the allocations of every header's splits.
ours="DSN=CorvantBench;UID=MANAGER;PWD=;AGEDDATE=19814"
theirs="DSN=SQLiteBench"
# The trivial driver answers every statement with as many counted rows of all_rows' columns.
trivial="DRIVER=BenchTrivial;ROWS=$splits"

queries=$results/queries.tsv
sed "s/@MIDDLE@/$(( (splits + 1) / 2 ))/g" "$here/queries.tsv" >"$queries"

step "the floor: a raw pass over SPLITS.DTA"
"$build/bench_queries_floor" --runs "$runs" "$company" AUDIT_SPLIT AMOUNT_PAID >"$results/floor.tsv"

# Runs a client with a time limit; its lines so far stay in the result file if it is stopped.
run_client() {
  local name=$1 out=$2
  shift 2
  local status=0
  timeout "$timeout" "$@" >"$out" 2>"$out.err" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "$name stopped with status $status$([ "$status" -eq 124 ] && echo " (timed out after $timeout s)"): $(tail -n 3 "$out.err" | tr '\n' ' ')" >&2
  fi
}

step "C client, $runs runs of every query on both drivers"
run_client "the C client" "$results/c.tsv" "$build/bench_queries_client" --runs "$runs" --limit "$limit" "$queries" "$ours" "$theirs"
step "C client, $runs runs of the aged debtors with a payment date"
grep -E '^aged_debtors(_stored)?	' "$queries" >"$results/paydate-queries.tsv"
run_client "the C client" "$results/paydate.tsv" "$build/bench_queries_client" --runs "$runs" --limit "$limit" \
  "$results/paydate-queries.tsv" "$ours;PYMTDATE=19723"
if [ "$python" = 1 ]; then
  step "pyodbc, $runs runs of every query on both drivers"
  run_client "the pyodbc client" "$results/py.tsv" /usr/bin/python3 "$here/pyodbc_client.py" --runs "$runs" --limit "$limit" "$queries" "$ours" "$theirs"
  # pyodbc's own cost per row: the rows of all_rows and order_by_all from our driver against
  # as many from a driver that only counts, runs alternating.
  step "pyodbc, $runs runs of all_rows and order_by_all on our driver and the trivial one"
  grep -E '^(all_rows|order_by_all)	' "$queries" | cut -f 1,2 >"$results/trivial-queries.tsv"
  run_client "the pyodbc client" "$results/py-trivial.tsv" /usr/bin/python3 "$here/pyodbc_client.py" --runs "$runs" \
    --limit "$limit" "$results/trivial-queries.tsv" "$ours" "$trivial"
fi

# Peak memory of the C client while our driver returns every split of a big company, once
# in file order and once sorted.
if [ "$big" -gt 0 ]; then
  bigcompany=$work/company-$big
  step "writing the company of $big splits for the peak-memory runs"
  "$build/corvant-mkcompany" synthetic "$bigcompany" --splits "$big" --seed 1 --force >&2
  : >"$results/big.tsv"
  grep -E '^(all_rows|order_by_all)	' "$queries" | while IFS= read -r line; do
    name=${line%%	*}
    printf '%s\n' "$line" >"$results/big-$name.tsv"
    step "$name over $big splits, with /usr/bin/time -v"
    status=0
    timeout "$timeout" /usr/bin/time -v -o "$results/big-$name.time" "$build/bench_queries_client" --memory --runs 1 \
      --warmup 0 --limit "$timeout" "$results/big-$name.tsv" "DRIVER=Corvant;DIR=$bigcompany;UID=MANAGER;PWD=" \
      >"$results/big-$name.out" 2>"$results/big-$name.err" || status=$?
    rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$results/big-$name.time" 2>/dev/null || true)
    IFS='	' read -r _ _ rows median _ _ state < <(grep -v '^#' "$results/big-$name.out") || true
    IFS='	' read -r _ _ anon file < <(grep '^#memory' "$results/big-$name.out") || true
    if [ "$status" -ne 0 ]; then state="stopped with status $status"; fi
    printf 'big_%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$name" "${rows:--}" "${median:--}" "${rss:-0}" "${anon:-0}" "${file:-0}" \
      "${state:-no output}" >>"$results/big.tsv"
  done
  [ "$keep" = 1 ] || rm -rf "$bigcompany"
fi

echo
/usr/bin/python3 "$here/report.py" "$results" "$splits" "$runs" | tee "$results/report.txt"
