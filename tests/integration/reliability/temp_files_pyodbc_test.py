"""A client process that ends badly leaves none of its statements' temporary files: killed
with SIGKILL in the middle of a sort that spills to them, or ending with a statement still
executing on a live thread.

Usage: temp_files_pyodbc_test.py DRIVER_LIBRARY MKCOMPANY WORK_DIR
"""

import os
import shutil
import signal
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import odbc_env  # noqa: E402

odbc_env.import_pyodbc()  # the client below needs it

DRIVER, MKCOMPANY, WORK = sys.argv[1], sys.argv[2], sys.argv[3]
COMPANY = os.path.join(WORK, "company")
TEMP = os.path.join(WORK, "temp")

# The client: a sort of every split that keeps no row in memory, on a live thread; it says
# "running" once the statement is under way (its files exist then), then waits to be killed
# or ends with the thread still executing.
CLIENT = r"""
import os, sys, threading, time, pyodbc
cn = pyodbc.connect("DSN=Spill;UID=MANAGER;PWD=")
def work():
    cursor = cn.cursor()
    while True:
        cursor.execute("SELECT S.DETAILS, S.SPLIT_NUMBER, T.SPLIT_NUMBER FROM AUDIT_SPLIT S, AUDIT_SPLIT T "
                       "WHERE T.SPLIT_NUMBER < 40 ORDER BY S.DETAILS DESC, T.SPLIT_NUMBER").fetchall()
threading.Thread(target=work, daemon=True).start()
time.sleep(0.5)
print("running", flush=True)
if sys.argv[1] == "wait":
    time.sleep(120)
"""


def setUpModule():
    odbc_env.fresh_work(WORK)
    os.makedirs(TEMP)
    odbc_env.make_company(MKCOMPANY, "synthetic", COMPANY, "--splits", "20000", "--seed", "2")
    odbc_env.setup(os.path.join(WORK, "odbc"), DRIVER, {
        "Spill": {"DataPathname": COMPANY, "TempPathname": TEMP, "ResultMemoryMB": "0"},
    })


def tearDownModule():
    shutil.rmtree(WORK, ignore_errors=True)


class NothingLeftBehind(unittest.TestCase):
    def run_client(self, how):
        client = subprocess.Popen([sys.executable, "-c", CLIENT, how], stdout=subprocess.PIPE, text=True)
        self.assertEqual(client.stdout.readline().strip(), "running")
        return client

    def test_a_client_killed_during_a_sort(self):
        client = self.run_client("wait")
        client.send_signal(signal.SIGKILL)
        client.wait(timeout=60)
        self.assertEqual(os.listdir(TEMP), [])

    def test_a_client_that_ends_while_a_statement_executes(self):
        client = self.run_client("end")
        client.wait(timeout=60)
        self.assertEqual(os.listdir(TEMP), [])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
