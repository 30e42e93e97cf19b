#!/usr/bin/env bash
# Runs the compared statements on one company through the Linux driver and, under Wine,
# through corvodbc.dll, and compares the rows line by line. Exit 77 (skipped) when Wine cannot
# run the 32-bit program here.
#   run_sql_compare.sh LINUX_PROGRAM LIBRARY.so WIN32_PROGRAM.exe CORVODBC.dll CIPHER_SERVER.dll WORK WINEPREFIX
set -u
linux=$1 library=$2 program=$3 dll=$4 server=$5 work=$6 prefix=$7
# Windows sees the Linux root as drive Z:.
windows_path() { local p; p=$(realpath -m "$1"); printf 'Z:%s' "${p//\//\\}"; }

rm -rf "$work"
mkdir -p "$work"
"$linux" "$library" "$work/company" "$work/odbc" "$work/linux.txt" || { echo "the Linux run failed"; exit 1; }

if ! command -v wine >/dev/null 2>&1; then echo "wine is not installed: skipped"; exit 77; fi
for f in "$program" "$dll" "$server"; do
  [ -f "$f" ] || { echo "the Win32 build is missing ($f): skipped"; exit 77; }
done
mkdir -p "$prefix"
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
output=$(wine "$program" "$(windows_path "$dll")" "$(windows_path "$work/company")" "$(windows_path "$server")" \
  "$(windows_path "$work/wine.txt")" 2>&1)
rc=$?
printf '%s\n' "$output"
if ! grep -q "corvodbc harness started" <<<"$output"; then
  echo "Wine could not run the 32-bit program here: skipped"
  exit 77
fi
[ $rc -eq 0 ] || exit $rc
if ! diff -u "$work/linux.txt" "$work/wine.txt"; then
  echo "FAIL the rows under Wine differ from the Linux driver's"
  exit 1
fi
echo "ok   $(grep -c '^## ' "$work/linux.txt") statements give the same rows on Linux and under Wine"
