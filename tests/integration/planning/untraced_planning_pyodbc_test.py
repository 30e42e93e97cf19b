"""The planned queries again, with nothing traced: without a trace the scan leaves records on
their bytes (a record failing its table's own conditions, or whose linked record fails the
next table's) before reading them, and those passes must give the rows the plain scan gives.
Each query runs with UseIndex on and off, on the demo company and on a small synthetic one
whose headers have several splits each. A table with no records (the synthetic company's
stock categories) joined to one with records gives no rows, whichever comes first.

Usage: untraced_planning_pyodbc_test.py DRIVER_LIBRARY MKCOMPANY WORK_DIR
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import odbc_env  # noqa: E402
from planning_pyodbc_test import QUERIES  # noqa: E402

pyodbc = odbc_env.import_pyodbc()

DRIVER, MKCOMPANY, WORK = sys.argv[1:4]
# Each company with the queries it is asked: the planning test's own on the demo company.
COMPANIES = {"demo": ["demo"], "synthetic": ["synthetic", "--splits", "2000", "--invoices", "200",
                                              "--assemblies", "20", "--seed", "5"]}

# Conditions on one table of a join alone, on either side of a link and a chain: the records
# that fail them are left before the next table is read, and a child left on its own
# conditions must still lead on to the next child of its chain.
JOINS = [
    "SELECT H.HEADER_NUMBER, S.SPLIT_NUMBER FROM AUDIT_SPLIT S, AUDIT_HEADER H "
    "WHERE H.HEADER_NUMBER = S.HEADER_NUMBER AND S.AMOUNT_PAID > 100",
    "SELECT H.HEADER_NUMBER, S.SPLIT_NUMBER FROM AUDIT_SPLIT S, AUDIT_HEADER H "
    "WHERE H.HEADER_NUMBER = S.HEADER_NUMBER AND S.AMOUNT_PAID < 100",
    "SELECT H.HEADER_NUMBER, S.SPLIT_NUMBER FROM AUDIT_SPLIT S, AUDIT_HEADER H "
    "WHERE H.HEADER_NUMBER = S.HEADER_NUMBER AND S.NOMINAL_CODE = '4001'",
    "SELECT H.HEADER_NUMBER, S.SPLIT_NUMBER FROM AUDIT_SPLIT S, AUDIT_HEADER H "
    "WHERE H.HEADER_NUMBER = S.HEADER_NUMBER AND S.AMOUNT_PAID > 50 AND H.SALES_PURCHASE_REF LIKE 'C%'",
    "SELECT H.HEADER_NUMBER, S.SPLIT_NUMBER FROM AUDIT_HEADER H, AUDIT_SPLIT S "
    "WHERE S.HEADER_NUMBER = H.HEADER_NUMBER AND S.AMOUNT_PAID > 100 AND H.ITEM_COUNT > 1",
    "SELECT H.HEADER_NUMBER, S.SPLIT_NUMBER FROM AUDIT_HEADER H, AUDIT_SPLIT S "
    "WHERE S.HEADER_NUMBER = H.HEADER_NUMBER AND H.SALES_PURCHASE_REF = 'C0000001'",
    "SELECT L.ACCOUNT_REF, H.HEADER_NUMBER FROM SALES_LEDGER L, AUDIT_HEADER H "
    "WHERE L.ACCOUNT_REF = H.ACCOUNT_REF AND H.AMOUNT_PAID > 100",
    "SELECT I.INVOICE_NUMBER, T.ITEM_NUMBER FROM INVOICE_ITEM T, INVOICE I "
    "WHERE T.INVOICE_NUMBER = I.INVOICE_NUMBER AND T.ITEM_NUMBER > 1",
]

# An empty table (STOCK_CAT, FIXED_ASSET) with STOCK on either side of the join: no rows, with
# a condition linking them or none; a left outer join gives each stock item once, with NULLs.
# The empty table's first record is asked for once per stock item, and every time it must be
# found missing.
EMPTY_JOINS = [
    ("SELECT COUNT(*) FROM STOCK S, STOCK_CAT C", [(0,)]),
    ("SELECT COUNT(*) FROM STOCK_CAT C, STOCK S", [(0,)]),
    ("SELECT COUNT(*) FROM STOCK S, FIXED_ASSET A", [(0,)]),
    ("SELECT S.STOCK_CODE, C.NAME, C.NUMBER FROM STOCK S, STOCK_CAT C WHERE S.STOCK_CAT = C.NUMBER", []),
    ("SELECT S.STOCK_CODE, C.NAME, C.NUMBER FROM STOCK_CAT C, STOCK S WHERE S.STOCK_CAT = C.NUMBER", []),
    ("SELECT S.STOCK_CODE, C.NAME FROM STOCK S, STOCK_CAT C WHERE S.STOCK_CODE LIKE 'P%'", []),
]


def setUpModule():
    odbc_env.fresh_work(WORK)
    sources = {}
    for name, arguments in COMPANIES.items():
        path = os.path.join(WORK, name)
        odbc_env.make_company(MKCOMPANY, *arguments[:1], path, *arguments[1:], "--force")
        sources[f"{name}-planned"] = {"DataPathname": path, "UseIndex": "Yes"}
        sources[f"{name}-scanned"] = {"DataPathname": path, "UseIndex": "No"}
    odbc_env.setup(os.path.join(WORK, "odbc"), DRIVER, sources)


def rows(cn, query):
    return [tuple(r) for r in cn.cursor().execute(query).fetchall()]


class UntracedPlanning(unittest.TestCase):
    def test_same_rows_with_and_without_index_use(self):
        for company in COMPANIES:
            planned = pyodbc.connect(f"DSN={company}-planned;UID=MANAGER;PWD=")
            scanned = pyodbc.connect(f"DSN={company}-scanned;UID=MANAGER;PWD=")
            for query in (QUERIES if company == "demo" else []) + JOINS:
                with self.subTest(company=company, query=query):
                    a, b = rows(planned, query), rows(scanned, query)
                    if "ORDER BY" not in query:
                        a, b = sorted(a, key=repr), sorted(b, key=repr)
                    self.assertEqual(a, b)
            planned.close()
            scanned.close()

    def test_empty_table_in_a_join_gives_no_rows(self):
        for source in ("synthetic-planned", "synthetic-scanned"):
            cn = pyodbc.connect(f"DSN={source};UID=MANAGER;PWD=")
            stock = rows(cn, "SELECT COUNT(*) FROM STOCK")[0][0]
            self.assertGreater(stock, 1)
            self.assertEqual(rows(cn, "SELECT COUNT(*) FROM STOCK_CAT"), [(0,)])
            self.assertEqual(rows(cn, "SELECT COUNT(*) FROM FIXED_ASSET"), [(0,)])
            for query, expected in EMPTY_JOINS:
                with self.subTest(source=source, query=query):
                    self.assertEqual(rows(cn, query), expected)
            outer = rows(cn, "SELECT S.STOCK_CODE, C.NAME FROM STOCK S LEFT OUTER JOIN STOCK_CAT C "
                             "ON S.STOCK_CAT = C.NUMBER")
            with self.subTest(source=source, query="left outer join"):
                self.assertEqual(len(outer), stock)
                self.assertEqual(len({code for code, _ in outer}), stock)
                self.assertTrue(all(name is None for _, name in outer))
            cn.close()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
