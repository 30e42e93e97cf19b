"""Executed SELECT statements as pyodbc, pandas and isql read them: the demo company's example
query, fetchone, fetchmany and fetchall, descriptions, dates, long texts, the stored password
that is never delivered, and a DataFrame.

Usage: retrieval_pyodbc_test.py DRIVER_LIBRARY MKCOMPANY FIXTURE_JSON WORK_DIR
"""

import datetime
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import odbc_env  # noqa: E402

pyodbc = odbc_env.import_pyodbc()

DRIVER, MKCOMPANY, FIXTURE_JSON, WORK = sys.argv[1:5]
DEMO = os.path.join(WORK, "demo")
FIXTURE = os.path.join(WORK, "fixture")
EXAMPLE = "SELECT ACCOUNT_REF, NAME, BALANCE FROM SALES_LEDGER WHERE BALANCE > 0 ORDER BY NAME"


def setUpModule():
    odbc_env.fresh_work(WORK)
    odbc_env.make_company(MKCOMPANY, "demo", DEMO, "--force")
    odbc_env.make_company(MKCOMPANY, "from-json", FIXTURE_JSON, FIXTURE, "--force")
    odbc_env.setup(os.path.join(WORK, "odbc"), DRIVER,
                   {"Demo": {"DataPathname": DEMO}, "Fixture": {"DataPathname": FIXTURE}})


def connect(dsn):
    return pyodbc.connect(f"DSN={dsn};UID=MANAGER;PWD=")


class Pyodbc(unittest.TestCase):
    def setUp(self):
        self.cn = connect("Fixture")
        self.cursor = self.cn.cursor()

    def tearDown(self):
        self.cn.close()

    def test_example_query_on_the_demo_company(self):
        with connect("Demo") as cn:
            rows = cn.cursor().execute(EXAMPLE).fetchall()
        self.assertGreater(len(rows), 0)
        names = [r.NAME for r in rows]
        self.assertEqual(names, sorted(names, key=str.lower))
        self.assertTrue(all(isinstance(r.BALANCE, float) and r.BALANCE > 0 for r in rows))

    def test_fetch_in_steps(self):
        self.cursor.execute("SELECT ACCOUNT_REF, CREDIT_LIMIT FROM SALES_LEDGER ORDER BY ACCOUNT_REF")
        self.assertEqual(self.cursor.rowcount, 5)
        self.assertEqual(tuple(self.cursor.fetchone()), ("A001", 1000.0))
        self.assertEqual([r.ACCOUNT_REF for r in self.cursor.fetchmany(3)], ["A002", "A003", "A004"])
        self.assertEqual([r.ACCOUNT_REF for r in self.cursor.fetchall()], ["A005"])
        self.assertIsNone(self.cursor.fetchone())

    def test_description_and_values(self):
        self.cursor.execute("SELECT ACCOUNT_REF, NAME, CREDIT_LIMIT, DATE_ACCOUNT_OPENED FROM SALES_LEDGER "
                            "WHERE ACCOUNT_REF = 'A001'")
        names = [d[0] for d in self.cursor.description]
        self.assertEqual(names, ["ACCOUNT_REF", "NAME", "CREDIT_LIMIT", "DATE_ACCOUNT_OPENED"])
        self.assertIs(self.cursor.description[0][1], str)
        self.assertIs(self.cursor.description[2][1], float)
        row = self.cursor.fetchone()
        self.assertEqual(row.NAME, "Alpha Stores")
        opened = row.DATE_ACCOUNT_OPENED
        self.assertEqual((opened.year, opened.month, opened.day), (2010, 1, 1))
        self.assertIsInstance(opened, (datetime.date, datetime.datetime))

    def test_long_name_arrives_whole(self):
        row = self.cursor.execute("SELECT NAME FROM SALES_LEDGER WHERE ACCOUNT_REF = 'A002'").fetchone()
        self.assertEqual(row.NAME, "Beta Builders of Great Length and Renown")

    def test_stored_password_is_empty(self):
        rows = self.cursor.execute("SELECT ACCOUNT_REF, REPORT_PASSWORD FROM SALES_LEDGER").fetchall()
        self.assertEqual({r.REPORT_PASSWORD for r in rows}, {""})

    def test_empty_result(self):
        self.assertEqual(self.cursor.execute("SELECT NAME FROM SALES_LEDGER WHERE ACCOUNT_REF = 'ZZZ'").fetchall(), [])


class Pandas(unittest.TestCase):
    def test_read_sql(self):
        try:
            import pandas
        except ImportError:
            self.skipTest("pandas is not installed")
        import warnings
        with connect("Fixture") as cn, warnings.catch_warnings():
            warnings.simplefilter("ignore")  # pandas prefers SQLAlchemy connections
            frame = pandas.read_sql("SELECT ACCOUNT_REF, NAME, CREDIT_LIMIT FROM SALES_LEDGER ORDER BY CREDIT_LIMIT DESC",
                                    cn)
        self.assertEqual(list(frame.columns), ["ACCOUNT_REF", "NAME", "CREDIT_LIMIT"])
        self.assertEqual(len(frame), 5)
        self.assertEqual(frame["ACCOUNT_REF"].tolist(), ["A005", "A004", "A003", "A002", "A001"])
        self.assertEqual(str(frame["CREDIT_LIMIT"].dtype), "float64")
        self.assertEqual(frame["CREDIT_LIMIT"].sum(), 15000.0)


class Isql(unittest.TestCase):
    def test_example_query(self):
        run = subprocess.run(["isql", "-b", "Demo", "MANAGER", ""], input=EXAMPLE + "\n", capture_output=True,
                             text=True, timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("ACCOUNT_REF", run.stdout)
        self.assertIn("rows fetched", run.stdout)
        self.assertNotIn("[ISQL]ERROR", run.stdout)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
