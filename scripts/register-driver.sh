#!/usr/bin/env bash
# Registers the driver and one data source in ini files of your own, without root:
#   scripts/register-driver.sh DIR DRIVER_LIBRARY DSN [KEY=VALUE ...]
# adds the driver "Corvant" to DIR/odbcinst.ini and the data source DSN to DIR/odbc.ini with
# odbcinst, and prints the environment that points unixODBC at them. Source the printed
# lines (or eval them) before using the DSN.
#
# Files that exist already are added to: their other drivers and data sources stay. A
# "Corvant" entry keeps its other keys (the cipher key, say) and is pointed at
# DRIVER_LIBRARY; a data source of the same name is replaced by the one given.
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: $0 DIR DRIVER_LIBRARY DSN [KEY=VALUE ...]" >&2; exit 2; }
dir=$(mkdir -p "$1" && cd "$1" && pwd) driver=$(realpath -s "$2") dsn=$3
shift 3

export ODBCSYSINI=$dir ODBCINSTINI=odbcinst.ini ODBCINI=$dir/odbc.ini
touch "$dir/odbcinst.ini" "$dir/odbc.ini"

template=$(mktemp)
trap 'rm -f "$template"' EXIT
# odbcinst -q prints its complaint about a missing entry on standard output.
entry=$(odbcinst -q -d -n Corvant 2>/dev/null) || entry=
if ! printf '%s\n' "$entry" | grep -qxF "Driver=$driver"; then
  {
    echo '[Corvant]'
    echo "Driver=$driver"
    if [ -n "$entry" ]; then
      printf '%s\n' "$entry" | grep -v -e '^\[' -e '^Driver=' -e '^UsageCount=' -e '^$' || true
    else
      echo 'Description=Corvant ODBC driver'
    fi
  } >"$template"
  odbcinst -i -d -f "$template" >/dev/null
fi
{
  printf '[%s]\nDriver=Corvant\n' "$dsn"
  for kv in "$@"; do printf '%s\n' "$kv"; done
} >"$template"
odbcinst -i -s -l -f "$template" >/dev/null

echo "export ODBCSYSINI='$dir' ODBCINSTINI=odbcinst.ini ODBCINI='$dir/odbc.ini'"
