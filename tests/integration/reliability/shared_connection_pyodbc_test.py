"""Eight Python threads sharing one pyodbc connection, each with cursors of its own, DSN-less
(the Driver Manager then serialises nothing): every result must equal what the same
statement gives on one thread, and nothing may crash.

Usage: shared_connection_pyodbc_test.py DRIVER_LIBRARY MKCOMPANY WORK_DIR
"""

import os
import shutil
import sys
import threading
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import odbc_env  # noqa: E402

pyodbc = odbc_env.import_pyodbc()

DRIVER, MKCOMPANY, WORK = sys.argv[1], sys.argv[2], sys.argv[3]
COMPANY = os.path.join(WORK, "company")
STATEMENTS = [
    "SELECT * FROM AUDIT_HEADER",
    "SELECT * FROM AUDIT_SPLIT",
    "SELECT SPLIT_NUMBER, DETAILS FROM AUDIT_SPLIT ORDER BY DETAILS DESC, SPLIT_NUMBER",
    "SELECT S.SPLIT_NUMBER, H.INV_REF FROM AUDIT_HEADER H, AUDIT_SPLIT S WHERE S.HEADER_NUMBER = H.HEADER_NUMBER",
]
THREADS = 8
ROUNDS = 4


def setUpModule():
    odbc_env.fresh_work(WORK)
    odbc_env.make_company(MKCOMPANY, "synthetic", COMPANY, "--splits", "4000", "--seed", "5")
    odbc_env.setup(os.path.join(WORK, "odbc"), DRIVER)


def tearDownModule():
    shutil.rmtree(WORK, ignore_errors=True)


class SharedConnection(unittest.TestCase):
    def test_eight_threads_with_cursors_of_their_own(self):
        cn = pyodbc.connect(odbc_env.driver_connection_string(DRIVER, DIR=COMPANY, UID="MANAGER"))
        expected = [[tuple(r) for r in cn.cursor().execute(sql).fetchall()] for sql in STATEMENTS]
        failures = []
        start = threading.Barrier(THREADS)

        def work(offset):
            try:
                start.wait()
                for k in range(ROUNDS):
                    n = (offset + k) % len(STATEMENTS)
                    cursor = cn.cursor()
                    got = [tuple(r) for r in cursor.execute(STATEMENTS[n]).fetchall()]
                    cursor.close()
                    if got != expected[n]:
                        failures.append((offset, k, STATEMENTS[n], len(got), len(expected[n])))
            except pyodbc.Error as e:
                failures.append((offset, repr(e)))

        threads = [threading.Thread(target=work, args=(i,), daemon=True) for i in range(THREADS)]
        for t in threads:
            t.start()
        for t in threads:
            t.join(timeout=120)
        self.assertFalse(any(t.is_alive() for t in threads), "a query thread did not finish")
        self.assertEqual(failures, [])
        cn.close()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
