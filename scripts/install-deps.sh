#!/usr/bin/env bash
# Installs the Debian packages a task needs, once:
#   scripts/install-deps.sh [GROUP...]      (no group: test)
# Run as root it installs what is missing; otherwise it prints the command to run.
#
#   build    the driver and the tools: compiler, CMake, unixODBC, OpenSSL
#   demo     build, plus isql, odbcinst, python3 with pyodbc and pandas (make demo)
#   test     demo, plus GoogleTest, nlohmann-json, dpkg-dev, mingw-w64, clang's libFuzzer, Wine, Xvfb,
#            and the ODBC clients the driver is tested with: PHP (odbc, PDO), Perl DBD::ODBC (make test)
#   win32    the Windows DLL alone: CMake and mingw-w64 (make win32)
#   package  build, plus nlohmann-json (from-json) and dpkg-dev (make package)
#   bench    demo, plus SQLite and its ODBC driver (the benchmarks under bench/)
set -euo pipefail

group_packages() {
  case $1 in
    build)   echo cmake g++ make unixodbc-dev libssl-dev ;;
    demo)    group_packages build; echo unixodbc odbcinst python3 python3-pyodbc python3-pandas ;;
    test)    group_packages demo; echo libgtest-dev nlohmann-json3-dev dpkg-dev g++-mingw-w64-i686 clang libclang-rt-14-dev wine wine32:i386 xvfb xauth
             echo php-cli php-odbc libdbd-odbc-perl ;;
    win32)   echo cmake make g++-mingw-w64-i686 ;;
    package) group_packages build; echo nlohmann-json3-dev dpkg-dev ;;
    bench)   group_packages demo; echo sqlite3 libsqlite3-dev libsqliteodbc ;;
    *)       echo "install-deps.sh: unknown group '$1' (build, demo, test, win32, package, bench)" >&2; return 1 ;;
  esac
}

[ $# -eq 0 ] && set -- test
packages=()
for group in "$@"; do
  list=$(group_packages "$group") || exit 2
  read -r -a more <<<"$(tr '\n' ' ' <<<"$list")"
  packages+=("${more[@]}")
done

missing=()
i386_needed=0
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
    if [[ $p == *:i386 ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
      i386_needed=1
    fi
  fi
done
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
