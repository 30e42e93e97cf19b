#!/usr/bin/env bash
# Installs the Debian packages a task needs, once:
#   scripts/install-deps.sh [GROUP...]      (no group: test)
# Run as root it installs what is missing; otherwise it prints the command to run.
#
#   build    the driver and the tools: compiler, CMake, unixODBC, OpenSSL
#   demo     build, plus isql, odbcinst, python3 with pyodbc and pandas (make demo)
#   test     demo, plus GoogleTest, nlohmann-json, dpkg-dev, mingw-w64, clang's libFuzzer, Wine, Xvfb,
#            and the ODBC clients the driver is tested with: PHP (odbc, PDO), Perl DBD::ODBC and
#            node-odbc from the npm registry, built with the machine's Node.js, or with Debian's
#            nodejs and npm where it has none (make test)
#   win32    the Windows DLL alone: CMake and mingw-w64 (make win32)
#   package  build, plus nlohmann-json (from-json) and dpkg-dev (make package)
#   bench    demo, plus SQLite and its ODBC driver (the benchmarks under bench/)
#   tables   build, plus Graphviz for the join diagram (make tables)
set -euo pipefail

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

# What node-odbc needs besides a compiler: Node.js, npm and Node's headers (it is built from
# source against them). Without a Node.js on the machine, Debian's; a Node.js that is there is
# kept, and only Debian's own nodejs package gets the npm and headers Debian keeps apart.
node_packages() {
  if ! command -v node >/dev/null 2>&1; then
    echo nodejs libnode-dev
    command -v npm >/dev/null 2>&1 || echo npm
  elif installed nodejs; then
    command -v npm >/dev/null 2>&1 || echo npm
    [ -f /usr/include/node/node_api.h ] || echo libnode-dev
  fi
}

group_packages() {
  case $1 in
    build)   echo cmake g++ make unixodbc-dev libssl-dev ;;
    demo)    group_packages build; echo unixodbc odbcinst python3 python3-pyodbc python3-pandas ;;
    test)    group_packages demo; echo libgtest-dev nlohmann-json3-dev dpkg-dev g++-mingw-w64-i686 clang libclang-rt-14-dev wine wine32:i386 xvfb xauth
             echo php-cli php-odbc libdbd-odbc-perl; node_packages ;;
    win32)   echo cmake make g++-mingw-w64-i686 ;;
    package) group_packages build; echo nlohmann-json3-dev dpkg-dev ;;
    bench)   group_packages demo; echo sqlite3 libsqlite3-dev libsqliteodbc ;;
    tables)  group_packages build; echo graphviz ;;
    *)       echo "install-deps.sh: unknown group '$1' (build, demo, test, win32, package, bench, tables)" >&2; return 1 ;;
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
  if ! installed "$p"; then
    missing+=("$p")
    if [[ $p == *:i386 ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
      i386_needed=1
    fi
  fi
done

# The test group also has node-odbc, from the npm registry with the machine's Node.js (or
# Debian's, when it comes with the packages), built from source against its headers into a
# directory of its own (the client tests' NODE_PATH).
node_odbc_dir=/usr/local/lib/corvant-odbc/node
node_odbc_version=2.4.9
node_odbc_needed=0
if [[ " $* " == *" test "* ]] &&
   [ -z "$(find "$node_odbc_dir/node_modules/odbc/lib/bindings" -name odbc.node 2>/dev/null)" ]; then
  if command -v npm >/dev/null 2>&1 || [[ " ${missing[*]} " == *" npm "* ]]; then
    node_odbc_needed=1
  else
    echo "install-deps.sh: this machine's Node.js has no npm, so node-odbc is not installed (its test is skipped)" >&2
  fi
fi
[ ${#missing[@]} -eq 0 ] && [ $node_odbc_needed -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them with:" >&2
    [ $i386_needed -eq 1 ] && echo "  sudo dpkg --add-architecture i386" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  fi
  [ $node_odbc_needed -eq 1 ] && echo "Missing node-odbc: run this script as root to install it into $node_odbc_dir" >&2
  exit 1
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  [ $i386_needed -eq 1 ] && dpkg --add-architecture i386
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=900 update -qq
  apt-get -o DPkg::Lock::Timeout=900 install -y -qq "${missing[@]}" >/dev/null
fi

if [ $node_odbc_needed -eq 1 ]; then
  echo "Installing: node-odbc $node_odbc_version into $node_odbc_dir"
  mkdir -p "$node_odbc_dir"
  nodedir=()
  [ -f /usr/include/node/node_api.h ] && nodedir=(--nodedir=/usr)
  # Built from source: its install script would otherwise look for a prebuilt binary elsewhere.
  npm install --prefix "$node_odbc_dir" --no-audit --no-fund --no-save --ignore-scripts "odbc@$node_odbc_version" >/dev/null
  npm rebuild --prefix "$node_odbc_dir" odbc --build-from-source "${nodedir[@]}" >/dev/null 2>&1
  if [ -z "$(find "$node_odbc_dir/node_modules/odbc/lib/bindings" -name odbc.node 2>/dev/null)" ]; then
    echo "install-deps.sh: node-odbc did not build" >&2
    exit 1
  fi
fi
