"""corvant-export through its command line: CSV by RFC 4180 in UTF-8 with full-precision
numbers, ISO dates and NULL as an empty field; the same values pyodbc reads through the
Driver Manager; -o written whole or not at all; the driver's diagnostics on a failure; the
progress line only on a terminal.

Usage: export_test.py EXPORT MKCOMPANY DRIVER WORK_DIR
"""

import csv
import datetime
import io
import json
import os
import pty
import shutil
import subprocess
import sys
import unittest

EXPORT, MKCOMPANY, DRIVER, WORK = (os.path.abspath(a) for a in sys.argv[1:5])
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import odbc_env  # noqa: E402

DEMO = os.path.join(WORK, "demo")
FIXTURE = os.path.join(WORK, "fixture")
CUSTOMERS = [
    {"ACCOUNT_REF": "A1", "NAME": 'Smith, "Junior" & Co', "BALANCE": 0.30000000000000004,
     "CREDIT_LIMIT": 1e-7, "DATE_ACCOUNT_OPENED": "2024-02-29"},
    {"ACCOUNT_REF": "A2", "NAME": "Two\nLines", "BALANCE": -1234.5},
    {"ACCOUNT_REF": "A3", "NAME": "Café Noël €", "BALANCE": 12345678.91},
    {"ACCOUNT_REF": "A4", "NAME": ""},
]


def export(*args, env=None):
    result = subprocess.run([EXPORT, *args], capture_output=True, timeout=120, env=env)
    return result.returncode, result.stdout.decode("utf-8"), result.stderr.decode("utf-8")


def parse(text):
    return list(csv.reader(io.StringIO(text, newline="")))


def as_csv(value):
    """How a value pyodbc returns reads in the CSV."""
    if value is None:
        return ""
    if isinstance(value, float):  # the shortest text that reads back the same, "5000" for 5000.0
        text = repr(value)
        return "0" if value == 0 else text[:-2] if text.endswith(".0") else text
    if isinstance(value, (datetime.date, datetime.datetime)):
        return value.isoformat(sep=" ") if isinstance(value, datetime.datetime) else value.isoformat()
    return str(value)


class ExportTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        shutil.rmtree(WORK, ignore_errors=True)
        os.makedirs(WORK)
        subprocess.run([MKCOMPANY, "demo", DEMO], check=True, stdout=subprocess.DEVNULL)
        with open(FIXTURE + ".json", "w", encoding="utf-8") as f:
            json.dump({"customers": CUSTOMERS}, f, ensure_ascii=False)
        subprocess.run([MKCOMPANY, "from-json", FIXTURE + ".json", FIXTURE], check=True, stdout=subprocess.DEVNULL)

    def test_values_in_their_csv_forms(self):
        code, out, err = export(FIXTURE, "SELECT ACCOUNT_REF, NAME, BALANCE, CREDIT_LIMIT, DATE_ACCOUNT_OPENED "
                                         "FROM SALES_LEDGER ORDER BY ACCOUNT_REF")
        self.assertEqual(code, 0, err)
        self.assertEqual(parse(out), [
            ["ACCOUNT_REF", "NAME", "BALANCE", "CREDIT_LIMIT", "DATE_ACCOUNT_OPENED"],
            ["A1", 'Smith, "Junior" & Co', "0.30000000000000004", "1e-07", "2024-02-29"],
            ["A2", "Two\nLines", "-1234.5", "0", ""],
            ["A3", "Café Noël €", "12345678.91", "0", ""],
            ["A4", "", "0", "0", ""],
        ])
        # The quoting itself: CR LF ends records, quotes double, an empty text is "" and NULL nothing.
        lines = out.split("\r\n")
        self.assertEqual(lines[1], 'A1,"Smith, ""Junior"" & Co",0.30000000000000004,1e-07,2024-02-29')
        self.assertEqual(lines[2], 'A2,"Two\nLines",-1234.5,0,')
        self.assertEqual(lines[4], 'A4,"",0,0,')
        self.assertEqual(err.strip(), "corvant-export: 4 rows of 5 columns in " + err.split(" in ")[1].strip())

    def test_a_table_holds_what_pyodbc_reads(self):
        path = os.path.join(WORK, "sales.csv")
        code, out, err = export(DEMO, "--table", "SALES_LEDGER", "-o", path)
        self.assertEqual((code, out), (0, ""), err)
        self.assertIn(" to " + path, err)
        with open(path, encoding="utf-8", newline="") as f:
            exported = list(csv.reader(f))
        self.assertFalse(os.path.exists(path + ".partial"))

        import pyodbc
        odbc_env.setup(os.path.join(WORK, "odbc"), DRIVER)
        cn = pyodbc.connect(odbc_env.driver_connection_string(DRIVER, DIR=DEMO, UID="MANAGER"))
        cn.setdecoding(pyodbc.SQL_CHAR, encoding="utf-8")
        cursor = cn.cursor().execute("SELECT * FROM SALES_LEDGER")
        header = [d[0] for d in cursor.description]
        rows = [[as_csv(v) for v in row] for row in cursor.fetchall()]
        cn.close()
        self.assertEqual(exported[0], header)
        self.assertEqual(len(exported) - 1, len(rows))
        self.assertEqual(exported[1:], rows)

    def test_failures_name_the_driver_diagnostic_and_leave_no_file(self):
        path = os.path.join(WORK, "kept.csv")
        with open(path, "w") as f:
            f.write("as it was\n")
        cases = [
            ((DEMO, "SELECT NOTHING FROM SALES_LEDGER", "-o", path), "[S0022] Column not found"),
            ((DEMO, "--table", "NO_SUCH_TABLE", "-o", path), "[S0002] Table not found"),
            ((os.path.join(WORK, "nowhere"), "--table", "STOCK", "-o", path), "[08001] Cannot find all files in data path"),
            ((DEMO, "--user", "NOBODY", "--table", "STOCK", "-o", path), "[28000] User ID or Password invalid"),
        ]
        for args, message in cases:
            with self.subTest(message):
                code, out, err = export(*args)
                self.assertEqual(code, 1, err)
                self.assertIn(message, err)
                with open(path) as f:
                    self.assertEqual(f.read(), "as it was\n")
                self.assertFalse(os.path.exists(path + ".partial"))

    def test_wrong_command_lines(self):
        for args in ([], [DEMO], [DEMO, "--table", "STOCK", "SELECT 1"], [DEMO, "--table", "STOCK; DROP"], [DEMO, "--bogus"]):
            with self.subTest(args=args):
                self.assertEqual(export(*args)[0], 2)

    def test_a_data_source_and_the_password_from_the_environment(self):
        odbc_env.setup(os.path.join(WORK, "odbc-dsn"), DRIVER, {"Demo": {"DataPathname": DEMO}})
        env = dict(os.environ, CORVANT_PASSWORD="")
        code, out, err = export("--dsn", "Demo", "SELECT COUNT(*) AS N FROM STOCK", env=env)
        self.assertEqual(code, 0, err)
        self.assertEqual(parse(out), [["N"], ["8"]])

    def test_the_progress_line_is_drawn_on_a_terminal_only(self):
        path = os.path.join(WORK, "progress.csv")
        master, slave = pty.openpty()
        process = subprocess.Popen([EXPORT, DEMO, "--table", "AUDIT_SPLIT", "-o", path], stdout=subprocess.DEVNULL,
                                   stderr=slave)
        process.wait(timeout=120)
        os.close(slave)
        drawn = b""
        while True:
            try:
                chunk = os.read(master, 65536)
            except OSError:
                break
            if not chunk:
                break
            drawn += chunk
        os.close(master)
        self.assertEqual(process.returncode, 0)
        self.assertIn(b"\rreading ", drawn)
        self.assertIn(b"\rwriting  [##############################] 100% 406/406", drawn)
        self.assertIn(b"corvant-export: 406 rows of", drawn)
        code, out, err = export(DEMO, "--table", "AUDIT_SPLIT", "-o", path)
        self.assertNotIn("\r", err)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
