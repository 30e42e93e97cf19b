"""The driver's trace keeps the company's secrets: the trace file is created readable by its
owner only, and the DataBuffer trace of a record shows its stored passwords (the company
record's manager password, the password columns) as asterisks, never their enciphered text,
which the installation's key would decipher.

Usage: trace_pyodbc_test.py DRIVER_LIBRARY MKCOMPANY WORK_DIR
"""

import os
import shutil
import stat
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import odbc_env  # noqa: E402

pyodbc = odbc_env.import_pyodbc()

DRIVER, MKCOMPANY, WORK = sys.argv[1], sys.argv[2], sys.argv[3]
COMPANY = os.path.join(WORK, "company")
TRACE = os.path.join(WORK, "trace", "trace.log")
MANAGER_PASSWORD_AT = 397     # the company record's enciphered manager password
VENPAY_PASSWORD_AT = 12842    # COMPANY.VENPAY_PASSWORD


def setUpModule():
    config = odbc_env.fresh_work(WORK)
    os.makedirs(os.path.dirname(TRACE))
    with open(os.path.join(config, "qnwodbc.ini"), "w") as f:
        f.write(f"[Debug]\nOutputTo={TRACE}\nDataBuffer=Yes\n")
    odbc_env.make_company(MKCOMPANY, "demo", COMPANY, "--force")
    odbc_env.setup(os.path.join(WORK, "odbc"), DRIVER)


def tearDownModule():
    shutil.rmtree(WORK, ignore_errors=True)


def company_file():
    return next(os.path.join(COMPANY, n) for n in os.listdir(COMPANY) if n.upper() == "SETUP.DTA")


class Trace(unittest.TestCase):
    def test_data_buffer_trace_conceals_stored_passwords(self):
        cn = pyodbc.connect(odbc_env.driver_connection_string(DRIVER, DIR=COMPANY, UID="MANAGER"))
        # Enciphered passwords put in place after the logon, as another manager would set them.
        with open(company_file(), "r+b") as f:
            f.seek(MANAGER_PASSWORD_AT)
            f.write(b"MGRCIPHERTEXT42\0")
            f.seek(VENPAY_PASSWORD_AT)
            f.write(b"VENPAYCIPHER17\0")
        rows = cn.cursor().execute("SELECT * FROM COMPANY").fetchall()
        self.assertEqual(len(rows), 1)
        cn.close()
        with open(TRACE, "rb") as f:
            traced = f.read()
        self.assertIn(b"Harbour Lane Supplies Ltd", traced)  # the record was traced
        self.assertNotIn(b"MGRCIPHERTEXT", traced)
        self.assertNotIn(b"VENPAYCIPHER", traced)
        self.assertEqual(stat.S_IMODE(os.stat(TRACE).st_mode), 0o600)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
