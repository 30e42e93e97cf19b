"""Writes the companies the script clients read: the fixture of code-page texts
(clients_company.json) and a synthetic one whose cross joins run long enough for a timeout.

Usage: make_companies.py MKCOMPANY FIXTURE_JSON WORK_DIR
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import odbc_env  # noqa: E402

MKCOMPANY, FIXTURE, WORK = sys.argv[1], sys.argv[2], sys.argv[3]
odbc_env.fresh_work(WORK)
odbc_env.make_company(MKCOMPANY, "from-json", FIXTURE, os.path.join(WORK, "company"), "--force")
odbc_env.make_company(MKCOMPANY, "synthetic", os.path.join(WORK, "synthetic"), "--splits", "1000", "--force")
print("companies written")
