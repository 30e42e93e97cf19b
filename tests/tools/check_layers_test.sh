#!/usr/bin/env bash
# tools/check-layers passes on this checkout and fails on a tree with an include pointing up.
set -euo pipefail
root="$1"
"$root/tools/check-layers" "$root"

tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/docs" "$tree/src/low" "$tree/src/high"
printf '1. `src/low/` — below\n2. `src/high/` — above\n' > "$tree/docs/architecture.md"
echo '#include "low/a.h"' > "$tree/src/high/b.h"
"$root/tools/check-layers" "$tree" >/dev/null
echo '#include "high/b.h"' > "$tree/src/low/a.cpp"
if "$root/tools/check-layers" "$tree"; then
  echo "an include pointing up was not reported" >&2
  exit 1
fi
echo "check-layers reports includes that point up"
