"""pyodbc (Debian's python3) reaches the driver through unixODBC: a connect that cannot
succeed raises the driver's own diagnostic, by DSN and without one.

Usage: dm_pyodbc_test.py DRIVER_LIBRARY WORK_DIR
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import odbc_env  # noqa: E402

pyodbc = odbc_env.import_pyodbc()


def expect_driver_error(connection_string):
    try:
        pyodbc.connect(connection_string, autocommit=False, timeout=5)
    except pyodbc.Error as e:
        state, message = e.args[0], e.args[1]
        assert len(state) == 5, e.args
        assert "[Driver Manager]" not in message, e.args
        assert state not in ("IM002", "IM003"), e.args
        assert not state.startswith("S1"), e.args  # pyodbc is an ODBC 3 application
        return state, message
    raise AssertionError("connect succeeded without a company: " + connection_string)


def main():
    driver, work = sys.argv[1], sys.argv[2]
    odbc_env.setup(work, driver, {"CorvantTest": {"DIR": work + "/no-company"}})
    by_dsn = expect_driver_error("DSN=CorvantTest")
    dsn_less = expect_driver_error(odbc_env.driver_connection_string(driver, DIR=work + "/no-company"))
    print("by DSN:", by_dsn)
    print("without DSN:", dsn_less)


if __name__ == "__main__":
    main()
