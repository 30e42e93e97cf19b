#!/usr/bin/env bash
# `make demo`: registers the freshly built driver and a data source in project-local ini
# files under BUILD/demo and shows the unixODBC Driver Manager loading the driver.
#   scripts/demo.sh BUILD
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
driver=$build/libcorvantodbc.so
demo=$build/demo
[ -f "$driver" ] || { echo "no $driver: run make build first" >&2; exit 1; }

company=$demo/company
mkdir -p "$company"
eval "$(scripts/register-driver.sh "$demo" "$driver" CorvantDemo "DIR=$(readlink -f "$company")")"

echo "== Drivers registered in $ODBCSYSINI/odbcinst.ini"
odbcinst -q -d
echo "== Data sources in $ODBCINI"
odbcinst -q -s
echo "== The Driver Manager loads the driver (isql -v CorvantDemo)"
# The answer comes from the driver itself: until a company is connected it reports why.
isql -v CorvantDemo </dev/null || true
echo "== The same through pyodbc"
/usr/bin/python3 - <<'PY' || true
import pyodbc
try:
    pyodbc.connect("DSN=CorvantDemo", autocommit=False)
    print("connected")
except pyodbc.Error as e:
    print("driver says:", e.args)
PY
echo
echo "To use the data source yourself:"
echo "  export ODBCSYSINI=$ODBCSYSINI ODBCINSTINI=odbcinst.ini ODBCINI=$ODBCINI"
