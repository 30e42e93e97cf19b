#!/usr/bin/env bash
# Runs a client test script with its interpreter, or reports the test as skipped (77) where the
# interpreter is not installed: on a machine set up other than by `scripts/install-deps.sh test`,
# which installs php, perl and (Debian's nodejs where the machine has no Node.js) node, with
# node-odbc for it.
#   run_client.sh INTERPRETER SCRIPT ARGS...
interpreter=$1
shift
if ! command -v "$interpreter" >/dev/null 2>&1; then
  echo "$interpreter is not installed: skipped"
  exit 77
fi
exec "$interpreter" "$@"
