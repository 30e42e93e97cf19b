#!/usr/bin/env bash
# Runs the Win32 harness under Wine. Exit 77 (reported as skipped) when Wine is missing or
# cannot start a 32-bit program here; otherwise the harness's own result.
#   run_under_wine.sh HARNESS.exe CORVODBC.dll WINEPREFIX
set -u
harness=$1 dll=$2 prefix=$3
if ! command -v wine >/dev/null 2>&1; then
  echo "wine is not installed: skipped"
  exit 77
fi
if [ ! -f "$harness" ] || [ ! -f "$dll" ]; then
  echo "the Win32 build is missing ($harness, $dll): skipped"
  exit 77
fi
mkdir -p "$prefix"
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The first run creates the prefix (about ten seconds).
output=$(wine "$harness" "$(winepath -w "$dll" 2>/dev/null || echo "$dll")" 2>&1)
rc=$?
printf '%s\n' "$output"
if ! grep -q "corvodbc harness started" <<<"$output"; then
  echo "Wine could not run the 32-bit harness here: skipped"
  exit 77
fi
exit $rc
