#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, once.
# Run as root it installs what is missing; otherwise it prints the command to run.
set -euo pipefail

packages=(cmake g++ make libgtest-dev unixodbc unixodbc-dev odbcinst python3 python3-pyodbc python3-pandas
          libssl-dev g++-mingw-w64-i686 clang libclang-rt-14-dev sqlite3 libsqlite3-dev libsqliteodbc)
win_packages=(wine wine32:i386 xvfb xauth)

missing=()
for p in "${packages[@]}" "${win_packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
i386_needed=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  i386_needed=1
fi
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with:" >&2
  [ $i386_needed -eq 1 ] && echo "  sudo dpkg --add-architecture i386" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
[ $i386_needed -eq 1 ] && dpkg --add-architecture i386
export DEBIAN_FRONTEND=noninteractive
apt-get -o DPkg::Lock::Timeout=900 update -qq
apt-get -o DPkg::Lock::Timeout=900 install -y -qq "${missing[@]}" >/dev/null
