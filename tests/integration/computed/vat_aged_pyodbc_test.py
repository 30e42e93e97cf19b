"""The VAT return rows of AUDIT_VAT and the aged-debt columns of the audit trail through
pyodbc, on companies written by our company writer: the boxes of sales and purchases with and
without tax under standard, cash and flat-rate accounting, splits left out of the return,
the ageing buckets of each ageing method around 31 March 2010, the payment date with
allocations on either side of it, the money rounding, paid status with disputes, and the bank
reconciliation flag.

Usage: vat_aged_pyodbc_test.py DRIVER_LIBRARY MKCOMPANY WORK_DIR
"""

import datetime
import json
import os
import shutil
import struct
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import odbc_env  # noqa: E402

pyodbc = odbc_env.import_pyodbc()

DRIVER, MKCOMPANY, WORK = sys.argv[1:4]


def day(text):
    """The day number of a yyyy-mm-dd date (1 is 1 January 1970)."""
    return (datetime.date.fromisoformat(text) - datetime.date(1970, 1, 1)).days + 1


AGED = day("2010-03-31")  # 14700
AGEING = f"AGEDDATE={AGED}"
PAYMENT = f"AGEDDATE={AGED};PYMTDATE={AGED}"


def split(nominal, net, tax=0, **more):
    return dict(nominal=nominal, net=net, tax=tax, **more)


def tran(id_, type_, date, ref, splits, **more):
    return dict(id=id_, type=type_, date=date, reference=ref, splits=splits, **more)


def sale(id_, date, ref, net=100, tax=17.5, code=1, account="A001", **more):
    return tran(id_, "SI", date, ref, [split("4000", net, tax, tax_code=code)], account=account, **more)


def receipt(id_, date, amount, account="A001", **more):
    return tran(id_, "SR", date, "PAY", [split("1200", amount)], account=account, bank="1200", **more)


def pay(payment, invoice, amount, date, **more):
    return dict(payment=payment, invoice=invoice, amount=amount, date=date, **more)


def ageing(method):
    limits = {f"SALES_AGED_PERIOD_{i}": 30 * i for i in range(1, 5)}
    return {"NAME": "Aged Ltd", "SALES_AGE_BY_MONTH": method, **limits}


NOMINAL = [
    {"ACCOUNT_REF": "1100", "NAME": "Debtors Control", "ACCOUNT_TYPE": 4},
    {"ACCOUNT_REF": "2100", "NAME": "Creditors Control", "ACCOUNT_TYPE": 4},
    {"ACCOUNT_REF": "2200", "NAME": "Sales Tax", "ACCOUNT_TYPE": 4},
    {"ACCOUNT_REF": "2201", "NAME": "Purchase Tax", "ACCOUNT_TYPE": 4},
    {"ACCOUNT_REF": "1200", "NAME": "Bank Current", "ACCOUNT_TYPE": 2},
    {"ACCOUNT_REF": "1210", "NAME": "Bank Deposit", "ACCOUNT_TYPE": 2},
    {"ACCOUNT_REF": "4000", "NAME": "Sales"},
    {"ACCOUNT_REF": "5000", "NAME": "Purchases"},
]
CONTROL = {"NOM_DEBTORS": "1100", "NOM_CREDITORS": "2100", "NOM_TAX_SALES": "2200", "NOM_TAX_PURCHASE": "2201"}
TAX_CODES = [
    {"code": 0, "rate": 0, "description": "Zero"},
    {"code": 1, "rate": 17.5, "description": "Standard"},
    {"code": 8, "rate": 17.5, "description": "EC purchases", "euro_purchase": 1, "related_code": 1},
    {"code": 9, "rate": 0, "description": "Outside the scope", "vat_include": 0},
]


def company(settings, transactions, allocations=(), **more):
    return {
        "company": settings,
        "settings": {"financial_year": 2009, "start_month": 4},
        "tax_codes": TAX_CODES,
        "nominal": NOMINAL,
        "control_accounts": CONTROL,
        "customers": [{"ACCOUNT_REF": "A001", "NAME": "Alpha"}, {"ACCOUNT_REF": "B002", "NAME": "Beta"}],
        "suppliers": [{"ACCOUNT_REF": "S001", "NAME": "Supplies"}],
        "banks": [{"ACCOUNT_REF": "1200", "NAME": "Bank Current"},
                  {"ACCOUNT_REF": "1210", "NAME": "Bank Deposit", "suppressed": True}],
        "transactions": transactions,
        "allocations": list(allocations),
        **more,
    }


def bank(id_, ref, flag=None, type_="BR", bank_code="1200", **more):
    t = tran(id_, type_, "2010-03-06", ref, [split("4000", 40, 0)], bank=bank_code, **more)
    if flag is not None:
        t["bank_flag"] = flag
    return t


# Standard accounting, ageing by days: the worked examples, splits left out of the return,
# allocations either side of the payment date, the rounding of what is owed, disputes and the
# bank flags.
STANDARD = company(ageing(0), [
    sale("age1", "2010-03-21", "AGE1"),
    sale("age2", "2010-02-14", "AGE2"),
    sale("age3", "2010-04-02", "AGE3"),
    tran("crn", "SC", "2010-03-21", "CRN1", [split("4000", 20, 3.5, tax_code=1)], account="A001"),
    sale("zero", "2010-03-10", "ZERO", 200, 0, code=0),
    sale("out", "2010-03-10", "OUT", 50, 0, code=9),
    sale("nocode", "2010-03-10", "NOCODE", 50, 0, code=-1),
    tran("c150", "SI", "2010-03-10", "C150", [split("4000", 50, 0, stored_tax_code=150)], account="A001"),
    sale("gone", "2010-03-10", "GONE", deleted=True),
    sale("hidden", "2010-03-10", "HIDDEN", suppressed=True),
    tran("pi", "PI", "2010-03-12", "PINV", [split("5000", 60, 10.5, tax_code=1)], account="S001"),
    tran("ec", "PI", "2010-03-12", "ECPI", [split("5000", 1000, 0, tax_code=8)], account="S001"),
    sale("paid", "2010-03-01", "PAID"),
    receipt("before", "2010-03-10", 50),
    receipt("after", "2010-04-05", 67.5),
    tran("poa", "SA", "2010-04-05", "POA", [split("1200", 30)], account="A001", bank="1200"),
    sale("part", "2010-03-01", "PART"),
    receipt("partpay", "2010-03-05", 50),
    sale("disp", "2010-03-01", "DISP", disputed=True),
    tran("dispp", "SI", "2010-03-01", "DISPP", [split("4000", 100, 17.5, tax_code=1, disputed=True)],
         account="A001", disputed=True),
    sale("dispf", "2010-03-01", "DISPF", disputed=True),
    receipt("disppay", "2010-03-05", 167.5),
    tran("fx", "SI", "2010-03-21", "FX", [split("4000", 100, 17.5, tax_code=1, foreign_net=200, foreign_tax=35)],
         account="A001"),
    receipt("fxpay", "2010-03-22", 58.75),
    # What is owed rounds to the penny: 0.00492 up, 0.125 up, -0.005 to 0, -0.00516 to -0.01;
    # and an amount past a 32-bit count of pennies.
    sale("r1", "2010-03-21", "R1", 1, 0, account="B002"),
    sale("r2", "2010-03-21", "R2", 0.125, 0, account="B002"),
    sale("r3", "2010-03-21", "R3", 1, 0, account="B002"),
    sale("r4", "2010-03-21", "R4", 1, 0, account="B002"),
    sale("big", "2010-03-21", "BIG", 21474836.475, 0, account="B002"),
    receipt("rpay", "2010-03-21", 3.00515625, account="B002"),
    bank("br_r", "BRR", "R"), bank("br_c", "BRC", "C"), bank("br_n", "BRN", "N"), bank("br_0", "BR0"),
    bank("br_del", "BRDEL", "R", deleted=True), bank("br_hid", "BRHID", "R", suppressed=True),
    bank("br_dep", "BRDEP", "R", bank_code="1210"), bank("br_nom", "BRNOM", "R", bank_code="4000"),
    bank("jd_bank", "JDB", "R", type_="JD"), bank("jd_nom", "JDN", "R", type_="JD", bank_code="4000"),
], [
    pay("before", "paid", 50, "2010-03-10"),
    pay("after", "paid", 67.5, "2010-04-05"),
    pay("partpay", "part", 50, "2010-03-05"),
    pay("disppay", "dispp", 50, "2010-03-05"),
    pay("disppay", "dispf", 117.5, "2010-03-05"),
    pay("fxpay", "fx", 58.75, "2010-03-22", foreign_amount=100),
    pay("rpay", "r1", 0.995078125, "2010-03-21"),
    pay("rpay", "r3", 1.005, "2010-03-21"),
    pay("rpay", "r4", 1.00515625, "2010-03-21"),
])

# Flat-rate accounting at 12.5 %.
FLAT = company({"NAME": "Flat Ltd", "VAT_CASH": 2, "FLAT_RATE_VAT_PERCENT": 12.5},
               [sale("si", "2010-03-21", "FLAT")])

# Cash accounting: the return takes receipts and payments rather than invoices.
CASH = company({"NAME": "Cash Ltd", "VAT_CASH": 1}, [
    sale("si", "2010-03-01", "CINV"),
    tran("sr", "SR", "2010-03-10", "CREC", [split("1200", 100, 17.5, tax_code=1)], account="A001", bank="1200"),
    tran("ec", "PI", "2010-03-12", "CEC", [split("5000", 1000, 0, tax_code=8)], account="S001"),
])

# The same sales for the two other ageing methods.
METHOD_SALES = [sale("mar3", "2010-03-03", "MAR3"), sale("jan31", "2010-01-31", "JAN31"),
                sale("apr2", "2010-04-02", "APR2"), sale("feb14", "2010-02-14", "FEB14")]
BY_MONTHS = company(ageing(1), METHOD_SALES)
FROM_MONTH_END = company(ageing(2), METHOD_SALES)

COMPANIES = {"standard": STANDARD, "flat": FLAT, "cash": CASH, "months": BY_MONTHS, "month_end": FROM_MONTH_END}


def setUpModule():
    global CONFIG
    CONFIG = odbc_env.fresh_work(WORK)
    os.environ["LC_ALL"] = "C"  # not English (Ireland): cash accounting takes mode 2
    for name, fixture in COMPANIES.items():
        path = os.path.join(WORK, name)
        with open(path + ".json", "w") as f:
            json.dump(fixture, f)
        odbc_env.make_company(MKCOMPANY, "from-json", path + ".json", path, "--force")
    odbc_env.setup(os.path.join(WORK, "odbc"), DRIVER, {})


def connect(name="standard", keys=""):
    text = odbc_env.driver_connection_string(DRIVER, DIR=os.path.join(WORK, name), UID="MANAGER")
    return pyodbc.connect(text + (";" + keys if keys else ""))


def rows(sql, name="standard", keys=""):
    with connect(name, keys) as cn:
        return [tuple(r) for r in cn.cursor().execute(sql).fetchall()]


def by_ref(sql, name="standard", keys=""):
    """{INV_REF: the rest of the row} of a query whose first column is INV_REF."""
    result = {}
    for row in rows(sql, name, keys):
        result.setdefault(row[0], []).append(row[1:] if len(row) > 2 else row[1])
    return result


VAT_ROWS = "SELECT INV_REF, VAT_BOX, AMOUNT FROM AUDIT_VAT ORDER BY SPLIT_NUMBER, VAT_BOX DESC"


class VatReturnRows(unittest.TestCase):
    def test_boxes_of_sales_and_purchases_under_standard_accounting(self):
        vat = by_ref(VAT_ROWS)
        self.assertEqual(vat["AGE1"], [(6, 100.0), (1, 17.5)])
        self.assertEqual(vat["ZERO"], [(6, 200.0)])          # no tax: one row
        self.assertEqual(vat["CRN1"], [(6, -20.0), (1, -3.5)])  # a credit takes its amounts off
        self.assertEqual(vat["PINV"], [(7, 60.0), (4, 10.5)])
        # An EC purchase: the acquisition's VAT at the related code's rate, due and reclaimed.
        self.assertEqual(vat["ECPI"], [(9, 1000.0), (7, 1000.0), (4, 175.0), (2, 175.0)])
        # Outside the return: a code not included, no code, a code past the table, deleted or
        # suppressed transactions, receipts and payments under standard accounting.
        for ref in ("OUT", "NOCODE", "C150", "GONE", "HIDDEN", "PAY", "POA"):
            self.assertNotIn(ref, vat)

    def test_row_descriptions_categories_and_the_splits_vat_flag(self):
        self.assertEqual(rows(
            "SELECT INV_REF, VAT_BOX, VAT_TRAN, VAT_TRAN_NAME, VAT_INCLUDE, AMOUNT_INVOICE, AMOUNT_CREDIT, "
            "AMOUNT_BANK, AMOUNT_JOURNAL, VAT_FLAG FROM AUDIT_VAT WHERE INV_REF IN ('AGE1', 'CRN1') "
            "ORDER BY SPLIT_NUMBER, VAT_BOX"),
            [("AGE1", 1, 1, "Sales Invoice", 1, 17.5, 0.0, 0.0, 0.0, "N"),
             ("AGE1", 6, 1, "Sales Invoice", 1, 100.0, 0.0, 0.0, 0.0, "N"),
             ("CRN1", 1, 2, "Sales Credit", 1, 0.0, -3.5, 0.0, 0.0, "N"),
             ("CRN1", 6, 2, "Sales Credit", 1, 0.0, -20.0, 0.0, 0.0, "N")])
        flags = dict(rows("SELECT INV_REF, VAT_FLAG FROM AUDIT_SPLIT WHERE TYPE = 'SI'"))
        self.assertEqual({ref: flags[ref] for ref in ("AGE1", "OUT", "NOCODE", "C150", "GONE", "HIDDEN")},
                         {"AGE1": "N", "OUT": "-", "NOCODE": "-", "C150": "-", "GONE": "-", "HIDDEN": "-"})

    def test_a_quarters_return_and_the_rows_reached_from_their_headers(self):
        self.assertEqual(rows(
            "SELECT VAT_BOX, SUM(AMOUNT) FROM AUDIT_VAT WHERE DATE BETWEEN {d '2010-03-01'} AND {d '2010-03-31'} "
            "AND INV_REF IN ('AGE1', 'CRN1', 'ZERO', 'PINV') GROUP BY VAT_BOX"),
            [(1, 14.0), (4, 10.5), (6, 280.0), (7, 60.0)])
        alone = rows("SELECT SPLIT_NUMBER, VAT_BOX, AMOUNT FROM AUDIT_VAT ORDER BY SPLIT_NUMBER, VAT_BOX")
        joined = rows("SELECT V.SPLIT_NUMBER, V.VAT_BOX, V.AMOUNT FROM AUDIT_HEADER H, AUDIT_VAT V "
                      "WHERE V.HEADER_NUMBER = H.HEADER_NUMBER ORDER BY V.SPLIT_NUMBER, V.VAT_BOX")
        self.assertEqual(joined, alone)

    def test_flat_rate_sales_give_their_gross_and_the_flat_rate_vat(self):
        self.assertEqual(rows("SELECT VAT_BOX, AMOUNT FROM AUDIT_VAT ORDER BY VAT_BOX DESC", "flat"),
                         [(6, 117.5), (1, 14.69)])

    def test_cash_accounting_counts_receipts_not_invoices(self):
        self.assertEqual(rows("SELECT INV_REF, VAT_BOX, AMOUNT, VAT_TRAN_NAME FROM AUDIT_VAT "
                              "WHERE TYPE <> 'PI' ORDER BY VAT_BOX", "cash"),
                         [("CREC", 1, 17.5, "SalesReceipt"), ("CREC", 6, 100.0, "SalesReceipt")])
        # Outside Ireland with the cash calculation on, EC purchase invoices stay in the return;
        # with it off they go.
        ec = "SELECT COUNT(*) FROM AUDIT_VAT WHERE INV_REF = 'CEC'"
        self.assertEqual(rows(ec, "cash"), [(4,)])
        vorn = os.path.join(CONFIG, "VORN.INI")
        with open(vorn, "w") as f:
            f.write("[VOKA]\nVATCashCalculation=0\n")
        try:
            self.assertEqual(rows(ec, "cash"), [(0,)])
        finally:
            os.remove(vorn)


AGED_COLUMNS = ("AGED_BALANCE, AGED_FUTURE, AGED_CURRENT, AGED_30, AGED_60, AGED_90, AGED_OLDER, "
                "AGED_CUM_CURRENT, AGED_CUM_30, AGED_CUM_60, AGED_CUM_90")


def aged(ref, name="standard", keys=AGEING, table="AUDIT_HEADER", columns=AGED_COLUMNS):
    found = rows(f"SELECT {columns} FROM {table} WHERE INV_REF = '{ref}'", name, keys)
    assert len(found) == 1, (ref, found)
    return found[0]


class AgedBalances(unittest.TestCase):
    def test_buckets_by_days_on_31_march_2010(self):
        self.assertEqual(aged("AGE1"), (117.5, 0, 117.5, 0, 0, 0, 0, 117.5, 0, 0, 0))
        self.assertEqual(aged("AGE2"), (117.5, 0, 0, 117.5, 0, 0, 0, 117.5, 117.5, 0, 0))  # 45 days
        self.assertEqual(aged("AGE3"), (117.5, 117.5, 0, 0, 0, 0, 0, 0, 0, 0, 0))        # future
        self.assertEqual(aged("CRN1"), (-23.5, 0, -23.5, 0, 0, 0, 0, -23.5, 0, 0, 0))

    def test_buckets_by_calendar_months_and_from_the_month_end(self):
        columns = "AGED_FUTURE, AGED_CURRENT, AGED_30, AGED_60"
        months = {ref: aged(ref, "months", columns=columns) for ref in ("MAR3", "JAN31", "APR2", "FEB14")}
        self.assertEqual(months, {"MAR3": (0, 117.5, 0, 0), "JAN31": (0, 0, 0, 117.5),
                                  "APR2": (117.5, 0, 0, 0), "FEB14": (0, 0, 117.5, 0)})
        month_end = {ref: aged(ref, "month_end", columns=columns) for ref in ("MAR3", "JAN31", "APR2", "FEB14")}
        self.assertEqual(month_end, {"MAR3": (0, 117.5, 0, 0), "JAN31": (0, 0, 117.5, 0),
                                     "APR2": (117.5, 0, 0, 0), "FEB14": (0, 0, 117.5, 0)})

    def test_the_payment_date_counts_only_allocations_made_by_then(self):
        # Fully paid by the stored amounts; at 31 March the allocation of 5 April is still owed.
        self.assertEqual(aged("PAID", columns="AGED_BALANCE, PAID_STATUS"), (0.0, ""))
        self.assertEqual(aged("PAID", keys=PAYMENT, columns="AGED_BALANCE, AGED_30, PAID_STATUS"), (67.5, 67.5, "p"))
        self.assertEqual(aged("PAID", keys=PAYMENT, table="AUDIT_SPLIT", columns="AGED_BALANCE"), (67.5,))
        # A payment on account made after the payment date was not there yet.
        self.assertEqual(aged("POA", columns="AGED_BALANCE, AGED_FUTURE"), (-30.0, -30.0))
        self.assertEqual(aged("POA", keys=PAYMENT, columns="AGED_BALANCE, AGED_FUTURE"), (0.0, 0.0))
        # The other split tables show the stored amounts' status whatever the payment date.
        self.assertEqual(rows("SELECT PAID_STATUS FROM AUDIT_VAT WHERE INV_REF = 'PAID'", keys=PAYMENT), [("",), ("",)])

    def test_foreign_amounts_age_beside_the_home_ones(self):
        columns = "AGED_BALANCE, FOREIGN_AGED_BALANCE, FOREIGN_AGED_CURRENT, FOREIGN_AGED_CUM_CURRENT"
        self.assertEqual(aged("FX", columns=columns), (58.75, 135.0, 135.0, 135.0))
        self.assertEqual(aged("FX", keys=PAYMENT, table="AUDIT_SPLIT", columns=columns), (58.75, 135.0, 135.0, 135.0))

    def test_what_is_owed_is_rounded_to_the_penny(self):
        owed = dict(rows("SELECT INV_REF, AGED_BALANCE FROM AUDIT_SPLIT WHERE ACCOUNT_REF = 'B002' AND TYPE = 'SI'",
                         keys=PAYMENT))
        self.assertEqual(owed, {"R1": 0.01, "R2": 0.13, "R3": 0.0, "R4": -0.01, "BIG": 21474836.48})

    def test_receipts_payments_and_journals_owe_nothing(self):
        for ref in ("PAY", "BRR", "JDB"):
            owed = rows(f"SELECT SUM(AGED_BALANCE), MAX(PAID_STATUS) FROM AUDIT_HEADER WHERE INV_REF = '{ref}'",
                        keys=AGEING)
            self.assertEqual(owed, [(0.0, "")], ref)

    def test_an_accounts_headers_and_splits_owe_the_same(self):
        sql = "SELECT SALES_PURCHASE_REF, SUM(AGED_BALANCE), SUM(AGED_30) FROM {} GROUP BY SALES_PURCHASE_REF"
        headers = rows(sql.format("AUDIT_HEADER"), keys=PAYMENT)
        splits = rows("SELECT H.SALES_PURCHASE_REF, SUM(S.AGED_BALANCE), SUM(S.AGED_30) FROM AUDIT_HEADER H, "
                      "AUDIT_SPLIT S WHERE S.HEADER_NUMBER = H.HEADER_NUMBER GROUP BY H.SALES_PURCHASE_REF",
                      keys=PAYMENT)
        self.assertEqual(headers, splits)

    def test_a_chain_that_leads_back_into_itself_ends(self):
        # A copy whose invoice split names itself as its next split and whose last allocation
        # leads back to its first: each record counts once and the query ends.
        damaged = os.path.join(WORK, "damaged")
        shutil.rmtree(damaged, ignore_errors=True)
        shutil.copytree(os.path.join(WORK, "standard"), damaged)
        (split,), = rows("SELECT SPLIT_NUMBER FROM AUDIT_SPLIT WHERE INV_REF = 'PAID'")
        usages = [u for (u,) in rows(f"SELECT USAGE_NUMBER FROM AUDIT_USAGE WHERE SPLIT_NUMBER = {split} "
                                     "ORDER BY USAGE_NUMBER")]
        self.assertEqual(len(usages), 2)

        def link(file, length, record, offset, target):
            with open(os.path.join(damaged, file), "r+b") as f:
                f.seek((record - 1) * length + offset)
                f.write(struct.pack("<I", target))

        link("SPLITS.DTA", 388, split, 179, split)
        link("USAGE.DTA", 218, usages[-1], 168, usages[0])
        for table in ("AUDIT_HEADER", "AUDIT_SPLIT"):
            self.assertEqual(aged("PAID", "damaged", PAYMENT, table, "AGED_BALANCE"), (67.5,), table)


class Flags(unittest.TestCase):
    def test_paid_status_with_and_without_a_dispute(self):
        status = dict(rows("SELECT INV_REF, PAID_STATUS FROM AUDIT_HEADER WHERE TYPE = 'SI'", keys=AGEING))
        self.assertEqual({ref: status[ref] for ref in ("AGE1", "PART", "PAID", "DISP", "DISPP", "DISPF")},
                         {"AGE1": "*", "PART": "p", "PAID": "", "DISP": "d*", "DISPP": "dp", "DISPF": "d"})
        self.assertEqual(rows("SELECT PAID_STATUS FROM AUDIT_SPLIT WHERE INV_REF = 'DISPP'"), [("dp",)])

    def test_bank_flags(self):
        flags = by_ref("SELECT INV_REF, BANK_FLAG FROM AUDIT_HEADER")
        self.assertEqual({ref: flags[ref] for ref in ("BRR", "BRC", "BRN", "BR0", "BRDEL", "BRHID", "BRDEP", "BRNOM",
                                                      "JDB", "JDN", "AGE1")},
                         {"BRR": ["R"], "BRC": ["N"], "BRN": ["N"], "BR0": ["N"], "BRDEL": ["-"], "BRHID": ["-"],
                          "BRDEP": ["-"], "BRNOM": ["-"], "JDB": ["R"], "JDN": ["-"], "AGE1": ["-"]})
        # A split shows its header's flag.
        self.assertEqual(by_ref("SELECT INV_REF, BANK_FLAG FROM AUDIT_SPLIT WHERE INV_REF IN ('BRR', 'BRC')"),
                         {"BRR": ["R"], "BRC": ["N"]})


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
