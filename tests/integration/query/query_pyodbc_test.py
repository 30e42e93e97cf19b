"""SELECT statements through pyodbc and pandas over the demo company: the example query,
the columns of a result, conditions on text (LIKE, case), date ranges, joins, parameters of
every Python kind, the tables whose records give several rows, results kept on disk, two
cursors and parallel connections, non-ASCII texts, cursor.cancel() from another thread, and
a company directory that no query changes.

Usage: query_pyodbc_test.py DRIVER_LIBRARY MKCOMPANY WORK_DIR
"""

import datetime
import decimal
import hashlib
import itertools
import json
import os
import shutil
import sys
import threading
import unittest
import warnings

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import odbc_env  # noqa: E402

pyodbc = odbc_env.import_pyodbc()

DRIVER, MKCOMPANY, WORK = sys.argv[1], sys.argv[2], sys.argv[3]
COMPANY = os.path.join(WORK, "demo")
UTF8_COMPANY = os.path.join(WORK, "utf8")
CP1252_COMPANY = os.path.join(WORK, "cp1252")
SYNTHETIC_COMPANY = os.path.join(WORK, "synthetic")
LEFT_OUT_COMPANY = os.path.join(WORK, "left_out")
CONNECT = "DSN=Demo;UID=MANAGER;PWD="


def setUpModule():
    odbc_env.fresh_work(WORK)
    odbc_env.make_company(MKCOMPANY, "demo", COMPANY, "--force")
    # One description, stored as Windows-1252 (the default) and as UTF-8 (code page 65001).
    customers = [{"ACCOUNT_REF": "CAF001", "NAME": "Café Noël €"}, {"ACCOUNT_REF": "PLA002", "NAME": "Plain Ltd"}]
    for company, settings in ((CP1252_COMPANY, {}), (UTF8_COMPANY, {"code_page": 65001})):
        fixture = company + ".json"
        with open(fixture, "w", encoding="utf-8") as f:
            json.dump({"settings": settings, "customers": customers}, f, ensure_ascii=False)
        odbc_env.make_company(MKCOMPANY, "from-json", fixture, company)
    odbc_env.make_company(MKCOMPANY, "synthetic", SYNTHETIC_COMPANY, "--splits", "50000")
    # Deleted customers (the third and the last record) have left the ledger's index.
    fixture = LEFT_OUT_COMPANY + ".json"
    with open(fixture, "w") as f:
        json.dump({"customers": [{"ACCOUNT_REF": ref, "NAME": ref, "RECORD_DELETED": int(ref in ("C3", "C5"))}
                                 for ref in ["C1", "C2", "C3", "C4", "C5"]]}, f)
    odbc_env.make_company(MKCOMPANY, "from-json", fixture, LEFT_OUT_COMPANY)
    odbc_env.setup(os.path.join(WORK, "odbc"), DRIVER, {
        "Demo": {"DataPathname": COMPANY},
        "DemoTempInData": {"DataPathname": COMPANY, "UseDataPath": "Yes"},
        "DemoOnDisk": {"DataPathname": COMPANY, "ResultMemoryMB": "0"},
        "Utf8": {"DataPathname": UTF8_COMPANY, "CodePage": "65001"},
        "Cp1252": {"DataPathname": CP1252_COMPANY},
        "DemoNoIndex": {"DataPathname": COMPANY, "UseIndex": "No"},
        "LeftOut": {"DataPathname": LEFT_OUT_COMPANY},
        "LeftOutNoIndex": {"DataPathname": LEFT_OUT_COMPANY, "UseIndex": "No"},
    })


def tearDownModule():
    shutil.rmtree(SYNTHETIC_COMPANY, ignore_errors=True)  # 50 MB


def connect(connection_string=CONNECT):
    cn = pyodbc.connect(connection_string)
    cn.setdecoding(pyodbc.SQL_CHAR, encoding="utf-8")
    return cn


class Queries(unittest.TestCase):
    def setUp(self):
        self.cn = connect()
        self.cursor = self.cn.cursor()

    def tearDown(self):
        self.cn.close()

    def rows(self, sql, *params):
        return [tuple(r) for r in self.cursor.execute(sql, *params).fetchall()]

    def test_example_query(self):
        rows = self.rows("SELECT ACCOUNT_REF, NAME, BALANCE FROM SALES_LEDGER WHERE BALANCE > 0 ORDER BY NAME")
        self.assertEqual([r[0] for r in rows], ["ABB001", "CAS003", "DUN004", "ELM005", "FEN006", "HIG008", "LEF007"])
        self.assertEqual(rows[1], ("CAS003", "Castle Interiors", 4071.87))
        self.assertEqual([d[:2] for d in self.cursor.description],
                         [("ACCOUNT_REF", str), ("NAME", str), ("BALANCE", float)])

    def test_columns_of_a_result(self):
        # An ORDER BY or GROUP BY column outside the select list is not a result column.
        self.cursor.execute("SELECT NAME FROM SALES_LEDGER WHERE BALANCE > 4000 ORDER BY BALANCE DESC")
        self.assertEqual(len(self.cursor.description), 1)
        self.assertEqual([tuple(r) for r in self.cursor.fetchall()],
                         [("Dunmore Hotels Ltd",), ("Fenwick & Daughters",), ("Castle Interiors",)])
        self.cursor.execute("SELECT COUNT(*), MAX(DATE_ACCOUNT_OPENED), SUM(BALANCE) FROM SALES_LEDGER "
                            "GROUP BY COUNTRY_CODE")
        self.assertEqual([d[0] for d in self.cursor.description], ["Expr1000", "Expr1001", "Expr1002"])
        self.assertEqual([d[1] for d in self.cursor.description], [int, datetime.date, float])
        self.assertEqual(sorted(tuple(r) for r in self.cursor.fetchall()),
                         [(1, datetime.date(2021, 3, 1), 772.85), (7, datetime.date(2022, 3, 1), 16251.49)])
        self.cursor.execute("SELECT NAME AS CUSTOMER, BALANCE * 2 AS DOUBLED FROM SALES_LEDGER "
                            "WHERE ACCOUNT_REF = 'ABB001'")
        self.assertEqual([d[0] for d in self.cursor.description], ["CUSTOMER", "DOUBLED"])
        self.assertEqual([tuple(r) for r in self.cursor.fetchall()], [("Abbey Garden Centres", 480.0)])

    def test_text_conditions_ignore_case(self):
        # Without ORDER BY the rows come in account order (the ledger's key), not in the
        # order the records were written (LEF007 before HIG008).
        cases = [
            ("NAME LIKE 'c%'", ["CAS003"]),
            ("NAME LIKE '%LTD'", ["DUN004"]),
            ("NAME LIKE '_astle%'", ["CAS003"]),
            ("NAME LIKE 'c_stle interiors'", ["CAS003"]),
            ("NAME LIKE '%&%'", ["FEN006"]),
            ("NAME NOT LIKE '%e%'", []),
            ("NAME = 'CASTLE INTERIORS'", ["CAS003"]),
            ("ACCOUNT_REF = 'cas003'", ["CAS003"]),
            ("ACCOUNT_REF <> 'Abb001'", ["BRI002", "CAS003", "DUN004", "ELM005", "FEN006", "HIG008", "LEF007"]),
            ("NAME > 'elm'", ["ELM005", "FEN006", "HIG008", "LEF007"]),
            ("NAME BETWEEN 'c' AND 'e'", ["CAS003", "DUN004"]),
            ("ACCOUNT_REF IN ('abb001', 'HIG008')", ["ABB001", "HIG008"]),
        ]
        for condition, expected in cases:
            with self.subTest(condition):
                got = self.rows("SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE " + condition)
                self.assertEqual([r[0] for r in got], expected)

    def test_date_range_with_escapes_and_with_parameters(self):
        june = "DATE >= {d '2024-06-01'} AND DATE <= {d '2024-06-30'}"
        by_type = self.rows(f"SELECT TYPE, COUNT(*) FROM AUDIT_HEADER WHERE {june} GROUP BY TYPE ORDER BY TYPE")
        self.assertEqual(by_type, [("BP", 1), ("BR", 1), ("CP", 1), ("JC", 1), ("JD", 1), ("PI", 5), ("PP", 2),
                                   ("SC", 1), ("SI", 6), ("SR", 7)])
        dated = self.rows("SELECT COUNT(*) FROM AUDIT_HEADER WHERE DATE >= ? AND DATE < ?",
                          datetime.date(2024, 6, 1), datetime.date(2024, 7, 1))
        self.assertEqual(dated, [(26,)])
        self.assertEqual(self.rows("SELECT MIN(DATE), MAX(DATE) FROM AUDIT_HEADER"),
                         [(datetime.date(2024, 4, 1), datetime.date(2025, 3, 30))])

    def test_joins(self):
        april = self.rows(
            "SELECT H.INV_REF, H.DATE, S.NAME FROM AUDIT_HEADER H, SALES_LEDGER S "
            "WHERE H.SALES_PURCHASE_REF = S.ACCOUNT_REF AND H.TYPE = 'SI' "
            "AND H.DATE BETWEEN {d '2024-04-01'} AND {d '2024-04-30'} ORDER BY H.DATE, S.NAME")
        self.assertEqual([(r[0], r[2]) for r in april], [
            ("1002", "Brightwell Builders"), ("1006", "Fenwick & Daughters"), ("1004", "Dunmore Hotels Ltd"),
            ("1001", "Abbey Garden Centres"), ("1007", "Maison Lefevre SARL"), ("1003", "Castle Interiors"),
            ("1005", "Elm Tree Nurseries")])
        splits = self.rows("SELECT S.NOMINAL_CODE, S.DETAILS FROM AUDIT_HEADER H, AUDIT_SPLIT S "
                           "WHERE S.HEADER_NUMBER = H.HEADER_NUMBER AND H.INV_REF = '1013' AND H.TYPE = 'SI'")
        self.assertEqual(splits, [("4000", "Fixings"), ("4001", "Timber"), ("4002", "Shelving kits")])
        sales = self.rows("SELECT N.NAME, COUNT(*) FROM AUDIT_SPLIT S, NOMINAL_LEDGER N "
                          "WHERE S.NOMINAL_CODE = N.ACCOUNT_REF AND S.NOMINAL_CODE LIKE '4%' "
                          "GROUP BY N.NAME ORDER BY N.NAME")
        self.assertEqual(sales, [("Miscellaneous Income", 12), ("Sales - Fixings", 77), ("Sales - Kits", 21),
                                 ("Sales - Timber", 46)])

    def join_rows_in_every_order(self, tables, conditions, columns):
        """{statement: sorted rows} for every order of the tables and of the conditions."""
        out = {}
        for table_order in itertools.permutations(tables):
            for condition_order in itertools.permutations(conditions):
                sql = (f"SELECT {columns} FROM {', '.join(table_order)} "
                       f"WHERE {' AND '.join(condition_order)}")
                out[sql] = sorted(self.rows(sql))
        return out

    def joined_in_python(self):
        """The splits with their headers, customers and nominal accounts, joined here."""
        headers = {h[0]: h for h in self.rows("SELECT HEADER_NUMBER, TYPE, SALES_PURCHASE_REF FROM AUDIT_HEADER")}
        customers = dict(self.rows("SELECT ACCOUNT_REF, NAME FROM SALES_LEDGER"))
        nominals = dict(self.rows("SELECT ACCOUNT_REF, NAME FROM NOMINAL_LEDGER"))
        splits = self.rows("SELECT SPLIT_NUMBER, HEADER_NUMBER, NOMINAL_CODE FROM AUDIT_SPLIT")
        return headers, customers, nominals, splits

    def test_join_rows_do_not_depend_on_the_order_of_tables_or_conditions(self):
        headers, customers, _, splits = self.joined_in_python()
        expected = sorted((s[0], headers[s[1]][1], customers[headers[s[1]][2]])
                          for s in splits if s[1] in headers and headers[s[1]][2] in customers)
        self.assertEqual(len(expected), 206)
        results = self.join_rows_in_every_order(
            ["AUDIT_SPLIT S", "AUDIT_HEADER H", "SALES_LEDGER C"],
            ["S.HEADER_NUMBER = H.HEADER_NUMBER", "H.SALES_PURCHASE_REF = C.ACCOUNT_REF"],
            "S.SPLIT_NUMBER, H.TYPE, C.NAME")
        for sql, rows in results.items():
            with self.subTest(sql):
                self.assertEqual(rows, expected)

    # Chains of three tables in which bringing one parent forward could leave another table in
    # front of the partner its records are linked from.
    def test_joins_through_the_nominal_ledger_do_not_depend_on_the_order(self):
        headers, _, nominals, splits = self.joined_in_python()
        by_header = sorted((s[0], headers[s[1]][1], nominals[s[2]])
                           for s in splits if s[1] in headers and s[2] in nominals)
        self.assertEqual(len(by_header), 406)
        nominal_of_split = {s[0]: nominals[s[2]] for s in splits if s[2] in nominals}
        usages = self.rows("SELECT SPLIT_NUMBER, SPLIT_CROSSREF FROM AUDIT_USAGE")
        by_usage = sorted((u[0], u[1], nominal_of_split[u[0]]) for u in usages if u[0] in nominal_of_split)
        self.assertEqual(len(by_usage), 354)
        chains = [
            (["AUDIT_SPLIT S", "AUDIT_HEADER H", "NOMINAL_LEDGER N"],
             ["S.HEADER_NUMBER = H.HEADER_NUMBER", "S.NOMINAL_CODE = N.ACCOUNT_REF"],
             "S.SPLIT_NUMBER, H.TYPE, N.NAME", by_header),
            (["AUDIT_USAGE U", "AUDIT_SPLIT S", "NOMINAL_LEDGER N"],
             ["U.SPLIT_NUMBER = S.SPLIT_NUMBER", "S.NOMINAL_CODE = N.ACCOUNT_REF"],
             "U.SPLIT_NUMBER, U.SPLIT_CROSSREF, N.NAME", by_usage),
        ]
        for tables, conditions, columns, expected in chains:
            for sql, rows in self.join_rows_in_every_order(tables, conditions, columns).items():
                with self.subTest(sql):
                    self.assertEqual(rows, expected)

    def test_index_use_does_not_change_results(self):
        # Conditions on indexed columns are served through the index files; without index use
        # the same statements read every record. Keys that are missing, cut, of another case,
        # before the first and past the last entry.
        keys = [("SALES_LEDGER", "ACCOUNT_REF", ["'ABB001'", "'abb001'", "'CAS'", "'ZZZ'", "''"]),
                ("NOMINAL_LEDGER", "ACCOUNT_REF", ["'4000'", "'4'", "'9999'", "'0030'"]),
                ("STOCK", "STOCK_CODE", ["'BRK-SET'", "'brk-set'", "'BOARD'", "'Z'"]),
                ("INVOICE", "INVOICE_NUMBER", ["1", "4", "99", "0"]),
                ("AUDIT_SPLIT", "SPLIT_NUMBER", ["1", "406", "407", "0"]),
                ("BANK", "ACCOUNT_REF", ["'1200'", "'12'", "'1210'"])]
        statements = []
        for table, column, values in keys:
            for value in values:
                statements += [f"SELECT * FROM {table} WHERE {column} {op} {value}"
                               for op in ("=", ">", "<", ">=", "<=", "<>")]
                statements.append(f"SELECT TOP 2 * FROM {table} WHERE {column} >= {value} ORDER BY {column}")
            statements.append(f"SELECT * FROM {table} WHERE {column} BETWEEN {values[0]} AND {values[1]}")
            statements.append(f"SELECT * FROM {table} WHERE {column} IN ({values[0]}, {values[2]})")
            # Items of one key (another case, written twice) give their record once.
            statements.append(f"SELECT * FROM {table} WHERE {column} IN ({values[0]}, {values[1]}, {values[0]})")
        self.assert_same_rows_without_index_use(statements)

    def test_count_is_what_a_pass_gives(self):
        # Read through its index the ledger gives the records the index names, in record
        # order every record: COUNT(*), with or without a condition, counts those rows.
        for dsn, accounts in [("LeftOut", ["C1", "C2", "C4"]), ("LeftOutNoIndex", ["C1", "C2", "C3", "C4", "C5"])]:
            cn = connect(f"DSN={dsn};UID=MANAGER;PWD=")
            try:
                cursor = cn.cursor()
                with self.subTest(dsn):
                    self.assertEqual([r[0] for r in cursor.execute("SELECT ACCOUNT_REF FROM SALES_LEDGER")], accounts)
                    for sql in ["SELECT COUNT(*) FROM SALES_LEDGER", "SELECT COUNT(*) FROM SALES_LEDGER WHERE 1 = 1",
                                "SELECT COUNT(*), COUNT(*) FROM SALES_LEDGER"]:
                        self.assertEqual(cursor.execute(sql).fetchone()[0], len(accounts), sql)
            finally:
                cn.close()

    def assert_same_rows_without_index_use(self, statements, some_rows=False):
        without = connect("DSN=DemoNoIndex;UID=MANAGER;PWD=")
        try:
            for sql in statements:
                with self.subTest(sql):
                    got = sorted(repr(tuple(r)) for r in self.cursor.execute(sql).fetchall())
                    expected = sorted(repr(tuple(r)) for r in without.cursor().execute(sql).fetchall())
                    if some_rows:
                        self.assertTrue(expected)
                    self.assertEqual(got, expected)
        finally:
            without.close()

    # A lower bound (> or >=) on the key of a table next to the equality that joins it: the
    # join once kept only the first customer of the range (21 rows instead of 84) or none.
    def test_index_use_does_not_change_a_join_with_a_key_range(self):
        self.assert_same_rows_without_index_use([
            "SELECT H.INV_REF, S.NAME FROM AUDIT_HEADER H, SALES_LEDGER S "
            "WHERE H.SALES_PURCHASE_REF = S.ACCOUNT_REF AND S.ACCOUNT_REF >= 'D'",
            "SELECT H.INV_REF, S.NAME FROM SALES_LEDGER S, AUDIT_HEADER H "
            "WHERE H.SALES_PURCHASE_REF = S.ACCOUNT_REF AND S.ACCOUNT_REF > 'CAS003'",
            "SELECT H.HEADER_NUMBER, B.NAME FROM BANK B, AUDIT_HEADER H "
            "WHERE H.BANK_CODE = B.ACCOUNT_REF AND B.ACCOUNT_REF >= '1200'",
            # IN items are looked up in list order: the first fails the bound, the second not.
            "SELECT S.ACCOUNT_REF, B.NAME FROM SALES_LEDGER S, BANK B "
            "WHERE S.ACCOUNT_REF IN ('HIG008', 'ABB001') AND S.ACCOUNT_REF < 'HIG008'"], some_rows=True)

    def test_parameters_of_each_python_kind(self):
        cases = [
            ("ACCOUNT_REF = ?", "cas003", ["CAS003"]),
            ("NAME LIKE ?", "%ltd", ["DUN004"]),
            ("BALANCE > ?", 1000, ["CAS003", "DUN004", "FEN006"]),
            ("BALANCE > ?", decimal.Decimal("955.05"), ["CAS003", "DUN004", "FEN006"]),
            ("BALANCE >= ?", 955.05, ["CAS003", "DUN004", "FEN006", "HIG008"]),
            ("DATE_ACCOUNT_OPENED < ?", datetime.date(2020, 1, 1), ["ABB001", "ELM005"]),
            ("DATE_ACCOUNT_OPENED < ?", datetime.datetime(2020, 1, 1, 12, 30), ["ABB001", "ELM005"]),
            ("DATE_ACCOUNT_OPENED < ?", "2020-01-01", ["ABB001", "ELM005"]),
            ("DEPT_NUMBER = ?", "1", ["ABB001", "BRI002", "CAS003", "DUN004", "ELM005", "FEN006", "HIG008", "LEF007"]),
            ("ACCOUNT_REF = ?", b"ABB001", ["ABB001"]),
            ("DATE_ACCOUNT_OPENED = ?", None, []),  # no stored date is NULL
            ("? IS NULL", None, ["ABB001", "BRI002", "CAS003", "DUN004", "ELM005", "FEN006", "HIG008", "LEF007"]),
        ]
        for condition, value, expected in cases:
            with self.subTest(condition=condition, value=value):
                got = self.rows("SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE " + condition, value)
                self.assertEqual([r[0] for r in got], expected)
        # A prepared statement runs again with other values.
        sql = "SELECT COUNT(*) FROM SALES_LEDGER WHERE COUNTRY_CODE = ? AND BALANCE > ?"
        self.assertEqual(self.rows(sql, "GB", 0), [(6,)])
        self.assertEqual(self.rows(sql, "FR", 0), [(1,)])

    def test_records_of_several_rows(self):
        periods = self.rows("SELECT PERIOD, DESCRIPTION FROM PERIOD")
        self.assertEqual([p[0] for p in periods], list(range(14)))
        self.assertEqual(periods[0], (0, "Brought forward"))
        self.assertEqual(periods[1], (1, "Month 1, April 2024"))
        self.assertEqual(periods[12], (12, "Month 12, March 2025"))
        self.assertEqual(periods[13], (13, "Complete (all transactions)"))
        codes = self.rows("SELECT TAX_CODE, TAX_CODE_ID FROM TAX_CODE")
        self.assertEqual(codes, [(f"T{n}", n) for n in range(100)])
        self.assertEqual(self.rows("SELECT TAX_CODE FROM TAX_CODE WHERE TAX_CODE_ID BETWEEN 98 AND 200"),
                         [("T98",), ("T99",)])

    def test_company_with_lower_case_names_and_without_optional_files(self):
        sql = ["SELECT ACCOUNT_REF, NAME, BALANCE FROM SALES_LEDGER WHERE BALANCE > 0 ORDER BY NAME",
               "SELECT COUNT(*) FROM AUDIT_HEADER H, SALES_LEDGER S WHERE H.SALES_PURCHASE_REF = S.ACCOUNT_REF",
               "SELECT INVOICE_NUMBER, ITEM_NUMBER FROM INVOICE_ITEM",
               "SELECT PERIOD, DESCRIPTION FROM PERIOD",
               "SELECT COUNT(*), MAX(DATE) FROM AUDIT_HISTORY_SPLIT"]
        expected = [self.rows(q) for q in sql]
        self.assertEqual(expected[4], [(3, datetime.date(2024, 3, 8))])
        # A company copied from Windows may have its file names in any case.
        lower = os.path.join(WORK, "lower-case")
        shutil.rmtree(lower, ignore_errors=True)
        os.makedirs(lower)
        for name in os.listdir(COMPANY):
            shutil.copy(os.path.join(COMPANY, name), os.path.join(lower, name.lower()))
        # The audit history files are optional: without them their tables have no rows.
        without = os.path.join(WORK, "without-history")
        shutil.rmtree(without, ignore_errors=True)
        shutil.copytree(COMPANY, without)
        for name in ("HEADERHI.DTH", "SPLITSHI.DTH", "SPLHIIDX.DTH", "USAGEHI.DTH"):
            os.remove(os.path.join(without, name))
        for directory, history in ((lower, expected[4]), (without, [(0, None)])):
            cn = connect(odbc_env.driver_connection_string(DRIVER, DIR=directory, UID="MANAGER"))
            try:
                got = [[tuple(r) for r in cn.cursor().execute(q).fetchall()] for q in sql]
            finally:
                cn.close()
            with self.subTest(directory):
                self.assertEqual(got, expected[:4] + [history])

    def test_item_tables_never_return_their_control_record(self):
        # Record 1 of each item file (593-byte records) is the file's control record.
        for table, number, data_file in [("INVOICE_ITEM", "INVOICE_NUMBER", "INVITEM.DTA"),
                                         ("SOP_ITEM", "ORDER_NUMBER", "SAOITEM.DTA"),
                                         ("POP_ITEM", "ORDER_NUMBER", "PUOITEM.DTA")]:
            with self.subTest(table):
                records = os.path.getsize(os.path.join(COMPANY, data_file)) // 593
                rows = self.rows(f"SELECT {number}, ITEM_NUMBER FROM {table} ORDER BY {number}, ITEM_NUMBER")
                self.assertEqual(len(rows), records - 1)
                self.assertTrue(all(document >= 1 and item >= 1 for document, item in rows), rows)

    def test_pandas_read_sql(self):
        try:
            import pandas
        except ImportError:
            self.skipTest("pandas is not installed")
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")  # pandas prefers SQLAlchemy connections
            frame = pandas.read_sql("SELECT ACCOUNT_REF, NAME, BALANCE FROM SALES_LEDGER WHERE BALANCE > 0 "
                                    "ORDER BY NAME", self.cn)
            by_type = pandas.read_sql("SELECT TYPE, COUNT(*) AS N FROM AUDIT_HEADER GROUP BY TYPE", self.cn)
        self.assertEqual(list(frame.columns), ["ACCOUNT_REF", "NAME", "BALANCE"])
        self.assertEqual(len(frame), 7)
        self.assertAlmostEqual(frame["BALANCE"].sum(), 17284.34, places=2)
        self.assertEqual(frame.iloc[0]["NAME"], "Abbey Garden Centres")
        self.assertEqual(int(by_type.set_index("TYPE").loc["SI", "N"]), 73)

    def test_results_kept_on_disk_equal_those_in_memory(self):
        # With no memory for results, rows, sorts and groups go through the temporary files.
        queries = [
            "SELECT TYPE, DATE, INV_REF, DETAILS FROM AUDIT_HEADER ORDER BY TYPE, DATE DESC",
            "SELECT DETAILS, NOMINAL_CODE, HEADER_NUMBER FROM AUDIT_SPLIT ORDER BY DETAILS",  # many equal keys
            "SELECT NOMINAL_CODE, COUNT(*), SUM(AMOUNT_PAID), MIN(DATE) FROM AUDIT_SPLIT GROUP BY NOMINAL_CODE",
            "SELECT H.INV_REF, S.NAME FROM AUDIT_HEADER H, SALES_LEDGER S "
            "WHERE H.SALES_PURCHASE_REF = S.ACCOUNT_REF ORDER BY S.NAME DESC, H.DATE",
            "SELECT TOP 5 ACCOUNT_REF, BALANCE FROM NOMINAL_LEDGER ORDER BY BALANCE",
        ]
        on_disk = connect("DSN=DemoOnDisk;UID=MANAGER;PWD=")
        try:
            for sql in queries:
                with self.subTest(sql):
                    expected = self.rows(sql)
                    self.assertTrue(expected)
                    got = [tuple(r) for r in on_disk.cursor().execute(sql).fetchall()]
                    self.assertEqual(got, expected)
        finally:
            on_disk.close()

    SORTED_AND_GROUPED = [
        "SELECT TYPE, DATE, INV_REF, DETAILS FROM AUDIT_HEADER ORDER BY TYPE, DATE DESC",
        "SELECT H.INV_REF, S.NAME FROM AUDIT_HEADER H, SALES_LEDGER S "
        "WHERE H.SALES_PURCHASE_REF = S.ACCOUNT_REF ORDER BY S.NAME DESC, H.DATE",
        "SELECT NOMINAL_CODE, COUNT(*), SUM(AMOUNT_PAID) FROM AUDIT_SPLIT GROUP BY NOMINAL_CODE",
        "SELECT PERIOD, DESCRIPTION FROM PERIOD",
        "SELECT TAX_CODE FROM TAX_CODE WHERE TAX_CODE_ID > 90",
    ]

    def test_two_cursors_of_one_connection_interleaved(self):
        first, second = self.SORTED_AND_GROUPED[0], self.SORTED_AND_GROUPED[1]
        expected = (self.rows(first), self.rows(second))
        a, b = self.cn.cursor(), self.cn.cursor()
        a.execute(first)
        b.execute(second)
        got = ([], [])
        while True:
            x, y = a.fetchone(), b.fetchone()
            if x is None and y is None:
                break
            if x is not None:
                got[0].append(tuple(x))
            if y is not None:
                got[1].append(tuple(y))
        self.assertEqual(got, expected)

    def test_connections_in_parallel_threads(self):
        expected = [self.rows(sql) for sql in self.SORTED_AND_GROUPED]
        failures = []

        def work(offset):
            try:
                cn = connect()
                for k in range(20):
                    n = (offset + k) % len(expected)
                    got = [tuple(r) for r in cn.cursor().execute(self.SORTED_AND_GROUPED[n]).fetchall()]
                    if got != expected[n]:
                        failures.append((offset, k, self.SORTED_AND_GROUPED[n]))
                cn.close()
            except pyodbc.Error as e:
                failures.append((offset, repr(e)))

        threads = [threading.Thread(target=work, args=(i,), daemon=True) for i in range(6)]
        for t in threads:
            t.start()
        for t in threads:
            t.join(timeout=120)
        self.assertFalse(any(t.is_alive() for t in threads), "a query thread did not finish")
        self.assertEqual(failures, [])

    def test_non_ascii_texts_and_parameters(self):
        for dsn in ("Utf8", "Cp1252"):
            cn = connect(f"DSN={dsn};UID=MANAGER;PWD=")
            try:
                cursor = cn.cursor()
                self.assertEqual([tuple(r) for r in cursor.execute("SELECT NAME FROM SALES_LEDGER").fetchall()],
                                 [("Café Noël €",), ("Plain Ltd",)], dsn)
                cases = [
                    ("NAME = ?", "CAFé NOëL €", ["CAF001"]),  # only A-Z ignore case
                    ("NAME = ?", "CAFÉ NOËL €", []),
                    ("NAME LIKE ?", "%€", ["CAF001"]),
                    ("NAME LIKE '%ë%'", None, ["CAF001"]),
                ]
                for condition, value, expected in cases:
                    with self.subTest(dsn=dsn, condition=condition, value=value):
                        params = [] if value is None else [value]
                        got = cursor.execute("SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE " + condition, *params).fetchall()
                        self.assertEqual([r[0] for r in got], expected)
            finally:
                cn.close()

    def test_data_source_keys_in_a_connection_string_without_a_data_source(self):
        dsnless = odbc_env.driver_connection_string(DRIVER, DIR=UTF8_COMPANY, UID="MANAGER")
        for extra, name in (("", "CafÃ© NoÃ«l â‚¬"), (";CodePage=65001", "Café Noël €")):
            cn = connect(dsnless + extra)
            try:
                got = cn.cursor().execute("SELECT NAME FROM SALES_LEDGER WHERE ACCOUNT_REF = 'CAF001'").fetchone()[0]
                self.assertEqual(got, name, extra)
            finally:
                cn.close()

    def test_strict_names_refuses_a_misspelt_column_in_where(self):
        query = "SELECT NAME FROM SALES_LEDGER WHERE NAME = Plain"
        lenient = connect(f"DSN=Cp1252;UID=MANAGER;PWD=")
        strict = connect(f"DSN=Cp1252;UID=MANAGER;PWD=;StrictNames=Yes")
        try:
            self.assertEqual(lenient.cursor().execute(query).fetchall(), [])  # the text 'Plain'
            with self.assertRaises(pyodbc.Error) as raised:
                strict.cursor().execute(query)
            self.assertEqual(raised.exception.args[0], "42S22")
        finally:
            lenient.close()
            strict.close()

    # Bug: with CodePage 65001 LIKE's "_" matches one byte of the stored UTF-8, not one
    # character, so "caf_ %" does not match "Café Noël €" ("caf__ %" does).
    @unittest.expectedFailure
    def test_like_underscore_is_one_character_in_utf8(self):
        cn = connect("DSN=Utf8;UID=MANAGER;PWD=")
        try:
            got = cn.cursor().execute("SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE NAME LIKE ?", "caf_ %").fetchall()
            self.assertEqual([r[0] for r in got], ["CAF001"])
        finally:
            cn.close()


class Cancel(unittest.TestCase):
    def test_cursor_cancel_from_another_thread(self):
        # 50,000 splits times 125 customers with no index for the condition: seconds of scan.
        cn = connect(odbc_env.driver_connection_string(DRIVER, DIR=SYNTHETIC_COMPANY, UID="MANAGER"))
        cursor = cn.cursor()
        outcome = {}

        def execute():
            try:
                cursor.execute("SELECT COUNT(*) FROM AUDIT_SPLIT S, SALES_LEDGER C WHERE S.DETAILS = C.NAME")
                outcome["rows"] = cursor.fetchall()
            except pyodbc.Error as e:
                outcome["error"] = e.args

        thread = threading.Thread(target=execute, daemon=True)
        thread.start()
        # A cancel that arrives before the execution has begun only closes the cursor: repeat it.
        for _ in range(1200):
            cursor.cancel()
            thread.join(0.05)
            if not thread.is_alive():
                break
        self.assertFalse(thread.is_alive(), "the execution did not end after cursor.cancel()")
        self.assertNotIn("rows", outcome)
        self.assertEqual(outcome["error"][0], "HY008")
        self.assertIn("SQLCancel was called for this statement", outcome["error"][1])
        self.assertEqual([tuple(r) for r in cursor.execute("SELECT COUNT(*) FROM SALES_LEDGER").fetchall()], [(125,)])
        cn.close()


def snapshot(directory):
    """{name: (size, mtime, sha256)} of every file in the directory."""
    state = {}
    for name in sorted(os.listdir(directory)):
        path = os.path.join(directory, name)
        info = os.stat(path)
        with open(path, "rb") as f:
            state[name] = (info.st_size, info.st_mtime_ns, hashlib.sha256(f.read()).hexdigest())
    return state


class ReadOnly(unittest.TestCase):
    BATCH = [
        "SELECT * FROM SALES_LEDGER",
        "SELECT * FROM AUDIT_SPLIT ORDER BY DETAILS DESC",
        "SELECT TYPE, COUNT(*), SUM(AMOUNT_PAID) FROM AUDIT_HEADER GROUP BY TYPE HAVING COUNT(*) > 2",
        "SELECT H.INV_REF, S.NAME FROM AUDIT_HEADER H, SALES_LEDGER S WHERE H.SALES_PURCHASE_REF = S.ACCOUNT_REF",
        "SELECT * FROM COMPANY",
        "SELECT * FROM PERIOD",
        "SELECT * FROM TAX_CODE",
        "SELECT * FROM STOCK",
        "SELECT * FROM INVOICE_ITEM",
        "SELECT * FROM INVOICE",
        "SELECT * FROM AUDIT_HISTORY_SPLIT",
        "SELECT * FROM NOMINAL_LEDGER WHERE BALANCE <> 0",
        "SELECT * FROM REMITTANCE",  # a report table: without a report file it has no rows
        "SELECT * FROM VAT_RETURN",
        "SELECT * FROM CATEGORY",  # read from the chart layout files
        "SELECT NAME FROM NO_SUCH_TABLE",
        "DELETE FROM SALES_LEDGER",
        "UPDATE SALES_LEDGER SET BALANCE = 0",
    ]

    def run_batch(self, cn):
        cursor = cn.cursor()
        for sql in self.BATCH:
            try:
                cursor.execute(sql)
                cursor.fetchall()
            except pyodbc.Error:
                pass  # the refused statements must leave the files alone too
        cursor.execute("SELECT NAME FROM SALES_LEDGER WHERE ACCOUNT_REF = ?", "ABB001").fetchall()
        cursor.tables().fetchall()
        cursor.columns(table="AUDIT_HEADER").fetchall()

    def test_queries_change_no_byte_and_create_no_file(self):
        before = snapshot(COMPANY)
        cn = connect()
        self.run_batch(cn)
        self.assertEqual(sorted(os.listdir(COMPANY)), sorted(before))  # nothing created, even while connected
        cn.close()
        self.assertEqual(snapshot(COMPANY), before)

    def test_a_report_file_number_that_names_no_file(self):
        before = snapshot(COMPANY)
        cn = connect(CONNECT + ";UFID=5")
        self.run_batch(cn)
        cn.close()
        self.assertEqual(snapshot(COMPANY), before)

    def test_temporary_files_in_the_company_directory_are_removed(self):
        # UseDataPath puts the statements' temporary files beside the company's own files.
        before = snapshot(COMPANY)
        cn = connect("DSN=DemoTempInData;UID=MANAGER;PWD=")
        self.run_batch(cn)
        cn.close()
        self.assertEqual(snapshot(COMPANY), before)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
