"""What unixODBC, pyodbc, isql and iusql send to an ODBC 2 driver, seen through the probe
driver's call log:

- pyodbc and iusql connect through SQLDriverConnect, passing the string unchanged (DRIVER={...}
  kept, length SQL_NTS); isql uses SQLConnect;
- pyodbc turns autocommit off at connect and commits and rolls back with SQLTransact;
- every fetch reaches SQLExtendedFetch, never SQLFetch, since the driver exports it;
- SQLDisconnect with a statement still allocated reaches the driver without any SQLFreeStmt
  (so the driver must drop its statements itself).

Usage: dm_probe_test.py PROBE_LIBRARY DISCONNECT_PROGRAM WORK_DIR
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import odbc_env  # noqa: E402

failures = []


def check(name, ok, detail):
    print(("ok   " if ok else "FAIL ") + name + ("" if ok else ": " + detail))
    if not ok:
        failures.append(name)


def run_logged(log, args, **kw):
    if os.path.exists(log):
        os.remove(log)
    subprocess.run(args, capture_output=True, text=True, timeout=60, **kw)
    return open(log).read().splitlines() if os.path.exists(log) else []


def main():
    probe, disconnect_program, work = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    shutil.rmtree(work, ignore_errors=True)
    odbc_env.setup(work, probe, {"Probe": {"DIR": "/nowhere"}})
    log = os.path.join(work, "calls.txt")
    os.environ["CORVANT_PROBE_LOG"] = log

    connection_string = odbc_env.driver_connection_string(probe, DIR="/x")
    script = ("import pyodbc, sys\n"
              "c = pyodbc.connect(sys.argv[1])\n"
              "rows = c.cursor().execute('select 1').fetchall()\n"
              "assert len(rows) == 2, rows\n"
              "c.commit(); c.rollback(); c.close()\n")
    calls = run_logged(log, ["/usr/bin/python3", "-c", script, connection_string])
    text = "\n".join(calls)
    check("pyodbc passes the connection string unchanged through SQLDriverConnect",
          f"SQLDriverConnect {connection_string} (SQL_NTS)" in calls and not any(c.startswith("SQLConnect") for c in calls), text)
    check("pyodbc turns autocommit off at connect", "SQLSetConnectOption 102 0" in calls, text)
    check("pyodbc commits and rolls back with SQLTransact", "SQLTransact 0" in calls and "SQLTransact 1" in calls, text)
    check("pyodbc's fetches reach SQLExtendedFetch only",
          "SQLExtendedFetch" in calls and "SQLFetch" not in calls, text)

    for tool, connect in (("iusql", "SQLDriverConnect DSN=Probe"), ("isql", "SQLConnect Probe")):
        if not shutil.which(tool):
            continue
        calls = run_logged(log, [tool, "Probe"], input="select 1\n")
        text = "\n".join(calls)
        check(f"{tool} connects with {connect.split()[0]}", any(c.startswith(connect) for c in calls), text)
        check(f"{tool}'s fetches reach SQLExtendedFetch only", "SQLExtendedFetch" in calls and "SQLFetch" not in calls, text)

    calls = run_logged(log, [disconnect_program])
    text = "\n".join(calls)
    after_alloc = calls[calls.index("SQLAllocStmt") + 1:] if "SQLAllocStmt" in calls else []
    check("SQLDisconnect with a live statement never drops it in the driver",
          "SQLDisconnect" in after_alloc and not any(c.startswith("SQLFreeStmt") for c in after_alloc), text)

    if failures:
        sys.exit(1)


if __name__ == "__main__":
    main()
