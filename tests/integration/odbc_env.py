"""Project-local ODBC registration for integration tests and the demo.

Writes odbcinst.ini (the driver) and odbc.ini (data sources) into a directory of the build
tree and points unixODBC at them through ODBCSYSINI, ODBCINSTINI and ODBCINI, so nothing
outside that directory is read or written and no root is needed. Call setup() before the
first pyodbc.connect of the process. The pyodbc tests also share their prelude from here:
import_pyodbc(), fresh_work() and make_company().
"""

import os
import shutil
import subprocess
import sys

DRIVER_NAME = "Corvant"


def setup(directory, driver_path, sources=None):
    """Registers driver_path as DRIVER_NAME and writes the data sources.

    sources: {dsn_name: {key: value, ...}}; each names the driver by DRIVER_NAME.
    Returns the directory.
    """
    os.makedirs(directory, exist_ok=True)
    _write_atomically(os.path.join(directory, "odbcinst.ini"),
                      f"[{DRIVER_NAME}]\nDescription=Corvant ODBC driver\nDriver={driver_path}\n")
    text = ""
    for name, keys in (sources or {}).items():
        text += f"[{name}]\nDriver={DRIVER_NAME}\n"
        text += "".join(f"{key}={value}\n" for key, value in keys.items())
        text += "\n"
    _write_atomically(os.path.join(directory, "odbc.ini"), text)
    os.environ["ODBCSYSINI"] = directory
    os.environ["ODBCINSTINI"] = "odbcinst.ini"
    os.environ["ODBCINI"] = os.path.join(directory, "odbc.ini")
    return directory


def _write_atomically(path, text):
    # Tests run in parallel over the same directory: never let a reader see half a file.
    temp = f"{path}.tmp{os.getpid()}"
    with open(temp, "w") as f:
        f.write(text)
    os.replace(temp, path)


def driver_connection_string(driver_path, **keys):
    """A DSN-less connection string naming the library itself."""
    parts = [f"DRIVER={{{driver_path}}}"] + [f"{k}={v}" for k, v in keys.items()]
    return ";".join(parts)


def import_pyodbc():
    """The pyodbc module; without one in this python3 the test ends as skipped (exit 77)."""
    try:
        import pyodbc
    except ImportError:
        print("pyodbc is not installed for this python3: skipped")
        sys.exit(77)
    return pyodbc


def fresh_work(work):
    """Empties the work directory and points the driver's configuration directory at
    work/config (so no settings of the machine are read). Returns that directory."""
    shutil.rmtree(work, ignore_errors=True)
    config = os.path.join(work, "config")
    os.makedirs(config)
    os.environ["CORVANT_CONFIG_DIR"] = config
    return config


def make_company(mkcompany, *arguments):
    """Runs the company writer quietly, e.g. make_company(MKCOMPANY, "demo", DIR, "--force")."""
    subprocess.run([mkcompany, *arguments], check=True, stdout=subprocess.DEVNULL)
