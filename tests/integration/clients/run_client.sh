#!/usr/bin/env bash
# Runs a client test script with its interpreter, or reports the test as skipped (77) where the
# interpreter is not installed (scripts/install-deps.sh installs every one of them).
#   run_client.sh INTERPRETER SCRIPT ARGS...
interpreter=$1
shift
if ! command -v "$interpreter" >/dev/null 2>&1; then
  echo "$interpreter is not installed: skipped"
  exit 77
fi
exec "$interpreter" "$@"
