"""corvant-check through its command line: a sound company passes, and each kind of fault
or warning is named with its file, on copies of the demo company damaged one way each.

Usage: check_test.py CHECK MKCOMPANY WORK_DIR
"""

import json
import os
import shutil
import struct
import subprocess
import sys
import unittest

CHECK, MKCOMPANY, WORK = (os.path.abspath(a) for a in sys.argv[1:4])
DEMO = os.path.join(WORK, "demo")
KEY = "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F"
IV = "A0A1A2A3A4A5A6A7A8A9AAABACADAEAF"


def odbc_files(directory, driver_keys="", sources=""):
    """An odbcinst.ini and odbc.ini of the test's own; the environment for them."""
    os.makedirs(directory, exist_ok=True)
    with open(os.path.join(directory, "odbcinst.ini"), "w") as f:
        f.write("[Corvant]\nDriver=/nowhere/libcorvantodbc.so\n" + driver_keys)
    with open(os.path.join(directory, "odbc.ini"), "w") as f:
        f.write(sources)
    env = {k: v for k, v in os.environ.items() if not k.startswith("ODBC")}
    env.update(ODBCSYSINI=directory, ODBCINSTINI="odbcinst.ini", ODBCINI=os.path.join(directory, "odbc.ini"))
    return env


def check(*args, env=None):
    result = subprocess.run([CHECK, *args], capture_output=True, text=True, timeout=60,
                            env=env or odbc_files(os.path.join(WORK, "odbc-plain")))
    return result.returncode, result.stdout + result.stderr


def patch(path, offset, data):
    with open(path, "r+b") as f:
        f.seek(offset)
        f.write(data)


def append(path, data):
    with open(path, "ab") as f:
        f.write(data)


def swap_entries(path, length, a, b):
    with open(path, "r+b") as f:
        data = bytearray(f.read())
        data[(a - 1) * length:a * length], data[(b - 1) * length:b * length] = \
            data[(b - 1) * length:b * length], data[(a - 1) * length:a * length]
        f.seek(0)
        f.write(data)


def drop_entry(path, length, number):
    with open(path, "r+b") as f:
        data = f.read()
        f.seek(0)
        f.truncate()
        f.write(data[:(number - 1) * length] + data[number * length:])


def lower_case_names(company):
    for name in os.listdir(company):
        os.rename(os.path.join(company, name), os.path.join(company, name.lower()))


# (name, damage applied to a copy of the demo, exit status, texts the output must hold)
CASES = [
    ("sound", lambda c: None, 0, ["ok      data version 17.1", "required files: all 52 present",
                                   "ACCESS.DTA holds 2 users: ALICE, BOB", "usable: 0 faults, 0 warnings"]),
    ("names in lower case, as copied from Windows", lower_case_names, 0, ["usable: 0 faults"]),
    ("a required file missing", lambda c: os.remove(os.path.join(c, "FINRATES.DTA")), 1,
     ["FAULT   required files: 1 is missing: FINRATES.DTA (\"Cannot find all files in data path\")", "not usable: 1 fault"]),
    ("another data version", lambda c: patch(os.path.join(c, "SETUP.DTA"), 0, b"\x10"), 1,
     ["FAULT   data version 16.1 (SETUP.DTA): the driver reads versions 17.0 and 17.1"]),
    ("a part record", lambda c: append(os.path.join(c, "SPLITS.DTA"), b"xx"), 1,
     ["FAULT   SPLITS.DTA: 157530 bytes are not a whole number of 388-byte records (406 records and 2 bytes more)"]),
    ("an index entry past the data file", lambda c: patch(os.path.join(c, "SALINDEX.DTA"), 2 * 13 - 4, struct.pack("<I", 999)), 1,
     ["FAULT   SALINDEX.DTA (index of SALES.DTA): entry 2 names record 999, the data file has 8"]),
    ("index entries out of order", lambda c: swap_entries(os.path.join(c, "STKINDEX.DTA"), 35, 1, 2), 1,
     ["FAULT   STKINDEX.DTA (index of STOCK.DTA): entry 2 holds a lower key than the entry before it"]),
    # Read through its own index, the table would show 7 customers where UseIndex=No shows 8.
    ("a record missing from its table's index", lambda c: drop_entry(os.path.join(c, "SALINDEX.DTA"), 13, 3), 0,
     ["warning SALINDEX.DTA (index of SALES.DTA): record 3 of the data file is in no entry: a read of the table that "
      "no condition positions, and look-ups, leave it out (UseIndex=No shows it)", "usable: 0 faults, 1 warning"]),
    ("an optional index missing beside its records", lambda c: os.remove(os.path.join(c, "PROJIX.DTA")), 0,
     ["warning PROJIX.DTA is missing while PROJECT.DTA holds 2 records: the table is read in record order"]),
    ("a user file of part records", lambda c: append(os.path.join(c, "ACCESS.DTA"), b"x"), 0,
     ["warning ACCESS.DTA: 7949 bytes are not a whole number of 3974-byte user records: no named user can log on",
      "usable: 0 faults, 1 warning"]),
]


class CheckTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        shutil.rmtree(WORK, ignore_errors=True)
        os.makedirs(WORK)
        subprocess.run([MKCOMPANY, "demo", DEMO], check=True, stdout=subprocess.DEVNULL)

    def test_each_fault_is_named(self):
        for number, (name, damage, status, texts) in enumerate(CASES):
            with self.subTest(name):
                company = os.path.join(WORK, f"case{number}")
                shutil.rmtree(company, ignore_errors=True)
                shutil.copytree(DEMO, company)
                damage(company)
                code, output = check(company)
                self.assertEqual(code, status, output)
                for text in texts:
                    self.assertIn(text, output)

    def test_not_a_directory(self):
        code, output = check(os.path.join(WORK, "nothing-here"))
        self.assertEqual(code, 1)
        self.assertIn("nothing-here: no such directory", output)

    def test_passwords_need_the_cipher_key(self):
        company = os.path.join(WORK, "ciphered")
        with open(company + ".json", "w") as f:
            json.dump({"settings": {"access_rights": True, "cipher": {"key": KEY, "iv": IV}},
                       "users": [{"name": "CAROL", "password": "secret"}, {"name": "DAN"}]}, f)
        subprocess.run([MKCOMPANY, "from-json", company + ".json", company, "--force"], check=True, stdout=subprocess.DEVNULL)
        code, output = check(company, env=odbc_files(os.path.join(WORK, "odbc-nokey")))
        self.assertEqual(code, 0, output)
        self.assertIn("warning cipher key: no cipher key configured (driver entry \"Corvant\" of odbcinst.ini): "
                      "users with a password cannot log on (CAROL)", output)
        code, output = check(company, env=odbc_files(os.path.join(WORK, "odbc-badkey"), "LogonCipherKey=00FF\nLogonCipherIV=00\n"))
        self.assertIn("LogonCipherKey or LogonCipherIV is not 64 and 32 hexadecimal digits", output)
        code, output = check(company, env=odbc_files(os.path.join(WORK, "odbc-key"), f"LogonCipherKey={KEY}\nLogonCipherIV={IV}\n"))
        self.assertIn("ok      cipher key: configured", output)
        self.assertIn("usable: 0 faults, 0 warnings", output)

    def test_a_data_source_names_the_directory(self):
        env = odbc_files(os.path.join(WORK, "odbc-dsn"), sources=f"[Acme]\nDriver=Corvant\nDataPathname={DEMO}\n")
        code, output = check("--dsn", "Acme", env=env)
        self.assertEqual(code, 0, output)
        self.assertIn(f"company directory {DEMO} (data source Acme)", output)
        code, output = check("--dsn", "Nobody", env=env)
        self.assertEqual(code, 1)
        self.assertIn("data source Nobody: not found in odbc.ini", output)

    def test_wrong_command_lines(self):
        for args in ([], ["--bogus", DEMO], [DEMO, DEMO], ["--dsn"]):
            with self.subTest(args=args):
                self.assertEqual(check(*args)[0], 2)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
