#!/usr/bin/env bash
# Times a synthetic company of N splits against dd writing the same number of bytes to the
# same file system, both with and without waiting for the data to reach the disk.
#   bench/writer/run.sh [BUILD_DIR] [SPLITS] [SCRATCH_DIR]
set -euo pipefail
build=${1:-build}
splits=${2:-10000000}
scratch=${3:-${TMPDIR:-/tmp}}
tool="$build/corvant-mkcompany"
target="$scratch/corv-bench-company"
ddfile="$scratch/corv-bench-dd"
[ -x "$tool" ] || { echo "no $tool: build the corvant-mkcompany target first" >&2; exit 1; }
rm -rf "$target" "$ddfile"
sync

seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null; end=$(date +%s.%N); awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }'; }

echo "writer, page cache:  $(seconds "$tool" synthetic "$target" --splits "$splits") s"
bytes=$(du -sb "$target" | cut -f1)
rm -rf "$target"; sync
echo "writer, with sync:   $(seconds sh -c "'$tool' synthetic '$target' --splits $splits && sync") s"
rm -rf "$target"; sync
count=$(( (bytes + 16777215) / 16777216 ))
echo "dd $bytes bytes, page cache: $(seconds dd if=/dev/zero of="$ddfile" bs=16M count=$count status=none) s"
rm -f "$ddfile"; sync
echo "dd $bytes bytes, with sync:  $(seconds sh -c "dd if=/dev/zero of='$ddfile' bs=16M count=$count status=none && sync") s"
rm -f "$ddfile"; sync
