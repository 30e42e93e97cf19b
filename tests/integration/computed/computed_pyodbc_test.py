"""Computed columns through pyodbc on companies written by our company writer: the company's
settings and calendar, address compaction, charts, tax codes, names looked up in other
files, flags and transforms, and the audit trail — signed amounts, journal lines, a split's
header fields, outstanding and payment amounts, brought-forward flags, transaction numbers,
bank statement lines — with joins on computed columns and the journal of a nominal account.

Usage: computed_pyodbc_test.py DRIVER_LIBRARY MKCOMPANY WORK_DIR
"""

import json
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import odbc_env  # noqa: E402

pyodbc = odbc_env.import_pyodbc()

DRIVER, MKCOMPANY, WORK = sys.argv[1:4]
LEDGERS = os.path.join(WORK, "ledgers")
LAYOUT = os.path.join(WORK, "layout")
BFCF = 14611  # 1 January 2010


def split(nominal, net, tax=0, **more):
    return dict(nominal=nominal, net=net, tax=tax, **more)


def tran(id_, type_, date, splits, **more):
    return dict(id=id_, type=type_, date=date, splits=splits, **more)


# A company of October 2009 to September 2010 whose transactions are the worked examples of the computed columns.
LEDGER_COMPANY = {
    "company": {"NAME": "Computed Ltd", "ADDRESS_2": "1 High Street", "ADDRESS_4": "Newtown",
                "stored": {"COMPANYID": "{12AB-34CD}"}},
    "settings": {"financial_year": 2009, "start_month": 10},
    "tax_codes": [{"code": 20, "rate": 17.5, "description": "Standard"},
                  {"code": 5, "rate": 5, "description": "Reduced", "related_code": 20}],
    "nominal": [
        {"ACCOUNT_REF": "1100", "NAME": "Debtors Control", "ACCOUNT_TYPE": 4},
        {"ACCOUNT_REF": "2100", "NAME": "Creditors Control", "ACCOUNT_TYPE": 4},
        {"ACCOUNT_REF": "2200", "NAME": "Sales Tax", "ACCOUNT_TYPE": 4},
        {"ACCOUNT_REF": "2201", "NAME": "Purchase Tax", "ACCOUNT_TYPE": 4},
        {"ACCOUNT_REF": "2300", "NAME": "Loans", "ACCOUNT_TYPE": 4},
        {"ACCOUNT_REF": "1200", "NAME": "Bank Current", "ACCOUNT_TYPE": 2},
        {"ACCOUNT_REF": "4000", "NAME": "Sales"},
        {"ACCOUNT_REF": "5000", "NAME": "Purchases"},
        {"ACCOUNT_REF": "7500", "NAME": "Office Costs"},
    ],
    "control_accounts": {"NOM_DEBTORS": "1100", "NOM_CREDITORS": "2100", "NOM_TAX_SALES": "2200",
                         "NOM_TAX_PURCHASE": "2201", "NOM_DEFAULT_BANK": "1200"},
    "customers": [{"ACCOUNT_REF": "A001", "NAME": "Alpha", "ADDRESS_1": "  ", "ADDRESS_3": "Town",
                   "STATUS_NUMBER": 2, "DEPT_NUMBER": 3},
                  {"ACCOUNT_REF": "B002", "NAME": "Beta", "STATUS_NUMBER": 99}],
    "suppliers": [{"ACCOUNT_REF": "S001", "NAME": "Supplies"}],
    "banks": [{"ACCOUNT_REF": "1200", "NAME": "Bank Current"}],
    "departments": [{"number": 0, "name": "Head Office"}, {"number": 3, "name": "Workshop"}],
    "account_statuses": [{"number": 2, "name": "On Hold"}],
    "stock_categories": [{"number": 2, "name": "Fixings"}],
    "stock": [{"STOCK_CODE": "BOLT", "STOCK_CAT": 2}, {"STOCK_CODE": "NUT", "STOCK_CAT": 0}],
    "stock_transactions": [{"stock_code": "BOLT", "type": "AI", "date": "2010-01-02", "quantity": 1,
                            "reference": "  42ab"}],
    "transactions": [
        tran("si1", "SI", "2010-01-10", [split("4000", 100, 17.5, tax_code=20, department=3)],
             account="A001", reference="INV1"),
        tran("si2", "SI", "2010-02-01", [split("4000", 100, 20, tax_code=20)], account="A001", reference="INV2"),
        tran("sc", "SC", "2010-02-05", [split("4000", 100, 20, tax_code=20)], account="A001", reference="CRN1"),
        tran("si3", "SI", "2010-02-06", [split("4000", 200)], account="A001", reference="INV3"),
        tran("sr", "SR", "2010-02-10", [split("1200", 50, 10)], account="A001", bank="1200", reference="INV2"),
        tran("cancel", "SR", "2010-02-11", [split("1200", 30)], account="A001", bank="1200", reference="cancel"),
        tran("pi", "PI", "2010-03-01", [split("5000", 50, 10, tax_code=20)], account="S001", reference="PINV1"),
        tran("pp", "PP", "2010-03-02", [split("1200", 50, 10)], account="S001", bank="1200", reference="PINV1"),
        tran("jd", "JD", "2010-03-05", [split("7500", 25)], reference="J1"),
        tran("jc", "JC", "2010-03-05", [split("7500", 25)], reference="J1"),
        tran("br", "BR", "2010-03-06", [split("4000", 40, 8, tax_code=20)], bank="1200", reference="BR1"),
        tran("bp", "BP", "2010-03-07", [split("7500", 30, 6, tax_code=20)], bank="1200", reference="BP1"),
        tran("old", "SI", "2009-12-31", [split("4000", 10)], account="A001", reference="OLD"),
        tran("ob", "JD", "2010-01-05", [split("2300", 5)], details="Opening Balance  "),
        tran("ob2", "JC", "2010-01-05", [split("7500", 5)], details="Balance"),
        tran("dep1", "SR", "2010-04-01", [split("1200", 10)], account="A001", bank="1200", reference="DEP1"),
        tran("dep2", "SA", "2010-04-01", [split("1200", 15)], account="A001", bank="1200", reference="dep1"),
        tran("after", "SR", "2010-04-01", [split("1200", 7)], account="A001", bank="1200", reference="DEP2"),
    ],
    "allocations": [
        {"payment": "sr", "invoice": "si2", "amount": 50, "date": "2010-02-10"},
        {"payment": "sc", "invoice": "si3", "amount": 50, "date": "2010-02-10"},
        {"payment": "cancel", "invoice": "si3", "amount": 30, "date": "2010-02-11"},
    ],
    "bank_statement_lines": [
        {"bank": "1200"},
        {"bank": "1200", "transaction": "br"},
        {"bank": "1200", "transaction": "bp"},
        {"bank": "1200", "transaction": "dep1"},
        {"bank": "1200", "transaction": "dep1", "grouped": True},
    ],
    "charts": [{"name": "Main", "titles": ["Sales", "", "", "", "", "Fixed Assets"],
                "lines": [{"category": 6, "line": 70, "name": "Plant", "low": "0010", "high": "0019"},
                          {"category": 6, "line": 71, "name": "Vehicles", "low": "0020", "high": "0029"},
                          {"category": 1, "line": 1, "name": "Sales", "low": "4000", "high": "4999"}]}],
    "tables": {
        "ESUBMISSION_SETTINGS": [{"stored": {"EMPLOYER_REFERENCE": "123AB45678"}}],
        "CURRENCY": [{"CODE": "GBP", "stored": {"EMU_MEMBER": 2}}],
    },
}

# The layout settings shown, an end-of-report flag, and settings stored out of range.
LAYOUT_COMPANY = {
    "company": {"NAME": "Layout Ltd", "ADDRESS_1": "Unit 4", "ADDRESS_3": "Leeds",
                "stored": {"START_MONTH": 12, "FINANCIAL_YEAR": 95}},
    "settings": {"layout_flag": True, "end_of_report": True},
}


def write_company(fixture, directory):
    path = directory + ".json"
    with open(path, "w") as f:
        json.dump(fixture, f)
    odbc_env.make_company(MKCOMPANY, "from-json", path, directory, "--force")


def setUpModule():
    odbc_env.fresh_work(WORK)
    write_company(LEDGER_COMPANY, LEDGERS)
    write_company(LAYOUT_COMPANY, LAYOUT)
    odbc_env.setup(os.path.join(WORK, "odbc"), DRIVER, {})


def connect(directory=LEDGERS, **keys):
    return pyodbc.connect(odbc_env.driver_connection_string(DRIVER, DIR=directory, UID="MANAGER", **keys))


class Computed(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cn = connect()

    @classmethod
    def tearDownClass(cls):
        cls.cn.close()

    def rows(self, sql, cn=None):
        return [tuple(r) for r in (cn or self.cn).cursor().execute(sql).fetchall()]

    def one(self, sql, cn=None):
        rows = self.rows(sql, cn)
        self.assertEqual(len(rows), 1, sql)
        return rows[0]

    def header(self, ref, columns, type_=None):
        where = f"INV_REF = '{ref}'" + (f" AND TYPE = '{type_}'" if type_ else "")
        return self.one(f"SELECT {columns} FROM AUDIT_HEADER WHERE {where}")


class CompanySettings(Computed):
    def test_periods_of_a_year_from_october_2009(self):
        rows = dict(self.rows("SELECT PERIOD, DESCRIPTION FROM PERIOD"))
        self.assertEqual(len(rows), 14)
        self.assertEqual([rows[p] for p in (0, 1, 3, 4, 12, 13)],
                         ["Brought forward", "Month 1, October 2009", "Month 3, December 2009",
                          "Month 4, January 2010", "Month 12, September 2010", "Complete (all transactions)"])

    def test_company_columns(self):
        self.assertEqual(self.one(
            "SELECT C_ADDRESS_1, C_ADDRESS_2, C_ADDRESS_3, C_ADDRESS_5, L_NAME, L_ADDRESS_1, END_OF_REPORT, "
            "START_MONTH, FINANCIAL_YEAR, COMPANYID, NOM_DEBTORS, NOM_TAX_PURCHASE, NOM_DEFAULT_BANK, "
            "NOM_SUSPENSE, NOM_ACCRUALS FROM COMPANY"),
            ("1 High Street", "Newtown", "", "", "", "", "", 10, 2009, "12AB-34CD", "1100", "2201", "1200",
             "", ""))  # no suspense or accruals account is set

    def test_layout_flag_end_of_report_and_settings_out_of_range(self):
        with connect(LAYOUT) as cn:
            self.assertEqual(self.one(
                "SELECT L_NAME, L_ADDRESS_1, L_ADDRESS_2, L_ADDRESS_3, END_OF_REPORT, START_MONTH, FINANCIAL_YEAR "
                "FROM COMPANY", cn), ("Layout Ltd", "Unit 4", "Leeds", "", "End of Report", 0, 1995))

    def test_ledger_addresses_statuses_departments_and_currencies(self):
        # Blanks alone are an empty line; a status of 99 is past the statuses there are.
        self.assertEqual(self.rows(
            "SELECT ACCOUNT_REF, C_ADDRESS_1, C_ADDRESS_2, STATUS_TEXT, DEPT_NAME, CURRENCY FROM SALES_LEDGER "
            "ORDER BY ACCOUNT_REF"),
            [("A001", "Town", "", "On Hold", "Workshop", 1), ("B002", "", "", "", "", 1)])
        # Department 0 is record 1 of the department file and has no name to show.
        self.assertEqual(self.rows("SELECT INV_REF, DEPT_NAME FROM AUDIT_SPLIT WHERE INV_REF LIKE 'INV%' "
                                   "AND TYPE = 'SI' ORDER BY INV_REF"),
                         [("INV1", "Workshop"), ("INV2", ""), ("INV3", "")])
        self.assertEqual(self.rows("SELECT STOCK_CODE, STOCK_CAT_NAME FROM STOCK ORDER BY STOCK_CODE"),
                         [("BOLT", "Fixings"), ("NUT", "")])

    def test_tax_codes(self):
        self.assertEqual(self.rows("SELECT TAX_CODE, TAX_CODE_ID, TAX_RATE, DESCRIPTION, RELATED_CODE, RELATED_RATE "
                                   "FROM TAX_CODE WHERE TAX_CODE_ID = 5 OR TAX_CODE_ID = 20 ORDER BY TAX_CODE_ID"),
                         [("T5", 5, 5.0, "Reduced", 20, 17.5), ("T20", 20, 17.5, "Standard", 0, 0.0)])
        # A split without a tax code (65535 in its u16) shows an empty text.
        self.assertEqual(self.rows("SELECT INV_REF, TAX_CODE FROM AUDIT_SPLIT WHERE INV_REF IN ('INV1', 'J1') "
                                   "ORDER BY INV_REF, TYPE"), [("INV1", "T20"), ("J1", ""), ("J1", "")])

    def test_charts_of_accounts(self):
        self.assertEqual(self.rows("SELECT SORT_ORDER, CHART, CATEGORY, FLAG_ASSET_LIABILITY FROM CATEGORY "
                                   "ORDER BY SORT_ORDER"), [(1, 1, 1, 0), (470, 1, 6, 0), (471, 1, 6, 1)])
        titles = self.rows("SELECT CATEGORY, TITLE FROM CAT_TITLE ORDER BY CATEGORY")
        self.assertEqual(len(titles), 9)
        self.assertEqual((titles[0], titles[5]), ((1, "Sales"), (6, "Fixed Assets")))

    def test_flags_and_transforms(self):
        self.assertEqual(self.one("SELECT EMPLOYER_REFERENCE FROM ESUBMISSION_SETTINGS"), ("123A/B45678",))
        self.assertEqual(self.one("SELECT EMU_MEMBER, BASE_CURRENCY FROM CURRENCY"), (0, 1))
        self.assertEqual(self.one("SELECT REFERENCE, REFERENCE_NUMERIC FROM STOCK_TRAN"), ("42ab", 42))
        self.assertEqual(self.header("INV2", "PAID_FLAG, INV_REF_NUMERIC, DEPOSIT_FLAG, CIS_RECONCILED", "SI"),
                         ("N", 0, "", 0))
        self.assertEqual(self.header("cancel", "PAID_FLAG"), ("Y",))


class AuditTrail(Computed):
    def journal(self, ref):
        return self.rows(f"SELECT TYPE, NOMINAL_CODE, AMOUNT FROM AUDIT_JOURNAL WHERE INV_REF = '{ref}'")

    def test_journal_lines_by_transaction_type(self):
        self.assertEqual(self.journal("INV1"), [("SI", "1100", 117.5), ("SI", "4000", -100.0), ("SI", "2200", -17.5)])
        self.assertEqual(self.journal("PINV1"), [("PI", "2100", -60.0), ("PI", "5000", 50.0), ("PI", "2201", 10.0),
                                                 ("PP", "2100", 60.0), ("PP", "1200", -60.0)])
        self.assertEqual(self.journal("J1"), [("JD", "7500", 25.0), ("JC", "7500", -25.0)])
        self.assertEqual(self.journal("BR1"), [("BR", "1200", 48.0), ("BR", "4000", -40.0), ("BR", "2200", -8.0)])
        self.assertEqual(self.journal("BP1"), [("BP", "1200", -36.0), ("BP", "7500", 30.0), ("BP", "2201", 6.0)])
        # Debits equal credits over the whole journal, in home and foreign amounts.
        total, foreign = self.one("SELECT SUM(AMOUNT), SUM(FOREIGN_AMOUNT) FROM AUDIT_JOURNAL")
        self.assertAlmostEqual(total, 0, places=6)
        self.assertAlmostEqual(foreign, 0, places=6)

    def test_signed_gross_outstanding_and_payment_amounts(self):
        columns = "NET_AMOUNT, GROSS_AMOUNT, OUTSTANDING, PAYMENT, BANK_AMOUNT"
        self.assertEqual(self.header("PINV1", columns, "PI"), (-50.0, -60.0, 60.0, 0.0, 60.0))
        self.assertEqual(self.header("PINV1", columns, "PP"), (50.0, 60.0, 0.0, 60.0, -60.0))
        self.assertEqual(self.header("CRN1", columns), (-100.0, -120.0, -70.0, 0.0, 120.0))
        self.assertEqual(self.header("INV2", columns, "SR"), (-50.0, -60.0, 0.0, 60.0, 60.0))
        self.assertEqual(self.header("INV2", columns, "SI"), (100.0, 120.0, 70.0, 0.0, -120.0))
        self.assertEqual(self.header("cancel", "PAYMENT"), (0.0,))
        self.assertEqual(self.rows("SELECT TYPE, NET_AMOUNT, TAX_AMOUNT, GROSS_AMOUNT, FOREIGN_GROSS_AMOUNT, "
                                   "OUTSTANDING, PAYMENT FROM AUDIT_SPLIT WHERE INV_REF IN ('INV2', 'cancel') "
                                   "ORDER BY TYPE, GROSS_AMOUNT"),
                         [("SI", 100.0, 20.0, 120.0, 120.0, 70.0, 0.0),
                          ("SR", -50.0, -10.0, -60.0, -60.0, 0.0, 60.0),
                          ("SR", -30.0, 0.0, -30.0, -30.0, 0.0, 0.0)])

    def test_a_splits_header_fields_and_the_account_of_a_header(self):
        # A bank transaction without an account shows its bank code.
        self.assertEqual(self.header("BR1", "ACCOUNT_REF, BANK_NAME"), ("1200", "Bank Current"))
        self.assertEqual(self.header("INV1", "ACCOUNT_REF, BANK_NAME"), ("A001", ""))
        self.assertEqual(self.rows("SELECT ACCOUNT_REF, INV_REF, BANK_CODE, STMT_TEXT FROM AUDIT_SPLIT "
                                   "WHERE INV_REF IN ('INV1', 'BR1', 'CRN1') ORDER BY INV_REF"),
                         [("1200", "BR1", "1200", ""), ("A001", "CRN1", "", "Credit"),
                          ("A001", "INV1", "", "Goods/Services")])

    def test_brought_forward_flags_and_report_dates(self):
        sql = ("SELECT INV_REF, DATE_FLAG, DATE_BF, DATE_FROM FROM AUDIT_HEADER "
               "WHERE INV_REF IN ('OLD', 'INV1') OR DETAILS = 'Opening Balance' ORDER BY DATE")
        self.assertEqual(self.rows(sql), [("OLD", 0, None, None), ("", 0, None, None), ("INV1", 0, None, None)])
        with connect(BFCFDATE=BFCF) as cn:
            rows = self.rows(sql, cn)
            self.assertEqual([r[:2] for r in rows], [("OLD", 1), ("", 1), ("INV1", 2)])
            self.assertEqual({(str(r[2]), str(r[3])) for r in rows}, {("2009-12-31", "2010-01-01")})
            self.assertEqual(self.rows("SELECT INV_REF, DATE_FLAG FROM AUDIT_SPLIT WHERE INV_REF IN ('OLD', 'INV1') "
                                       "ORDER BY INV_REF", cn), [("INV1", 2), ("OLD", 1)])

    def test_transaction_number_of_a_header_is_its_first_splits(self):
        for header, first, tran in self.rows(
                "SELECT H.HEADER_NUMBER, MIN(S.SPLIT_NUMBER), H.TRAN_NUMBER FROM AUDIT_HEADER H, AUDIT_SPLIT S "
                "WHERE S.HEADER_NUMBER = H.HEADER_NUMBER GROUP BY H.HEADER_NUMBER, H.TRAN_NUMBER"):
            self.assertEqual(tran, first, header)

    def test_bank_statement_lines(self):
        # No split; a receipt; a payment; a receipt alone and with the payment on account that the
        # bank saw with it (same date, account and reference in any case; the next receipt has
        # another reference).
        self.assertEqual([r[0] for r in self.rows("SELECT AMOUNT FROM BANK_STATEMENT_LINE ORDER BY AMOUNT")],
                         [-36.0, 0.0, 10.0, 25.0, 48.0])


class Joins(Computed):
    def test_joins_on_a_computed_account_reference(self):
        headers = self.rows("SELECT ACCOUNT_REF, HEADER_NUMBER FROM AUDIT_HEADER WHERE ACCOUNT_REF IN ('A001', 'B002')")
        expected = sorted(headers)
        for sql in ("SELECT L.ACCOUNT_REF, H.HEADER_NUMBER FROM SALES_LEDGER L, AUDIT_HEADER H "
                    "WHERE L.ACCOUNT_REF = H.ACCOUNT_REF",
                    "SELECT L.ACCOUNT_REF, H.HEADER_NUMBER FROM AUDIT_HEADER H, SALES_LEDGER L "
                    "WHERE H.ACCOUNT_REF = L.ACCOUNT_REF"):
            self.assertEqual(sorted(self.rows(sql)), expected, sql)
        outer = self.rows("SELECT L.ACCOUNT_REF, H.HEADER_NUMBER FROM SALES_LEDGER L LEFT OUTER JOIN AUDIT_HEADER H "
                          "ON L.ACCOUNT_REF = H.ACCOUNT_REF")
        self.assertEqual(sorted(outer, key=lambda r: (r[0], r[1] or 0)), expected + [("B002", None)])

    def test_split_fields_from_the_joined_header_equal_those_read_for_the_split(self):
        columns = "S.SPLIT_NUMBER, S.INV_REF, S.ACCOUNT_REF, S.BANK_CODE, S.PAYMENT"
        alone = self.rows(f"SELECT {columns} FROM AUDIT_SPLIT S ORDER BY S.SPLIT_NUMBER")
        joined = self.rows(f"SELECT {columns} FROM AUDIT_HEADER H, AUDIT_SPLIT S "
                           "WHERE S.HEADER_NUMBER = H.HEADER_NUMBER ORDER BY S.SPLIT_NUMBER")
        self.assertEqual(joined, alone)
        self.assertEqual(len(alone), len(LEDGER_COMPANY["transactions"]))

    def test_journal_of_each_kind_of_nominal_account(self):
        # The bank and the debtors control account walk the audit trail, another control-type
        # account the whole split file, any other account its own splits: each lists the lines
        # posted to it, as a scan of the journal does.
        for account in ("1200", "1100", "2200", "2300", "4000", "7500"):
            linked = self.rows("SELECT J.SPLIT_NUMBER, J.AMOUNT FROM NOMINAL_LEDGER N, AUDIT_JOURNAL J "
                               f"WHERE N.ACCOUNT_REF = '{account}' AND J.NOMINAL_CODE = N.ACCOUNT_REF")
            scanned = self.rows(f"SELECT SPLIT_NUMBER, AMOUNT FROM AUDIT_JOURNAL WHERE NOMINAL_CODE = '{account}'")
            self.assertTrue(scanned, account)
            self.assertEqual(sorted(linked), sorted(scanned), account)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
