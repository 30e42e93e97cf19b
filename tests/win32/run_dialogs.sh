#!/usr/bin/env bash
# Runs the dialog harness under Wine on a virtual X server (Xvfb): the dialogs with the
# stand-in installer, then the boxes for an installer without a function and for none at all.
# Screenshots go to ARTIFACTS. Exit 77 (skipped) when Wine or Xvfb is missing.
#   run_dialogs.sh HARNESS.exe CORVODBC.dll INSTALLER_DIR PARTIAL_INSTALLER_DIR ARTIFACTS WINEPREFIX
set -u
harness=$1 dll=$2 installer=$3 partial=$4 artifacts=$5 prefix=$6
windows_path() { local p; p=$(realpath -m "$1"); printf 'Z:%s' "${p//\//\\}"; }
for tool in wine xvfb-run; do
  command -v $tool >/dev/null 2>&1 || { echo "$tool is not installed: skipped"; exit 77; }
done
for f in "$harness" "$dll" "$installer/odbccp32.dll" "$partial/odbccp32.dll"; do
  [ -f "$f" ] || { echo "the Win32 build is missing ($f): skipped"; exit 77; }
done
rm -rf "$artifacts"
mkdir -p "$prefix" "$artifacts"
export WINEPREFIX=$prefix WINEDEBUG=-all HARNESS=$harness
export DLL_W=$(windows_path "$dll") FULL_W=$(windows_path "$installer") PARTIAL_W=$(windows_path "$partial") \
       ARTIFACTS_W=$(windows_path "$artifacts")
# A wine server started without a display would keep its desktop on none: start afresh on
# the virtual one, and leave none behind for the tests without a display.
wineserver -k 2>/dev/null
# Windows unmanaged by a window manager (there is none): Wine then neither waits for one when
# a window closes nor leaves the frame to it.
output=$(xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  rc=0
  wine reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /d N /f >/dev/null 2>&1
  WINEDLLOVERRIDES="mscoree,mshtml=;odbccp32=n,b" wine "$HARNESS" dialogs "$DLL_W" "$FULL_W" "$ARTIFACTS_W" || rc=1
  WINEDLLOVERRIDES="mscoree,mshtml=;odbccp32=n,b" wine "$HARNESS" partial "$DLL_W" "$PARTIAL_W" "$ARTIFACTS_W\\partial" || rc=1
  WINEDLLOVERRIDES="mscoree,mshtml=;odbccp32=d" wine "$HARNESS" none "$DLL_W" - "$ARTIFACTS_W\\none" || rc=1
  wineserver -k 2>/dev/null
  exit $rc' 2>&1)
rc=$?
printf '%s\n' "$output"
if ! grep -q "corvodbc harness started" <<<"$output"; then
  echo "Wine could not run the 32-bit harness on the virtual display here: skipped"
  exit 77
fi
echo "screenshots: $(cd "$artifacts" && find . -name '*.png' | sort | tr '\n' ' ')"
exit $rc
