"""pyodbc and pandas with their default settings (no setdecoding anywhere): texts with "£",
"é" and "€", a date, an amount and a NULL; a text and a number parameter; errors in ODBC 3
states; and cnxn.timeout ending a long query with HYT00. pyodbc and isql read texts whose
UTF-8 is longer than their column's width whole.

Usage: clients_pyodbc_test.py DRIVER_LIBRARY WORK_DIR
"""

import datetime
import os
import subprocess
import sys
import unittest
import warnings

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import odbc_env  # noqa: E402

pyodbc = odbc_env.import_pyodbc()
DRIVER, WORK = sys.argv[1], sys.argv[2]


def connect(company="company"):
    return pyodbc.connect(odbc_env.driver_connection_string(DRIVER, DIR=os.path.join(WORK, company), UID="MANAGER"))


class DefaultSettings(unittest.TestCase):
    def test_texts_dates_amounts_and_nulls(self):
        rows = connect().cursor().execute(
            "SELECT ACCOUNT_REF, NAME, CREDIT_LIMIT, DATE_ACCOUNT_OPENED FROM SALES_LEDGER ORDER BY ACCOUNT_REF").fetchall()
        self.assertEqual([tuple(r) for r in rows], [
            ("CAF001", "Café Crème £5 Ltd", 1500.5, datetime.date(2021, 3, 4)),
            ("MUL002", "Müller & Söhne €", 250.25, None),
            ("PLA003", "Plain Ltd", 10.0, datetime.date(2019, 12, 31)),
        ])

    def test_text_and_number_parameters(self):
        cursor = connect().cursor()
        cursor.execute("SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE NAME = ? AND CREDIT_LIMIT > ?", "Müller & Söhne €", 100)
        self.assertEqual([r[0] for r in cursor.fetchall()], ["MUL002"])
        cursor.execute("SELECT NAME FROM SALES_LEDGER WHERE DATE_ACCOUNT_OPENED < ?", datetime.date(2020, 1, 1))
        self.assertEqual([r[0] for r in cursor.fetchall()], ["Plain Ltd"])
        # The statement text arrives whole: an emoji is a character no stored text holds.
        cursor.execute("SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE NAME <> '\U0001F600' AND ACCOUNT_REF = 'PLA003'")
        self.assertEqual([r[0] for r in cursor.fetchall()], ["PLA003"])

    def test_pandas_read_sql(self):
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")  # pandas would rather have SQLAlchemy
            import pandas
            frame = pandas.read_sql("SELECT NAME, CREDIT_LIMIT FROM SALES_LEDGER ORDER BY ACCOUNT_REF", connect())
        self.assertEqual(list(frame["NAME"]), ["Café Crème £5 Ltd", "Müller & Söhne €", "Plain Ltd"])
        self.assertEqual(list(frame["CREDIT_LIMIT"]), [1500.5, 250.25, 10.0])

    def test_errors_carry_odbc3_states(self):
        with self.assertRaises(pyodbc.ProgrammingError) as caught:
            connect().cursor().execute("SELECT NOPE FROM SALES_LEDGER")
        self.assertEqual(caught.exception.args[0], "42S22")

    def test_timeout_ends_a_long_query(self):
        cn = connect("synthetic")
        cn.timeout = 1
        cursor = cn.cursor()
        with self.assertRaises(pyodbc.OperationalError) as caught:
            cursor.execute("SELECT COUNT(*) FROM AUDIT_SPLIT A, AUDIT_SPLIT B, AUDIT_SPLIT C")
        self.assertEqual(caught.exception.args[0], "HYT00")
        self.assertIn("Timeout expired", caught.exception.args[1])
        # The statement stays usable, and 0 means no limit.
        cn.timeout = 0
        self.assertEqual(cursor.execute("SELECT COUNT(*) FROM SALES_LEDGER").fetchone()[0] > 0, True)


# The widths company: NAME is a VARCHAR(60) filled with characters of two and three bytes.
WIDE_NAMES = [("WID001", "é" * 60), ("WID002", "€" * 60)]
WIDE_SELECT = "SELECT ACCOUNT_REF, NAME FROM SALES_LEDGER ORDER BY ACCOUNT_REF"


class TextsLongerInUtf8ThanTheirColumn(unittest.TestCase):
    def test_pyodbc_reads_and_binds_them_whole(self):
        cursor = connect("widths").cursor()
        self.assertEqual([tuple(r) for r in cursor.execute(WIDE_SELECT).fetchall()], WIDE_NAMES)
        cursor.execute("SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE NAME = ?", "€" * 60)
        self.assertEqual([r[0] for r in cursor.fetchall()], ["WID002"])

    def test_isql_shows_them_whole(self):
        # isql sizes each column from its display size, in bytes.
        connection = odbc_env.driver_connection_string(DRIVER, DIR=os.path.join(WORK, "widths"), UID="MANAGER")
        run = subprocess.run(["isql", "-b", "-k", connection], input=WIDE_SELECT + "\n", capture_output=True,
                             text=True, timeout=60)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        cells = [[cell.strip() for cell in line.strip("|").split("|")]
                 for line in run.stdout.splitlines() if line.startswith("| WID")]
        self.assertEqual([tuple(c) for c in cells], WIDE_NAMES)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)
