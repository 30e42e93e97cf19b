"""pyodbc connects through unixODBC: by DSN and without one, with the logon rules, the
version and file checks, and a password that contains DIR=.

Usage: connect_pyodbc_test.py DRIVER_LIBRARY WORK_DIR FILE_REGISTRY_INC
"""

import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import odbc_env  # noqa: E402

pyodbc = odbc_env.import_pyodbc()

KEY = "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F"
IV = "A0A1A2A3A4A5A6A7A8A9AAABACADAEAF"
COMPANY_RECORD = 13100
USER_RECORD = 3974


def stored(password):
    """The stored form of a password, made by the openssl command line."""
    if not password:
        return ""
    out = subprocess.run(["openssl", "enc", "-aes-256-cbc", "-K", KEY, "-iv", IV],
                         input=password.encode(), capture_output=True, check=True).stdout
    return out.hex().upper()


def required_files(registry_inc):
    """File names of ids 0-53 but ACCESS.DTA (31) and QUEUE.DTA (32)."""
    names = []
    with open(registry_inc) as f:
        for line in f:
            m = re.match(r'CORV_FILE\(\s*(\d+),\s*"([^"]*)"', line)
            if m and int(m.group(1)) <= 53 and int(m.group(1)) not in (31, 32) and m.group(2):
                names.append(m.group(2))
    return names


def write_company(path, names, version=(0x11, 0x01), manager="", access_switch=0, users=None, extra=0):
    os.makedirs(path, exist_ok=True)
    for name in names:
        open(os.path.join(path, name), "wb").close()
    setup = bytearray(COMPANY_RECORD)
    setup[0:2] = bytes(version)
    enc = stored(manager).encode()
    setup[397:397 + len(enc)] = enc
    setup[1056:1058] = access_switch.to_bytes(2, "little")
    with open(os.path.join(path, "SETUP.DTA"), "wb") as f:
        f.write(setup)
    if users is not None:
        data = bytearray()
        for name, password in users:
            record = bytearray(USER_RECORD)
            record[0:len(name)] = name.encode()
            record[57:57 + 624] = b"\xff" * 624
            enc = stored(password).encode()
            record[3829:3829 + len(enc)] = enc
            data += record
        with open(os.path.join(path, "ACCESS.DTA"), "wb") as f:
            f.write(data + b" " * extra)


def connect(connection_string):
    """None on success, else (state, message)."""
    try:
        pyodbc.connect(connection_string, autocommit=False, timeout=5).close()
        return None
    except pyodbc.Error as e:
        return e.args[0], e.args[1]


def expect_ok(connection_string):
    failure = connect(connection_string)
    assert failure is None, (connection_string, failure)


def expect_failure(connection_string, state, message):
    failure = connect(connection_string)
    assert failure is not None, "connected: " + connection_string
    assert failure[0] == state and message in failure[1], (connection_string, failure)


def main():
    driver, work, registry = sys.argv[1], sys.argv[2], sys.argv[3]
    work = os.path.join(work, str(os.getpid()))
    shutil.rmtree(work, ignore_errors=True)
    names = required_files(registry)
    companies = {
        "PyNamed": dict(manager="boss", access_switch=1, users=[("ALICE", "a1"), ("SAM", "one"), ("SAM", "two")]),
        "PySwitch0": dict(users=[("ALICE", "a1")]),
        "PyOld": dict(version=(0x11, 0x02)),
        "PyDirPwd": dict(manager="xDIR=/nowhere"),
        "PyBadUsers": dict(access_switch=1, users=[("ALICE", "")], extra=1),
    }
    for name, spec in companies.items():
        write_company(os.path.join(work, name), names, **spec)
    odbc_env.setup(os.path.join(work, "odbc"), driver,
                   {name: {"DataPathname": os.path.join(work, name)} for name in companies})
    with open(os.path.join(work, "odbc", "odbcinst.ini"), "a") as f:
        f.write(f"LogonCipherKey={KEY}\nLogonCipherIV={IV}\n")

    try:
        expect_ok("DSN=PyNamed;UID=manager;PWD=boss")
        expect_ok("dsn=PyNamed;uid=ALICE;pwd=a1")
        expect_ok("DSN=PyNamed;UID=sam;PWD=two")
        expect_ok("DSN=PySwitch0;UID=;PWD=")
        expect_failure("DSN=PyNamed;UID=manager;PWD=Boss", "28000", "User ID or Password invalid")
        expect_failure("DSN=PySwitch0;UID=alice;PWD=a1", "28000", "User ID or Password invalid")
        expect_failure("DSN=PyBadUsers;UID=alice;PWD=", "28000", "User ID or Password invalid")
        expect_ok("DSN=PyBadUsers;UID=manager;PWD=")
        expect_failure("DSN=PyOld;UID=manager", "08001", "Data files are wrong version")
        # DSN-less, the way pyodbc users write it.
        expect_ok(odbc_env.driver_connection_string(driver, DIR=os.path.join(work, "PyNamed"), UID="manager",
                                                    PWD="boss"))
        expect_failure(odbc_env.driver_connection_string(driver, DIR=os.path.join(work, "nowhere"), UID="manager"),
                       "08001", "Cannot find all files in data path")
        # A keyword inside a value is part of the value, braced or not.
        expect_ok("DSN=PyDirPwd;UID=manager;PWD=xDIR=/nowhere")
        expect_failure("DSN=PyDirPwd;UID=manager;PWD={x;DIR=/nowhere}", "28000", "User ID or Password invalid")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("connect through pyodbc: ok")


if __name__ == "__main__":
    main()
