#!/usr/bin/env bash
# docs/tables is what corvant-catalog --markdown writes from the catalog compiled into the
# driver, and joins.svg shows every table of joins.dot; `make tables` brings both up to date.
#   tables_current_test.sh CORVANT_CATALOG SOURCE_DIR WORK_DIR
set -euo pipefail
catalog=$1 source=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
"$catalog" --markdown "$work/tables"
if ! diff -r -q -x joins.svg "$work/tables" "$source/docs/tables"; then
  diff -r -u -x joins.svg "$source/docs/tables" "$work/tables" | head -40
  echo "docs/tables is out of date with the catalog: run make tables and commit docs/tables"
  exit 1
fi
for table in $(grep -o '^    [A-Z_]* \[URL' "$work/tables/joins.dot" | awk '{print $1}'); do
  if ! grep -q "<title>$table</title>" "$source/docs/tables/joins.svg"; then
    echo "docs/tables/joins.svg lacks $table of joins.dot: run make tables and commit docs/tables"
    exit 1
  fi
done
echo "docs/tables is up to date"
