"""How unixODBC finds the driver without root, checked through pyodbc in child processes
(each with its own environment, since the Driver Manager reads it once):

- ODBCSYSINI=DIR: DIR/odbcinst.ini names the driver and DIR/odbc.ini holds system DSNs;
- ODBCINI=FILE: the user DSN file; HOME's .odbc.ini is not consulted then;
- a DSN whose Driver= is an absolute path needs no odbcinst.ini entry;
- pyodbc and iusql connect through SQLDriverConnect (their wide SQLDriverConnectW) only, as
  the driver's own trace shows.

Usage: dm_registration_test.py DRIVER_LIBRARY WORK_DIR
"""

import os
import shutil
import subprocess
import sys

CHILD = r"""
import sys, pyodbc
try:
    pyodbc.connect(sys.argv[1], autocommit=False, timeout=5)
    print("CONNECTED")
except pyodbc.Error as e:
    print(e.args[0], e.args[1])
"""


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def connect_in_child(env, connection_string):
    result = subprocess.run(["/usr/bin/python3", "-c", CHILD, connection_string], env=env,
                            capture_output=True, text=True, timeout=60)
    return result.stdout.strip() + result.stderr.strip()


def base_env(home):
    env = {k: v for k, v in os.environ.items() if not k.startswith("ODBC")}
    env["HOME"] = home
    return env


def reached_driver(answer):
    # The driver's answer; the Driver Manager's own ones are IM002 (no such DSN or driver),
    # IM003 (library not loaded) and the like, marked "[Driver Manager]".
    return "[Driver Manager]" not in answer and not answer.startswith(("IM002", "IM003"))


def main():
    driver, work = os.path.abspath(sys.argv[1]), sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    failures = []

    def check(name, ok, answer):
        print(("ok   " if ok else "FAIL ") + name + ": " + answer)
        if not ok:
            failures.append(name)

    # ODBCSYSINI alone: the driver from DIR/odbcinst.ini, the DSN from DIR/odbc.ini.
    sysdir = os.path.join(work, "sys")
    write(os.path.join(sysdir, "odbcinst.ini"), f"[Corvant]\nDriver={driver}\n")
    write(os.path.join(sysdir, "odbc.ini"), "[SysDsn]\nDriver=Corvant\n")
    write(os.path.join(work, "empty-user.ini"), "")
    env = base_env(os.path.join(work, "home-empty"))
    env.update(ODBCSYSINI=sysdir, ODBCINI=os.path.join(work, "empty-user.ini"))
    answer = connect_in_child(env, "DSN=SysDsn")
    check("ODBCSYSINI gives odbcinst.ini and the system odbc.ini", reached_driver(answer), answer)

    # ODBCINI names the user file; a DSN in HOME/.odbc.ini is then unknown.
    userdir = os.path.join(work, "user")
    write(os.path.join(userdir, "odbcinst.ini"), f"[Corvant]\nDriver={driver}\n")
    write(os.path.join(userdir, "user.ini"), "[UserDsn]\nDriver=Corvant\n")
    home = os.path.join(work, "home")
    write(os.path.join(home, ".odbc.ini"), "[HomeDsn]\nDriver=Corvant\n")
    env = base_env(home)
    env.update(ODBCSYSINI=userdir, ODBCINI=os.path.join(userdir, "user.ini"))
    answer = connect_in_child(env, "DSN=UserDsn")
    check("ODBCINI names the user DSN file", reached_driver(answer), answer)
    answer = connect_in_child(env, "DSN=HomeDsn")
    check("HOME is not consulted when ODBCINI is set", answer.startswith("IM002"), answer)

    # Driver= with an absolute path: no odbcinst.ini entry needed.
    absdir = os.path.join(work, "abs")
    write(os.path.join(absdir, "odbcinst.ini"), "")
    write(os.path.join(absdir, "odbc.ini"), f"[AbsDsn]\nDriver={driver}\n")
    env = base_env(os.path.join(work, "home-empty"))
    env.update(ODBCSYSINI=absdir, ODBCINI=os.path.join(absdir, "odbc.ini"))
    answer = connect_in_child(env, "DSN=AbsDsn")
    check("an absolute Driver= path needs no odbcinst.ini", reached_driver(answer), answer)

    # Which connect function pyodbc and iusql call: the driver's trace of its Connect category.
    config = os.path.join(work, "config")
    trace = os.path.join(work, "trace.txt")
    write(os.path.join(config, "qnwodbc.ini"), f"[Debug]\nOutputTo={trace}\nConnect=1\n")
    env["CORVANT_CONFIG_DIR"] = config
    connect_in_child(env, "DSN=AbsDsn")
    text = open(trace).read() if os.path.exists(trace) else ""
    check("pyodbc connects through SQLDriverConnect only",
          "{SQLDriverConnect" in text and "{SQLConnect" not in text, repr(text[:200]))
    if shutil.which("iusql"):
        os.remove(trace)
        subprocess.run(["iusql", "AbsDsn"], env=env, input="", capture_output=True, text=True, timeout=60)
        text = open(trace).read() if os.path.exists(trace) else ""
        check("iusql connects through SQLDriverConnect only",
              "{SQLDriverConnect" in text and "{SQLConnect" not in text, repr(text[:200]))
        os.remove(trace)
        subprocess.run(["isql", "AbsDsn"], env=env, input="", capture_output=True, text=True, timeout=60)
        text = open(trace).read() if os.path.exists(trace) else ""
        check("isql connects through SQLConnect", "{SQLConnect " in text, repr(text[:200]))

    if failures:
        sys.exit(1)


if __name__ == "__main__":
    main()
