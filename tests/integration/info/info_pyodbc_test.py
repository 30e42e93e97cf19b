"""pyodbc's view of the driver information and options: what it asks at connect (SQL
types 77, 10002, 111), autocommit off, getinfo answers and the statement options it sets.

Usage: info_pyodbc_test.py DRIVER_LIBRARY WORK_DIR FILE_REGISTRY_INC
"""

import os
import re
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import odbc_env  # noqa: E402

pyodbc = odbc_env.import_pyodbc()

COMPANY_RECORD = 13100


def write_company(path, registry_inc):
    """Every required file, empty but for a company record of the current version."""
    os.makedirs(path, exist_ok=True)
    with open(registry_inc) as f:
        for line in f:
            m = re.match(r'CORV_FILE\(\s*(\d+),\s*"([^"]*)"', line)
            if m and int(m.group(1)) <= 53 and int(m.group(1)) not in (31, 32) and m.group(2):
                open(os.path.join(path, m.group(2)), "wb").close()
    setup = bytearray(COMPANY_RECORD)
    setup[0:2] = bytes((0x11, 0x01))
    with open(os.path.join(path, "SETUP.DTA"), "wb") as f:
        f.write(setup)


def main():
    driver, work, registry = sys.argv[1], sys.argv[2], sys.argv[3]
    work = os.path.join(work, str(os.getpid()))
    shutil.rmtree(work, ignore_errors=True)
    write_company(os.path.join(work, "company"), registry)
    odbc_env.setup(os.path.join(work, "odbc"), driver,
                   {"PyInfo": {"DataPathname": os.path.join(work, "company")}})
    try:
        try:
            cn = pyodbc.connect("DSN=PyInfo;UID=manager;PWD=", autocommit=False, timeout=5)
        except pyodbc.Error as e:
            if e.args[0] == "IM001":
                print("connecting is not supported by this build: skipped")
                sys.exit(77)
            raise
        cn.setdecoding(pyodbc.SQL_CHAR, encoding="utf-8")
        assert cn.getinfo(pyodbc.SQL_DBMS_NAME) == "Dunmore"
        assert cn.getinfo(pyodbc.SQL_DRIVER_ODBC_VER) == "03.00"
        assert cn.getinfo(pyodbc.SQL_DATA_SOURCE_READ_ONLY) is True  # pyodbc reads "Y" as True
        assert cn.getinfo(pyodbc.SQL_IDENTIFIER_QUOTE_CHAR) == "'"
        assert cn.getinfo(pyodbc.SQL_MAX_TABLE_NAME_LEN) == 58
        cursor = cn.cursor()
        cursor.arraysize = 3  # a rowset of three: SQLSetStmtOption(SQL_ROWSET_SIZE) when fetching
        cursor.close()
        cn.close()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("information through pyodbc: ok")


if __name__ == "__main__":
    main()
