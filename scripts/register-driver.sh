#!/usr/bin/env bash
# Registers the driver and one data source in project-local ini files, without root:
#   scripts/register-driver.sh DIR DRIVER_LIBRARY DSN [KEY=VALUE ...]
# writes DIR/odbcinst.ini and DIR/odbc.ini with odbcinst and prints the environment that
# points unixODBC at them. Source the printed lines (or eval them) before using the DSN.
set -euo pipefail
dir=$(mkdir -p "$1" && cd "$1" && pwd) driver=$(readlink -f "$2") dsn=$3
shift 3

export ODBCSYSINI=$dir ODBCINSTINI=odbcinst.ini ODBCINI=$dir/odbc.ini
: >"$dir/odbcinst.ini"
: >"$dir/odbc.ini"

template=$(mktemp)
trap 'rm -f "$template"' EXIT
printf '[Corvant]\nDescription=Corvant ODBC driver\nDriver=%s\n' "$driver" >"$template"
odbcinst -i -d -f "$template" >/dev/null
{
  printf '[%s]\nDriver=Corvant\n' "$dsn"
  for kv in "$@"; do printf '%s\n' "$kv"; done
} >"$template"
odbcinst -i -s -l -f "$template" >/dev/null

echo "export ODBCSYSINI='$dir' ODBCINSTINI=odbcinst.ini ODBCINI='$dir/odbc.ini'"
