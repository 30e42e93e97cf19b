#!/usr/bin/env bash
# Builds the file layer's Windows check with mingw and runs it under Wine.
#   run_check.sh <source dir> <work dir>     exit 77 (skip) when mingw or Wine is missing
set -euo pipefail
src=$1
work=$2
cxx=$(command -v i686-w64-mingw32-g++-posix || command -v i686-w64-mingw32-g++ || true)
if [ -z "$cxx" ] || ! command -v wine >/dev/null; then
  echo "mingw or wine missing: skipped"
  exit 77
fi
mkdir -p "$work"
"$cxx" -std=c++20 -O1 -Wall -Wextra -Wshadow -Werror -static -I"$src/src" \
  "$src/tests/unit/files/win32/file_layer_check.cpp" \
  "$src/src/files/data_file.cpp" "$src/src/files/memo_file.cpp" \
  "$src/src/platform/mapped_file.cpp" "$src/src/platform/mapped_file_win32.cpp" "$src/src/platform/file_lock_win32.cpp" \
  "$src/src/platform/message_pump_win32.cpp" -o "$work/file_layer_check.exe"
export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all
exec wine "$work/file_layer_check.exe"
