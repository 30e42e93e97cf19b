"""Writes the companies the script clients read: the fixture of code-page texts
(clients_company.json), one whose names fill their column with characters that take two and
three bytes in UTF-8, and a synthetic one whose cross joins run long enough for a timeout.

Usage: make_companies.py MKCOMPANY FIXTURE_JSON WORK_DIR
"""

import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import odbc_env  # noqa: E402

MKCOMPANY, FIXTURE, WORK = sys.argv[1], sys.argv[2], sys.argv[3]
odbc_env.fresh_work(WORK)
odbc_env.make_company(MKCOMPANY, "from-json", FIXTURE, os.path.join(WORK, "company"), "--force")
# NAME is a VARCHAR(60): 60 "é" are 120 bytes of UTF-8, 60 "€" are 180 (the most it can take).
widths = os.path.join(WORK, "widths.json")
with open(widths, "w", encoding="utf-8") as f:
    json.dump({"company": {"NAME": "Widths Ltd"},
               "customers": [{"ACCOUNT_REF": "WID001", "NAME": "é" * 60}, {"ACCOUNT_REF": "WID002", "NAME": "€" * 60}]},
              f, ensure_ascii=False)
odbc_env.make_company(MKCOMPANY, "from-json", widths, os.path.join(WORK, "widths"), "--force")
odbc_env.make_company(MKCOMPANY, "synthetic", os.path.join(WORK, "synthetic"), "--splits", "1000", "--force")
print("companies written")
