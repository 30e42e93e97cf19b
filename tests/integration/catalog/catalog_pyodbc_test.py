"""The catalog functions as pyodbc and isql use them, over the demo company: cursor.tables(),
cursor.columns(), cursor.getTypeInfo(), and isql's help and help TABLE.

Usage: catalog_pyodbc_test.py DRIVER_LIBRARY MKCOMPANY WORK_DIR
"""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import odbc_env  # noqa: E402

pyodbc = odbc_env.import_pyodbc()

DRIVER, MKCOMPANY, WORK = sys.argv[1], sys.argv[2], sys.argv[3]
COMPANY = os.path.join(WORK, "demo")
CONNECT = "DSN=Demo;UID=MANAGER;PWD="


def setUpModule():
    odbc_env.fresh_work(WORK)
    odbc_env.make_company(MKCOMPANY, "demo", COMPANY, "--force")
    odbc_env.setup(os.path.join(WORK, "odbc"), DRIVER, {"Demo": {"DataPathname": COMPANY}})


class Catalog(unittest.TestCase):
    def setUp(self):
        self.cn = pyodbc.connect(CONNECT)
        self.cursor = self.cn.cursor()

    def tearDown(self):
        self.cn.close()

    def test_tables(self):
        rows = self.cursor.tables().fetchall()
        names = [r.table_name for r in rows]
        self.assertEqual(len(names), 101)
        self.assertEqual(names[0], "COMPANY")
        self.assertEqual(names[-1], "REMITTANCE")
        self.assertTrue(all(r.table_type == "TABLE" and r.remarks is None for r in rows))
        self.assertEqual([d[0] for d in self.cursor.description][:3],
                         ["table_qualifier", "table_owner", "table_name"])
        sales = [r.table_name for r in self.cursor.tables(table="SALES%")]
        self.assertEqual(sales, ["SALES_LEDGER", "SALES_ORDER", "SALES_DEL_ADDR"])

    def test_columns(self):
        rows = self.cursor.columns(table="SALES_LEDGER").fetchall()
        by_name = {r.column_name: r for r in rows}
        ref = by_name["ACCOUNT_REF"]
        self.assertEqual((ref.type_name, ref.precision, ref.length, ref.nullable), ("VARCHAR", 8, 24, 0))
        self.assertEqual(ref.remarks, "Account reference")
        created = by_name["RECORD_CREATE_DATE"]
        self.assertIsNone(created.type_name)
        self.assertEqual(created.precision, 0)
        text = self.cursor.columns(table="INVOICE_ITEM", column="TEXT").fetchall()
        self.assertEqual([r.length for r in text], [32767])

    def test_type_info(self):
        rows = self.cursor.getTypeInfo().fetchall()
        self.assertEqual(len(rows), 13)
        self.assertEqual(rows[0].type_name, "CHAR")
        varchar = self.cursor.getTypeInfo(pyodbc.SQL_VARCHAR).fetchall()
        self.assertEqual([(r.type_name, r.literal_prefix, r.searchable) for r in varchar], [("VARCHAR", '"', 3)])
        self.assertEqual(self.cursor.getTypeInfo(pyodbc.SQL_TYPE_TIMESTAMP).fetchall(), [])
        self.assertEqual(len(self.cursor.getTypeInfo(pyodbc.SQL_TYPE_DATE).fetchall()), 1)

    def test_statistics_are_empty(self):
        self.assertEqual(self.cursor.statistics("STOCK").fetchall(), [])


class Isql(unittest.TestCase):
    def isql(self, command):
        run = subprocess.run(["isql", "-b", "Demo", "MANAGER", ""], input=command + "\n", capture_output=True,
                             text=True, timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr)
        return run.stdout

    def test_help_lists_the_tables(self):
        out = self.isql("help")
        self.assertIn("SALES_LEDGER", out)
        self.assertIn("REMITTANCE", out)
        self.assertIn("TABLE_NAME", out)

    def test_help_table_lists_its_columns(self):
        out = self.isql("help SALES_LEDGER")
        self.assertIn("ACCOUNT_REF", out)
        self.assertIn("Account reference", out)
        self.assertIn("COLUMN_NAME", out)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
