"""Documents, items, stock, projects and fixed assets through pyodbc on a company written by
our company writer: document totals and credit notes, the analysis by tax rate, the item
columns by item kind, reverse charge and discounts, the explosion of assemblies and the
quantities they can be made in, average costs, signed quantities, the projects of purchase
order lines and the next depreciation of fixed assets — with damaged chains and bills of
materials that contain themselves, which must end.

Usage: documents_pyodbc_test.py DRIVER_LIBRARY MKCOMPANY WORK_DIR
"""

import datetime
import json
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import odbc_env  # noqa: E402

pyodbc = odbc_env.import_pyodbc()

DRIVER, MKCOMPANY, WORK = sys.argv[1:4]
COMPANY = os.path.join(WORK, "documents")

# The totals example: the same figures in the foreign and the base amounts.
TOTALS = {"FOREIGN_ITEMS_NET": 100, "FOREIGN_ITEMS_TAX": 17.5, "FOREIGN_CARR_NET": 10, "FOREIGN_CARR_TAX": 1.75,
          "ITEMS_NET": 100, "ITEMS_TAX": 17.5, "CARR_NET": 10, "CARR_TAX": 1.75, "SETTLEMENT_DISC_RATE": 2.5}


def item(tax_code, net, tax=0, **more):
    return dict(tax_code=tax_code, NET_AMOUNT=net, TAX_AMOUNT=tax, **more)


# Six rates, given in two orders; tax codes 11-16 carry the rates 1-6.
SIX_RATES = [item(10 + r, 10 * r, r) for r in range(1, 7)]
SIX_RATES_SHUFFLED = [SIX_RATES[i] for i in (2, 5, 0, 4, 1, 3)]


def stock(code, components=(), **columns):
    return dict(STOCK_CODE=code, components=[{"code": c, "quantity": q} for c, q in components], **columns)


FIXTURE = {
    "tax_codes": [{"code": 1, "rate": 17.5, "description": "Standard"},
                  {"code": 0, "rate": 0, "description": "Zero"},
                  {"code": 5, "rate": 5, "description": "Reduced"},
                  {"code": 10, "rate": 10, "description": "Ten"},
                  {"code": 20, "rate": 20, "description": "Reverse charge", "reverse_charge": 1}]
                 + [{"code": 10 + r, "rate": r, "description": f"Rate {r}"} for r in range(1, 7)],
    "invoices": [
        dict(number=1, INVOICE_TYPE_CODE=0, **TOTALS,
             items=[item(1, 100, 17.5), item(0, 50), item(1, 20, 3.5), item(5, 10, 0.5)]),
        dict(number=2, INVOICE_TYPE_CODE=3, CUST_DISC_RATE=4, **TOTALS,
             items=[dict(kind=0, stock_code="BOLT", quantity=2, tax_code=1, NET_AMOUNT=10, TAX_AMOUNT=1.75)]),
        dict(number=3, items=SIX_RATES),
        dict(number=4, items=SIX_RATES_SHUFFLED),
        # A rate whose net is 0 leaves its slot free for the lower rate after it; a line
        # without a tax code has no rate and counts nowhere.
        dict(number=5, items=[item(10, 0), item(5, 20, 1), item(-1, 99, 9)]),
        # Each kind of line: a product, a text line, a product with a text; then the
        # discount rate's cases, and reverse-charge lines.
        dict(number=6, items=[
            dict(kind=0, stock_code="BOLT", quantity=3, text="never shown"),
            dict(kind=1, text="Fitting on site", stock_code="S1", quantity=1),
            dict(kind=2, stock_code="NUT", quantity=4, text="Cut to size"),
            dict(kind=0, discount_rate=0, FOREIGN_FULL_NET_AMOUNT=200, FOREIGN_NET_AMOUNT=150,
                 FULL_NET_AMOUNT=200, NET_AMOUNT=150),
            dict(kind=0, discount_rate=12.5, FOREIGN_FULL_NET_AMOUNT=200, FOREIGN_NET_AMOUNT=150),
            dict(kind=0, FOREIGN_FULL_NET_AMOUNT=200, FOREIGN_NET_AMOUNT=199.995),
            dict(kind=0, FOREIGN_FULL_NET_AMOUNT=200, null=["FOREIGN_NET_AMOUNT", "NET_AMOUNT"]),
            dict(kind=1, tax_code=20, text="Installation"),
            dict(kind=2, tax_code=20, description="Boiler"),
        ]),
        # A damaged chain: the second line links back to the first.
        dict(number=7, items=[item(1, 10, 1.75), item(1, 20, 3.5, next_item=0)]),
    ],
    "sales_orders": [
        dict(number=1, ORDER_TYPE_CODE=3, **TOTALS,
             items=[dict(kind=0, description="Heat pump", tax_code=20), dict(kind=0, description="Pipe", tax_code=1)]),
    ],
    "purchase_orders": [
        dict(number=1, order_status=2, items=[
            dict(kind=0, description="Heat pump", tax_code=20),
            dict(STOCK_CODE="BOLT", QTY_ORDER=10, QTY_DELIVERED=3, QTY_ALLOCATED_TO_PROJECT=2, project_id=7,
                 cost_code_id=3),
            dict(STOCK_CODE="S1", QTY_ORDER=10, QTY_DELIVERED=3, project_id=7),
            dict(STOCK_CODE="BOLT", QTY_ORDER=10, QTY_DELIVERED=3, project_id=99, cost_code_id=99),
        ]),
        dict(number=2, order_status=7, items=[dict(STOCK_CODE="BOLT", QTY_ORDER=10, QTY_DELIVERED=3,
                                                   QTY_ALLOCATED_TO_PROJECT=1, project_id=7)]),
        dict(number=3, order_status=1, items=[dict(STOCK_CODE="BOLT", QTY_ORDER=10, QTY_DELIVERED=3, project_id=7)]),
    ],
    "projects": [{"PROJECT_ID": 7, "REFERENCE": "KITCHEN", "NAME": "Kitchen refit"}],
    "cost_codes": [{"COST_CODE_ID": 3, "REFERENCE": "LABOUR"}],
    "stock": [
        stock("BOLT", QTY_IN_STOCK=10, LAST_PURCHASE_PRICE=4),
        stock("NUT", QTY_IN_STOCK=0, LAST_PURCHASE_PRICE=1.25),
        # The explosion example: X takes Y (2) and Z; Y takes W (3).
        stock("X", [("Y", 2), ("Z", 1)], RECORD_MODIFY_DATE="2022-01-02"),
        stock("Y", [("W", 3)], RECORD_MODIFY_DATE="2023-05-06"), stock("Z"), stock("W"),
        # What X1 can be made in: Y1 (2 each, 10 in stock, 1 allocated), Z1 (3 each, 7 in stock).
        stock("X1", [("Y1", 2), ("Z1", 3)]), stock("Y1", QTY_IN_STOCK=10, QTY_ALLOCATED=1),
        stock("Z1", QTY_IN_STOCK=7),
        stock("X2", [("Y2", 2), ("Z1", 3)]), stock("Y2", QTY_IN_STOCK=1, IGNORE_STK_LVL_FLAG=1),
        stock("X3", [("Y1", 2), ("Z1", 3)], IGNORE_STK_LVL_FLAG=1),
        # A component the index cannot find has none in stock.
        stock("X4", [("Z1", 3), ("GONE", 1)]),
        # Bills of materials that contain themselves, directly and through another.
        stock("SELF", [("SELF", 1), ("Z1", 3)], QTY_IN_STOCK=5),
        stock("A", [("B", 1)], QTY_IN_STOCK=4), stock("B", [("A", 2)], QTY_IN_STOCK=6),
        # Fifty components: more items than the first look-ups of an explosion search for one
        # by one, so that a whole explosion reads the stock index in one pass.
        stock("WIDE", [(f"Q{n:02}", 1) for n in range(49)] + [("NOWHERE", 1)]),
        *[stock(f"Q{n:02}", [("Z1", 2)] if n == 7 else []) for n in range(49)],
        # Fourteen levels, for the indent that stops growing at 22 blanks.
        *[stock(f"L{n:02}", [(f"L{n + 1:02}", 1)]) for n in range(13)], stock("L13"),
    ],
    "stock_transactions": [
        {"stock_code": "BOLT", "type": "AI", "date": "2010-01-01", "quantity": 6, "QTY_USED": 1, "cost_price": 2},
        {"stock_code": "BOLT", "type": "GI", "date": "2010-01-02", "quantity": 5, "cost_price": 3},
        {"stock_code": "BOLT", "type": "AO", "date": "2010-01-03", "quantity": 4, "cost_price": 9},
        {"stock_code": "NUT", "type": "DI", "date": "2010-01-04", "quantity": 4, "cost_price": 1},
    ],
    "fixed_assets": [
        {"ASSET_REF": f"SL{i}", "DEP_METHOD_CODE": 1, "COST_PRICE": 1000, "DEP_RATE": 10, "NET_BOOK": book}
        for i, book in enumerate((916.70, 908.37, 900.00, 5.00))
    ] + [
        {"ASSET_REF": "RB", "DEP_METHOD_CODE": 2, "COST_PRICE": 1000, "DEP_RATE": 20, "NET_BOOK": 1000},
        {"ASSET_REF": "WO", "DEP_METHOD_CODE": 3, "COST_PRICE": 1000, "NET_BOOK": 123.45},
        {"ASSET_REF": "NONE", "DEP_METHOD_CODE": 0, "COST_PRICE": 1000, "DEP_RATE": 10, "NET_BOOK": 500},
        {"ASSET_REF": "DAMAGED", "DEP_METHOD_CODE": 1, "COST_PRICE": 1000, "DEP_RATE": 10, "null": ["NET_BOOK"]},
        {"ASSET_REF": "OLD", "DEP_METHOD_CODE": 1, "COST_PRICE": 1e9, "DEP_RATE": 1e-6, "NET_BOOK": 0.5},
    ],
    "tables": {
        "PROJECT_ONLY_TRAN": [{"PROJECT_TRAN_ID": 1, "stored": {"TYPE": 2, "QUANTITY": 3, "TAX_AMOUNT": 0.6}},
                              {"PROJECT_TRAN_ID": 2, "stored": {"TYPE": 1, "QUANTITY": 3, "TAX_AMOUNT": 0.6}}],
    },
}


def setUpModule():
    odbc_env.fresh_work(WORK)
    path = COMPANY + ".json"
    with open(path, "w") as f:
        json.dump(FIXTURE, f)
    odbc_env.make_company(MKCOMPANY, "from-json", path, COMPANY, "--force")
    odbc_env.setup(os.path.join(WORK, "odbc"), DRIVER, {})


class Documents(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cn = pyodbc.connect(odbc_env.driver_connection_string(DRIVER, DIR=COMPANY, UID="MANAGER"))

    @classmethod
    def tearDownClass(cls):
        cls.cn.close()

    def rows(self, sql):
        return [tuple(r) for r in self.cn.cursor().execute(sql).fetchall()]

    def one(self, sql):
        rows = self.rows(sql)
        self.assertEqual(len(rows), 1, sql)
        return rows[0]

    def assertRowsAlmostEqual(self, actual, expected):
        self.assertEqual(len(actual), len(expected), actual)
        for a, e in zip(actual, expected):
            self.assertEqual(len(a), len(e))
            for x, y in zip(a, e):
                if isinstance(y, float) and x is not None:
                    self.assertAlmostEqual(x, y, places=9, msg=(a, e))
                else:
                    self.assertEqual(x, y, (a, e))


TOTAL_COLUMNS = ("FOREIGN_ITEMS_GROSS, FOREIGN_CARR_GROSS, FOREIGN_INVOICE_NET, FOREIGN_INVOICE_TAX, "
                 "FOREIGN_INVOICE_GROSS, FOREIGN_SETTLEMENT_DISC_AMOUNT, FOREIGN_SETTLEMENT_TOTAL, ITEMS_GROSS, "
                 "CARR_GROSS, INVOICE_NET, INVOICE_TAX, INVOICE_GROSS, SETTLEMENT_DISC_AMOUNT, SETTLEMENT_TOTAL")
EXAMPLE_TOTALS = (117.5, 11.75, 110.0, 19.25, 129.25, 2.5, 126.75) * 2
ANALYSIS = ", ".join(f"TAX_RATE_{i}, NET_AMOUNT_{i}, TAX_AMOUNT_{i}" for i in range(1, 6))


class DocumentTotals(Documents):
    def test_totals_of_an_invoice_a_credit_note_and_a_sales_order_of_type_3(self):
        self.assertEqual(self.one(f"SELECT {TOTAL_COLUMNS} FROM INVOICE WHERE INVOICE_NUMBER = 1"), EXAMPLE_TOTALS)
        # An invoice of type 3 shows its amounts negated, the settlement rate as stored; a
        # sales order keeps its signs whatever its type.
        self.assertEqual(self.one(f"SELECT {TOTAL_COLUMNS}, ITEMS_NET, CUST_DISC_RATE, SETTLEMENT_DISC_RATE "
                                  "FROM INVOICE WHERE INVOICE_NUMBER = 2"),
                         tuple(-v for v in EXAMPLE_TOTALS) + (-100.0, -4.0, 2.5))
        self.assertEqual(self.one(f"SELECT {TOTAL_COLUMNS} FROM SALES_ORDER"), EXAMPLE_TOTALS)

    def test_analysis_by_tax_rate(self):
        six = (6.0, 60.0, 6.0, 5.0, 50.0, 5.0, 4.0, 40.0, 4.0, 3.0, 30.0, 3.0, 2.0, 20.0, 2.0)
        cases = [
            (1, (17.5, 120.0, 21.0, 5.0, 10.0, 0.5, 0.0, 50.0, 0.0) + (0.0,) * 6),
            (2, (17.5, -10.0, -1.75) + (0.0,) * 12),  # a credit note's lines count negated
            (3, six),
            (4, six),
            (5, (5.0, 20.0, 1.0) + (0.0,) * 12),
            (7, (17.5, 30.0, 5.25) + (0.0,) * 12),  # the looping chain counts each line once
        ]
        for number, expected in cases:
            with self.subTest(invoice=number):
                self.assertEqual(self.one(f"SELECT {ANALYSIS} FROM INVOICE WHERE INVOICE_NUMBER = {number}"),
                                 expected)

    def test_a_looping_item_chain_ends(self):
        self.assertEqual(self.rows("SELECT I.INVOICE_NUMBER, T.NET_AMOUNT FROM INVOICE I, INVOICE_ITEM T "
                                   "WHERE T.INVOICE_NUMBER = I.INVOICE_NUMBER AND I.INVOICE_NUMBER = 7"),
                         [(7, 10.0), (7, 20.0)])


class Items(Documents):
    def invoice_6(self, columns):
        return self.rows(f"SELECT {columns} FROM INVOICE_ITEM WHERE INVOICE_NUMBER = 6 ORDER BY ITEM_NUMBER")

    def test_columns_by_item_kind(self):
        self.assertEqual(self.invoice_6("SERVICE_FLAG, STOCK_CODE, QUANTITY, TEXT")[:3],
                         [(0, "BOLT", 3.0, None), (1, None, None, "Fitting on site"), (2, "NUT", 4.0, "Cut to size")])

    def test_discount_rate_and_amount(self):
        self.assertEqual(self.invoice_6("DISCOUNT_RATE, DISCOUNT_AMOUNT, FOREIGN_DISCOUNT_AMOUNT")[3:7],
                         [(25.0, 50.0, 50.0), (12.5, 0.0, 50.0), (0.0, 0.0, 0.01), (None, None, None)])

    def test_reverse_charge_lines(self):
        # A text line's text and a sales product line's description get "* " in front; a
        # product line without a text shows "* " alone (delivered without its trailing
        # blank, as every text is); purchases never show it.
        self.assertEqual(self.invoice_6("SERVICE_FLAG, DESCRIPTION, TEXT")[7:],
                         [(1, "", "* Installation"), (2, "Boiler", "*")])
        self.assertEqual(self.rows("SELECT DESCRIPTION FROM SOP_ITEM ORDER BY ITEM_NUMBER"),
                         [("* Heat pump",), ("Pipe",)])
        self.assertEqual(self.one("SELECT DESCRIPTION FROM POP_ITEM WHERE ORDER_NUMBER = 1 AND ITEM_NUMBER = 1"),
                         ("Heat pump",))

    def test_credit_note_line_alone_and_joined_to_its_note(self):
        self.assertEqual(self.one("SELECT QUANTITY, NET_AMOUNT, GROSS_AMOUNT FROM INVOICE_ITEM WHERE INVOICE_NUMBER = 2"),
                         (2.0, 10.0, 11.75))
        self.assertEqual(self.one("SELECT T.QUANTITY, T.NET_AMOUNT, T.GROSS_AMOUNT FROM INVOICE I, INVOICE_ITEM T "
                                  "WHERE T.INVOICE_NUMBER = I.INVOICE_NUMBER AND I.INVOICE_NUMBER = 2"),
                         (-2.0, -10.0, -11.75))

    def test_projects_of_purchase_order_lines(self):
        # Order 1 is open (status 2): a stock line commits what is still to come plus what is
        # allocated, another line its quantity, a line of a project not found the same; order
        # 2 (status 7) counts from what was delivered, order 3 (status 1) nothing. The same
        # through the order's link.
        expected = [(1, 2, "KITCHEN", "Kitchen refit", "LABOUR", 9.0), (1, 3, "KITCHEN", "Kitchen refit", "", 10.0),
                    (1, 4, "", "", "", 7.0), (2, 1, "KITCHEN", "Kitchen refit", "", 1.0),
                    (3, 1, "KITCHEN", "Kitchen refit", "", 0.0)]
        columns = "ORDER_NUMBER, ITEM_NUMBER, PROJECT_REF, PROJECT_NAME, COST_CODE_REF, QTY_COMMITTED_TO_PROJECT"
        self.assertEqual(self.rows(f"SELECT {columns} FROM POP_ITEM WHERE ITEM_NUMBER > 1 OR ORDER_NUMBER > 1 "
                                   "ORDER BY ORDER_NUMBER, ITEM_NUMBER"), expected)
        linked = ", ".join("T." + c for c in columns.split(", "))
        self.assertEqual(self.rows(f"SELECT {linked} FROM PURCHASE_ORDER O, POP_ITEM T "
                                   "WHERE T.ORDER_NUMBER = O.ORDER_NUMBER AND (T.ITEM_NUMBER > 1 OR O.ORDER_NUMBER > 1) "
                                   "ORDER BY 1, 2"), expected)


class OrderStatus(Documents):
    def test_order_status_codes_and_texts(self):
        self.assertEqual(self.rows("SELECT ORDER_NUMBER, ORDER_STATUS_CODE, ORDER_STATUS, DELIVERY_STATUS_CODE, "
                                   "DELIVERY_STATUS FROM PURCHASE_ORDER ORDER BY ORDER_NUMBER"),
                         [(1, 5, "On Order", 0, ""), (2, 3, "Cancelled", 1, "Part"), (3, 0, "", 0, "")])


class Stock(Documents):
    def explosion(self, assembly):
        return self.rows("SELECT ASSEMBLY_CODE, COMPONENT_CODE, COMPONENT_LEVEL, COMPONENT_QTY, COMPONENT_CODE_INDENT "
                         f"FROM STOCK_COMP WHERE ASSEMBLY_CODE = '{assembly}'")

    EXPLOSIONS = {
        "X": [("X", "Y", 0, 2.0, "Y"), ("X", "W", 1, 6.0, "  W"), ("X", "Z", 0, 1.0, "Z")],
        "Y": [("Y", "W", 0, 3.0, "W")],
        # Components already being exploded are listed, not exploded again.
        "SELF": [("SELF", "SELF", 0, 1.0, "SELF"), ("SELF", "Z1", 0, 3.0, "Z1")],
        "A": [("A", "B", 0, 1.0, "B"), ("A", "A", 1, 2.0, "  A")],
        "B": [("B", "A", 0, 2.0, "A"), ("B", "B", 1, 2.0, "  B")],
        # A component the index cannot find is listed.
        "X4": [("X4", "Z1", 0, 3.0, "Z1"), ("X4", "GONE", 0, 1.0, "GONE")],
        "WIDE": [("WIDE", f"Q{n:02}", 0, 1.0, f"Q{n:02}") for n in range(8)] + [("WIDE", "Z1", 1, 2.0, "  Z1")]
                + [("WIDE", f"Q{n:02}", 0, 1.0, f"Q{n:02}") for n in range(8, 49)] + [("WIDE", "NOWHERE", 0, 1.0, "NOWHERE")],
    }

    def test_explosion_of_assemblies(self):
        for assembly, expected in self.EXPLOSIONS.items():
            with self.subTest(assembly=assembly):
                self.assertEqual(self.explosion(assembly), expected)
        deep = self.explosion("L00")
        self.assertEqual([(r[2], r[4]) for r in deep[10:]],
                         [(10, " " * 20 + "L11"), (11, " " * 22 + "L12"), (12, " " * 22 + "L13")])

    def test_stored_columns_of_the_item_in_the_buffer(self):
        # A component's row shows the stored columns of the item whose slot lists it: the
        # assembly at level 0, the sub-assembly below it, the assembly again once it is back.
        self.assertEqual(self.rows("SELECT COMPONENT_CODE, COMPONENT_LEVEL, RECORD_MODIFY_DATE FROM STOCK_COMP "
                                   "WHERE ASSEMBLY_CODE = 'X'"),
                         [("Y", 0, datetime.datetime(2022, 1, 2)), ("W", 1, datetime.datetime(2023, 5, 6)),
                          ("Z", 0, datetime.datetime(2022, 1, 2))])

    def test_every_assembly_explodes_in_index_order(self):
        # Items without components give no rows; sub-assemblies give their own explosion too.
        # The whole table is the same explosions as each assembly alone, found in the stock
        # index code by code at first and then from one pass over it.
        rows = self.rows("SELECT ASSEMBLY_CODE, COMPONENT_CODE, COMPONENT_LEVEL, COMPONENT_QTY, COMPONENT_CODE_INDENT "
                         "FROM STOCK_COMP")
        assemblies = []
        for row in rows:
            if not assemblies or assemblies[-1] != row[0]:
                assemblies.append(row[0])
        self.assertEqual(assemblies, ["A", "B"] + [f"L{n:02}" for n in range(13)] + ["Q07", "SELF", "WIDE", "X", "X1",
                                                                                     "X2", "X3", "X4", "Y"])
        for assembly, expected in self.EXPLOSIONS.items():
            with self.subTest(assembly=assembly):
                self.assertEqual([r for r in rows if r[0] == assembly], expected)
        self.assertEqual(len(rows), 2 + 2 + 91 + 1 + 2 + 51 + 3 + 2 * 4 + 1)

    def test_quantity_that_can_be_made_up(self):
        self.assertRowsAlmostEqual(
            self.rows("SELECT STOCK_CODE, QTY_MAKEUP, HAS_NO_COMPONENT, HAS_BOM FROM STOCK "
                      "WHERE STOCK_CODE IN ('X1', 'X2', 'X3', 'X4', 'SELF', 'A', 'Z1') ORDER BY STOCK_CODE"),
            [("A", 8.0, 0, "Y"), ("SELF", 7 / 3, 0, "Y"), ("X1", 7 / 3, 0, "Y"), ("X2", 7 / 3, 0, "Y"),
             ("X3", 0.0, 0, "Y"), ("X4", 0.0, 0, "Y"), ("Z1", 0.0, 1, "")])

    def test_average_cost_and_signed_transaction_quantities(self):
        self.assertEqual(self.rows("SELECT STOCK_CODE, AVERAGE_COST_PRICE FROM STOCK WHERE STOCK_CODE IN ('BOLT', 'NUT') "
                                   "ORDER BY STOCK_CODE"), [("BOLT", 2.5), ("NUT", 1.25)])
        self.assertEqual(self.rows("SELECT TYPE, QUANTITY FROM STOCK_TRAN"),
                         [("AI", 6.0), ("GI", 5.0), ("AO", -4.0), ("DI", 4.0)])
        self.assertEqual(self.rows("SELECT TYPE, QUANTITY, TAX_AMOUNT FROM PROJECT_ONLY_TRAN"),
                         [("SC", -3.0, -0.6), ("SI", 3.0, 0.6)])


class FixedAssets(Documents):
    def test_next_depreciation(self):
        self.assertEqual(self.rows("SELECT ASSET_REF, DEP_NEXT FROM FIXED_ASSET ORDER BY ASSET_REF"),
                         [("DAMAGED", None), ("NONE", 0.0), ("OLD", 0.5), ("RB", 18.42), ("SL0", 8.33),
                          ("SL1", 8.37), ("SL2", 8.33), ("SL3", 5.0), ("WO", 123.45)])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)
