"""Planned queries as pyodbc reads them on the demo company: outer joins written with ON,
RIGHT JOIN and *=, NULL rows for preserved records without partners, and every query giving
the same rows with UseIndex on and off.

Usage: planning_pyodbc_test.py DRIVER_LIBRARY MKCOMPANY WORK_DIR
"""

import json
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import odbc_env  # noqa: E402

pyodbc = odbc_env.import_pyodbc()

DRIVER, MKCOMPANY, WORK = sys.argv[1:4]
DEMO = os.path.join(WORK, "demo")
TRACE = os.path.join(WORK, "trace.txt")

# Queries whose rows must not depend on index use. Those with a full ORDER BY must also
# come in the same order.
QUERIES = [
    "SELECT STOCK_CODE FROM STOCK",
    "SELECT STOCK_CODE FROM STOCK WHERE STOCK_CODE = 'BOLT-M8'",
    "SELECT STOCK_CODE FROM STOCK WHERE STOCK_CODE >= 'BO' AND STOCK_CODE <= 'BR'",
    "SELECT STOCK_CODE FROM STOCK WHERE STOCK_CODE <= 'BOLT-M8'",
    "SELECT STOCK_CODE FROM STOCK WHERE STOCK_CODE LIKE 'BOA%'",
    "SELECT STOCK_CODE FROM STOCK WHERE STOCK_CODE IN ('BOLT-M8', 'BRK-STEEL', 'NONE')",
    "SELECT STOCK_CODE FROM STOCK WHERE STOCK_CODE = 'BOLT-M8' OR STOCK_CODE = 'BRK-STEEL'",
    "SELECT T.ITEM_NUMBER, I.INVOICE_NUMBER FROM INVOICE_ITEM T, INVOICE I WHERE T.INVOICE_NUMBER = I.INVOICE_NUMBER",
    "SELECT S.SPLIT_NUMBER, H.HEADER_NUMBER FROM AUDIT_SPLIT S, AUDIT_HEADER H WHERE S.HEADER_NUMBER = H.HEADER_NUMBER",
    "SELECT S.SPLIT_NUMBER, H.HEADER_NUMBER FROM AUDIT_SPLIT S, AUDIT_HEADER H WHERE H.HEADER_NUMBER = S.HEADER_NUMBER",
    "SELECT S.SPLIT_NUMBER FROM AUDIT_SPLIT S WHERE S.TRAN_NUMBER IN (3, 4, 5)",
    "SELECT L.ACCOUNT_REF, H.HEADER_NUMBER FROM SALES_LEDGER L LEFT OUTER JOIN AUDIT_HEADER H "
    "ON L.ACCOUNT_REF = H.SALES_PURCHASE_REF",
    "SELECT L.ACCOUNT_REF, H.HEADER_NUMBER FROM SALES_LEDGER L LEFT JOIN AUDIT_HEADER H "
    "ON L.ACCOUNT_REF = H.SALES_PURCHASE_REF WHERE L.BALANCE >= 0",
    "SELECT L.ACCOUNT_REF, H.HEADER_NUMBER FROM SALES_LEDGER L LEFT JOIN AUDIT_HEADER H "
    "ON L.ACCOUNT_REF = 'BRI002' AND H.SALES_PURCHASE_REF = L.ACCOUNT_REF",
    "SELECT H.HEADER_NUMBER, L.ACCOUNT_REF FROM AUDIT_HEADER H RIGHT OUTER JOIN SALES_LEDGER L "
    "ON L.ACCOUNT_REF = H.SALES_PURCHASE_REF",
    "SELECT L.ACCOUNT_REF, H.HEADER_NUMBER FROM SALES_LEDGER L, AUDIT_HEADER H "
    "WHERE L.ACCOUNT_REF *= H.SALES_PURCHASE_REF AND H.NET_AMOUNT > 100",
    "SELECT S.STOCK_CODE, T.QUANTITY FROM STOCK_TRAN T, STOCK S WHERE T.STOCK_CODE = S.STOCK_CODE",
    "SELECT S.STOCK_CODE, C.NAME FROM STOCK S, STOCK_CAT C WHERE S.STOCK_CAT = C.NUMBER",
    "SELECT N.ACCOUNT_REF, S.SPLIT_NUMBER FROM AUDIT_SPLIT S, NOMINAL_LEDGER N WHERE S.NOMINAL_CODE = N.ACCOUNT_REF",
    "SELECT S.SPLIT_NUMBER, U.SPLIT_NUMBER FROM AUDIT_SPLIT S, AUDIT_USAGE U WHERE S.SPLIT_NUMBER = U.SPLIT_NUMBER",
    "SELECT H.HEADER_NUMBER, J.HEADER_NUMBER FROM AUDIT_HEADER H, AUDIT_JOURNAL J WHERE H.HEADER_NUMBER = J.HEADER_NUMBER",
    "SELECT C.CHART, T.CHART FROM CHART_LIST C, CAT_TITLE T WHERE C.CHART = T.CHART",
    "SELECT F.ASSET_CAT, C.NUMBER FROM FIXED_ASSET F, FIXED_ASSET_CAT C WHERE F.ASSET_CAT = C.NUMBER",
    "SELECT O.ORDER_NUMBER, I.ITEM_NUMBER FROM SOP_ITEM I, SALES_ORDER O WHERE I.ORDER_NUMBER = O.ORDER_NUMBER",
    "SELECT N.ACCOUNT_REF FROM NOMINAL_LEDGER N WHERE N.ACCOUNT_REF >= '4000' AND N.ACCOUNT_REF < '5000'",
    "SELECT I.INVOICE_NUMBER FROM INVOICE I WHERE I.INVOICE_NUMBER IN (1, 3, 99)",
    "SELECT S.SPLIT_NUMBER FROM AUDIT_SPLIT S WHERE S.TRAN_NUMBER >= 10 AND S.TRAN_NUMBER <= 20",
    "SELECT NUMBER FROM CURRENCY WHERE NUMBER >= 2 AND NUMBER <= 4",
    "SELECT TOP 3 STOCK_CODE FROM STOCK ORDER BY STOCK_CODE",
    "SELECT TOP 2 S.TRAN_NUMBER, S.SPLIT_NUMBER FROM AUDIT_SPLIT S ORDER BY S.TRAN_NUMBER, S.SPLIT_NUMBER DESC",
    "SELECT TOP 4 L.ACCOUNT_REF, H.HEADER_NUMBER FROM SALES_LEDGER L, AUDIT_HEADER H "
    "WHERE L.ACCOUNT_REF = H.SALES_PURCHASE_REF ORDER BY L.ACCOUNT_REF, H.HEADER_NUMBER DESC",
]


def setUpModule():
    odbc_env.fresh_work(WORK)
    # The Execute category gives the plan lines and the records read by each execution.
    with open(os.path.join(WORK, "config", "QNWODBC.INI"), "w") as f:
        f.write(f"[Debug]\nOutputTo={TRACE}\nExecute=1\n")
    odbc_env.make_company(MKCOMPANY, "demo", DEMO, "--force")
    collation = os.path.join(WORK, "collation")
    with open(collation + ".json", "w") as f:
        json.dump({"company": {"NAME": "Collation"},
                   "stock": [{"STOCK_CODE": code, "DESCRIPTION": code} for code in ["AB", "A_", "A[", "Aa", "B"]]}, f)
    odbc_env.make_company(MKCOMPANY, "from-json", collation + ".json", collation, "--force")
    odbc_env.setup(os.path.join(WORK, "odbc"), DRIVER,
                   {"Planned": {"DataPathname": DEMO, "UseIndex": "Yes"},
                    "Scanned": {"DataPathname": DEMO, "UseIndex": "No"},
                    "Collation": {"DataPathname": collation},
                    "CollationScanned": {"DataPathname": collation, "UseIndex": "No"}})


def rows(cn, query):
    return [tuple(r) for r in cn.cursor().execute(query).fetchall()]


def traced(cn, query):
    """Runs the query; returns its rows and the trace it wrote."""
    open(TRACE, "w").close()
    result = rows(cn, query)
    with open(TRACE, newline="", errors="replace") as f:
        return result, f.read()


class Planning(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.planned = pyodbc.connect("DSN=Planned;UID=MANAGER;PWD=")
        cls.scanned = pyodbc.connect("DSN=Scanned;UID=MANAGER;PWD=")

    @classmethod
    def tearDownClass(cls):
        cls.planned.close()
        cls.scanned.close()

    def test_same_rows_with_and_without_index_use(self):
        for query in QUERIES:
            with self.subTest(query=query):
                planned, scanned = rows(self.planned, query), rows(self.scanned, query)
                self.assertEqual(sorted(map(repr, planned)), sorted(map(repr, scanned)))
                if "ORDER BY" in query:
                    self.assertEqual(planned, scanned)

    def test_rows_without_order_by_come_in_key_order(self):
        # The demo company writes LEF007 before HIG008: read through the ledger's index the
        # rows come in account order, with UseIndex off in record order.
        accounts = [r[0] for r in rows(self.planned, "SELECT ACCOUNT_REF FROM SALES_LEDGER")]
        written = [r[0] for r in rows(self.scanned, "SELECT ACCOUNT_REF FROM SALES_LEDGER")]
        self.assertEqual(accounts, sorted(accounts))
        self.assertNotEqual(written, accounts)
        self.assertEqual(sorted(written), accounts)
        top = "SELECT TOP 7 ACCOUNT_REF FROM SALES_LEDGER"
        self.assertEqual([r[0] for r in rows(self.planned, top)], accounts[:7])
        self.assertEqual([r[0] for r in rows(self.scanned, top)], written[:7])
        # Each inner record in key order too, for every outer one.
        pairs = rows(self.planned, "SELECT C.NAME, L.ACCOUNT_REF FROM CURRENCY C, SALES_LEDGER L "
                                   "WHERE C.NUMBER <= 2")
        self.assertEqual([p[1] for p in pairs], accounts * 2)

    def test_key_conditions_with_parameters(self):
        for query, parameters in [
                ("SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE ACCOUNT_REF = ?", ["BRI002"]),
                ("SELECT STOCK_CODE FROM STOCK WHERE STOCK_CODE IN (?, ?)", ["BOLT-M8", "BRK-STEEL"]),
                ("SELECT SPLIT_NUMBER FROM AUDIT_SPLIT WHERE TRAN_NUMBER >= ? AND TRAN_NUMBER < ?", [7, 12])]:
            with self.subTest(query=query):
                planned = self.planned.cursor().execute(query, parameters).fetchall()
                scanned = self.scanned.cursor().execute(query, parameters).fetchall()
                self.assertTrue(planned)
                self.assertEqual(sorted(map(tuple, planned)), sorted(map(tuple, scanned)))

    def test_left_join_gives_one_null_row_per_customer_without_headers(self):
        joined = rows(self.planned, "SELECT L.ACCOUNT_REF, H.HEADER_NUMBER FROM SALES_LEDGER L LEFT OUTER JOIN "
                                    "AUDIT_HEADER H ON L.ACCOUNT_REF = H.SALES_PURCHASE_REF")
        customers = [r[0] for r in rows(self.planned, "SELECT ACCOUNT_REF FROM SALES_LEDGER")]
        with_headers = {r[0] for r in rows(self.planned, "SELECT SALES_PURCHASE_REF FROM AUDIT_HEADER")}
        for customer in customers:
            mine = [r for r in joined if r[0] == customer]
            if customer in with_headers:
                self.assertTrue(mine and all(r[1] is not None for r in mine), customer)
            else:
                self.assertEqual(mine, [(customer, None)])

    def test_on_condition_on_the_preserved_table_only_decides_the_match(self):
        got = rows(self.planned, "SELECT L.ACCOUNT_REF, H.HEADER_NUMBER FROM SALES_LEDGER L LEFT JOIN AUDIT_HEADER H "
                                 "ON L.ACCOUNT_REF = 'BRI002' AND H.SALES_PURCHASE_REF = L.ACCOUNT_REF")
        customers = {r[0] for r in rows(self.planned, "SELECT ACCOUNT_REF FROM SALES_LEDGER")}
        self.assertEqual({r[0] for r in got}, customers)
        for account, header in got:
            self.assertEqual(header is None, account != "BRI002", (account, header))

    def test_partners_that_all_fail_the_condition_give_the_null_row(self):
        customers = sorted(r[0] for r in rows(self.planned, "SELECT ACCOUNT_REF FROM SALES_LEDGER"))
        queries = [
            "SELECT L.ACCOUNT_REF, H.HEADER_NUMBER FROM SALES_LEDGER L, AUDIT_HEADER H "
            "WHERE L.ACCOUNT_REF *= H.SALES_PURCHASE_REF AND H.NET_AMOUNT > 100000000",
            "SELECT L.ACCOUNT_REF, H.HEADER_NUMBER FROM SALES_LEDGER L LEFT OUTER JOIN AUDIT_HEADER H "
            "ON L.ACCOUNT_REF = H.SALES_PURCHASE_REF WHERE H.NET_AMOUNT > 100000000"]
        for query in queries:
            for dsn in (self.planned, self.scanned):
                with self.subTest(query=query):
                    self.assertEqual(sorted(rows(dsn, query)), [(c, None) for c in customers])
        # A WHERE part on the preserved table still removes its rows.
        got = rows(self.planned, queries[1] + " AND L.ACCOUNT_REF <> 'BRI002'")
        self.assertEqual(sorted(got), [(c, None) for c in customers if c != "BRI002"])

    def test_table_joined_to_the_optional_table_is_null_extended_with_it(self):
        # S is joined to the optional H by a plain equality: where H gives its NULL row, S
        # gives one too, and does not follow the splits of a header that is not there.
        customers = sorted(r[0] for r in rows(self.planned, "SELECT ACCOUNT_REF FROM SALES_LEDGER"))
        query = ("SELECT L.ACCOUNT_REF, H.HEADER_NUMBER, S.SPLIT_NUMBER FROM SALES_LEDGER L, AUDIT_HEADER H, "
                 "AUDIT_SPLIT S WHERE L.ACCOUNT_REF *= H.SALES_PURCHASE_REF AND H.HEADER_NUMBER = S.HEADER_NUMBER")
        for dsn in (self.planned, self.scanned):
            with self.subTest(dsn=dsn is self.planned):
                self.assertEqual(sorted(rows(dsn, query + " AND H.NET_AMOUNT > 100000000")),
                                 [(c, None, None) for c in customers])
        # Some customers with receipts, some without.
        receipts = query + " AND H.TYPE = 'SA'"
        planned, scanned = rows(self.planned, receipts), rows(self.scanned, receipts)
        self.assertEqual(sorted(map(repr, planned)), sorted(map(repr, scanned)))
        paid = {r[0] for r in rows(self.scanned, "SELECT SALES_PURCHASE_REF FROM AUDIT_HEADER WHERE TYPE = 'SA'")}
        self.assertTrue(paid and set(customers) - paid)
        for customer in customers:
            mine = [r for r in planned if r[0] == customer]
            if customer in paid:
                self.assertTrue(mine and all(None not in r for r in mine), customer)
            else:
                self.assertEqual(mine, [(customer, None, None)])

    def test_right_join_is_the_left_join_turned_round(self):
        left = rows(self.planned, "SELECT L.ACCOUNT_REF, H.HEADER_NUMBER FROM SALES_LEDGER L LEFT JOIN AUDIT_HEADER H "
                                  "ON L.ACCOUNT_REF = H.SALES_PURCHASE_REF")
        right = rows(self.planned, "SELECT L.ACCOUNT_REF, H.HEADER_NUMBER FROM AUDIT_HEADER H RIGHT JOIN "
                                   "SALES_LEDGER L ON L.ACCOUNT_REF = H.SALES_PURCHASE_REF")
        self.assertEqual(sorted(map(repr, left)), sorted(map(repr, right)))
        customers = sorted(r[0] for r in rows(self.planned, "SELECT ACCOUNT_REF FROM SALES_LEDGER"))
        unmatched = rows(self.planned, "SELECT L.ACCOUNT_REF, H.HEADER_NUMBER FROM AUDIT_HEADER H RIGHT JOIN "
                                       "SALES_LEDGER L ON L.ACCOUNT_REF = H.SALES_PURCHASE_REF "
                                       "AND H.NET_AMOUNT > 100000000")
        self.assertEqual(sorted(unmatched), [(c, None) for c in customers])

    def test_plan_lines_and_records_read(self):
        cases = [
            ("SELECT T.ITEM_NUMBER FROM INVOICE_ITEM T, INVOICE I WHERE T.INVOICE_NUMBER = I.INVOICE_NUMBER",
             "\r\nTable 0000 INVOICE\r\nTable 0001 INVOICE_ITEM, join table 0000"),
            ("SELECT S.SPLIT_NUMBER FROM AUDIT_SPLIT S, AUDIT_HEADER H WHERE S.HEADER_NUMBER = H.HEADER_NUMBER",
             "\r\nTable 0000 AUDIT_SPLIT\r\nTable 0001 AUDIT_HEADER, join table 0000"),
            ("SELECT S.SPLIT_NUMBER FROM AUDIT_SPLIT S, AUDIT_HEADER H WHERE H.HEADER_NUMBER = S.HEADER_NUMBER",
             "\r\nTable 0000 AUDIT_HEADER\r\nTable 0001 AUDIT_SPLIT, join table 0000"),
            ("SELECT STOCK_CODE FROM STOCK WHERE STOCK_CODE = 'BOLT-M8'",
             "\r\nTable 0000 STOCK, cond index 0005  "),
            ("SELECT L.ACCOUNT_REF FROM SALES_LEDGER L LEFT JOIN AUDIT_HEADER H ON L.ACCOUNT_REF = H.SALES_PURCHASE_REF",
             "\r\nTable 0000 SALES_LEDGER\r\nTable 0001 AUDIT_HEADER, outer join"),
        ]
        for query, plan in cases:
            with self.subTest(query=query):
                self.assertIn(plan, traced(self.planned, query)[1])
        stock = len(rows(self.scanned, "SELECT STOCK_CODE FROM STOCK"))
        invoices = len(rows(self.scanned, "SELECT INVOICE_NUMBER FROM INVOICE"))
        for query, planned, total in [
                ("SELECT STOCK_CODE FROM STOCK WHERE STOCK_CODE = 'BOLT-M8'", 1, stock),
                ("SELECT STOCK_CODE FROM STOCK WHERE STOCK_CODE IN ('BOLT-M8', 'BRK-STEEL')", 2, stock),
                ("SELECT TOP 2 INVOICE_NUMBER FROM INVOICE ORDER BY INVOICE_NUMBER", 2, invoices),
                # A text order stops nowhere early (the index and the sort order texts differently).
                ("SELECT TOP 3 STOCK_CODE FROM STOCK ORDER BY STOCK_CODE", stock, stock)]:
            with self.subTest(query=query):
                self.assertIn(f"Read 0000:{planned:04x} records in table 0000", traced(self.planned, query)[1])
                self.assertIn(f"Read 0000:{total:04x} records in table 0000", traced(self.scanned, query)[1])

    def test_top_returns_the_rows_a_full_sort_puts_first(self):
        # Stock codes whose index order (upper case) differs from the sort order (lower case).
        with pyodbc.connect("DSN=Collation;UID=MANAGER;PWD=") as cn:
            everything = rows(cn, "SELECT STOCK_CODE FROM STOCK ORDER BY STOCK_CODE")
            self.assertEqual([r[0] for r in everything], ["A[", "A_", "Aa", "AB", "B"])
            self.assertEqual(rows(cn, "SELECT TOP 2 STOCK_CODE FROM STOCK ORDER BY STOCK_CODE"), everything[:2])
            # Key ranges over those codes select what row-by-row tests select.
            with pyodbc.connect("DSN=CollationScanned;UID=MANAGER;PWD=") as scanned:
                for where in ["STOCK_CODE < 'A_'", "STOCK_CODE <= 'Aa'", "STOCK_CODE > 'A['", "STOCK_CODE >= 'a_'",
                              "STOCK_CODE >= 'A' AND STOCK_CODE <= 'AZ'", "STOCK_CODE LIKE 'A[%'",
                              "STOCK_CODE IN ('A_', 'AA', 'b')"]:
                    query = "SELECT STOCK_CODE FROM STOCK WHERE " + where
                    with self.subTest(query=query):
                        self.assertEqual(sorted(rows(cn, query)), sorted(rows(scanned, query)))

    def test_outer_join_errors(self):
        for query, message in [
                ("SELECT L.NAME FROM SALES_LEDGER L, AUDIT_HEADER H WHERE L.ACCOUNT_REF *= H.SALES_PURCHASE_REF "
                 "AND H.SALES_PURCHASE_REF *= L.ACCOUNT_REF", "Circular Outer Joins"),
                ("SELECT L.NAME FROM SALES_LEDGER L WHERE L.ACCOUNT_REF *= 'A'",
                 "Outer Join must not include fixed data")]:
            with self.subTest(query=query):
                with self.assertRaises(pyodbc.Error) as caught:
                    self.planned.cursor().execute(query)
                self.assertIn(message, str(caught.exception))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
