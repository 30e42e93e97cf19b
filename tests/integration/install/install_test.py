"""Installing the driver as a user would, into a directory of the build tree:

- `cmake --install` puts the driver, its SONAME link, the tools, the docs and the odbcinst.ini
  template where the README says, and the template names the installed library;
- the installed driver, registered from the template, with a data source added from the
  installed example by `odbcinst -i -s`, answers isql and pyodbc;
- the Debian package (cpack from the same tree) depends on odbcinst, holds stripped programs,
  and its maintainer scripts register the driver at install, keep an administrator's keys
  through an upgrade and remove the entry at removal, leaving other drivers alone;
- scripts/register-driver.sh adds to ini files that exist, and keeps the driver entry's keys.

Usage: install_test.py BUILD_DIR SOURCE_DIR WORK_DIR
"""

import glob
import os
import shutil
import subprocess
import sys

failures = []


def check(name, ok, detail=""):
    print(("ok   " if ok else "FAIL ") + name + (": " + detail if detail and not ok else ""))
    if not ok:
        failures.append(name)


def run(args, env=None, **kw):
    return subprocess.run(args, env=env, capture_output=True, text=True, timeout=120, **kw)


def odbc_env(sysdir):
    env = {k: v for k, v in os.environ.items() if not k.startswith("ODBC")}
    env.update(ODBCSYSINI=sysdir, ODBCINSTINI="odbcinst.ini", ODBCINI=os.path.join(sysdir, "odbc.ini"),
               HOME=sysdir)
    return env


def read(path):
    with open(path) as f:
        return f.read()


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def section(env, name):
    """The driver section as odbcinst shows it: {key: value}, or None when missing."""
    result = run(["odbcinst", "-q", "-d", "-n", name], env=env)
    if result.returncode != 0:
        return None
    return dict(line.split("=", 1) for line in result.stdout.splitlines() if "=" in line)


def section_of_template(text):
    return dict(line.split("=", 1) for line in text.splitlines() if "=" in line)


def has_debug_info(path):
    return ".debug_info" in run(["readelf", "-S", "-W", path]).stdout


PYODBC_CHILD = r"""
import sys, pyodbc
cn = pyodbc.connect(sys.argv[1])
print(cn.cursor().execute("SELECT NAME FROM SALES_LEDGER WHERE ACCOUNT_REF = 'CAS003'").fetchone()[0])
"""


def test_cmake_install(build, work):
    """Returns the install root and the installed driver's path."""
    root = os.path.join(work, "root")
    result = run(["cmake", "--install", build, "--prefix", root])
    check("cmake --install succeeds", result.returncode == 0, result.stderr)
    drivers = glob.glob(os.path.join(root, "lib*", "**", "odbc", "libcorvantodbc.so.0"), recursive=True)
    check("the driver is installed into LIBDIR/odbc under its SONAME", len(drivers) == 1, str(drivers))
    if not drivers:
        return None, None
    driver = drivers[0]
    odbc_dir = os.path.dirname(driver)
    soname = run(["readelf", "-d", driver]).stdout
    check("the library's SONAME is libcorvantodbc.so.0", "[libcorvantodbc.so.0]" in soname, soname)
    check("the unversioned name is there too", os.path.exists(os.path.join(odbc_dir, "libcorvantodbc.so")))
    for tool in ("corvant-check", "corvant-export", "corvant-catalog", "corvant-mkcompany"):
        check(f"bin/{tool} is installed", os.access(os.path.join(root, "bin", tool), os.X_OK))
    check("the README and docs are installed",
          os.path.exists(os.path.join(root, "share/doc/corvant-odbc/README.md"))
          and os.path.exists(os.path.join(root, "share/doc/corvant-odbc/docs/connect.md")))
    template = os.path.join(root, "share/corvant-odbc/odbcinst.ini")
    text = read(template) if os.path.exists(template) else ""
    check("the odbcinst.ini template names the installed library",
          text.startswith("[Corvant]\n") and f"Driver={driver}\n" in text, text)
    return root, driver


def test_installed_driver_answers(root, work):
    """Registers the installed driver from its template, adds a DSN from the example."""
    company = os.path.join(work, "company")
    result = run([os.path.join(root, "bin/corvant-mkcompany"), "demo", company, "--force"])
    check("the installed corvant-mkcompany writes the demo company", result.returncode == 0, result.stderr)
    sysdir = os.path.join(work, "sys")
    write(os.path.join(sysdir, "odbcinst.ini"), "")
    write(os.path.join(sysdir, "odbc.ini"), "")
    env = odbc_env(sysdir)
    result = run(["odbcinst", "-i", "-d", "-f", os.path.join(root, "share/corvant-odbc/odbcinst.ini")], env=env)
    check("odbcinst -i -d registers the template", result.returncode == 0, result.stderr)
    example = read(os.path.join(root, "share/corvant-odbc/odbc.ini.example"))
    dsn = os.path.join(work, "dsn.ini")
    write(dsn, example.replace("/srv/corvant/acme", company))
    result = run(["odbcinst", "-i", "-s", "-l", "-f", dsn], env=env)
    check("odbcinst -i -s adds the example data source", result.returncode == 0, result.stderr)

    result = run(["isql", "-v", "-b", "Accounts", "MANAGER"], env=env,
                 input="SELECT NAME FROM SALES_LEDGER WHERE ACCOUNT_REF = 'CAS003'\n")
    check("isql -v reads the company through the data source",
          result.returncode == 0 and "Castle Interiors" in result.stdout, result.stdout + result.stderr)
    result = run(["/usr/bin/python3", "-c", PYODBC_CHILD, "DSN=Accounts;UID=MANAGER"], env=env)
    check("pyodbc reads the company through the data source",
          result.returncode == 0 and "Castle Interiors" in result.stdout, result.stdout + result.stderr)
    result = run([os.path.join(root, "bin/corvant-export"), company,
                  "SELECT NAME FROM SALES_LEDGER WHERE ACCOUNT_REF = 'CAS003'"])
    check("the installed corvant-export finds the installed driver",
          result.returncode == 0 and result.stdout.splitlines() == ["NAME", "Castle Interiors"], result.stdout + result.stderr)
    result = run(["ldd", os.path.join(root, "bin/corvant-export")])
    loaded = [line.split("=>")[1].split("(")[0].strip() for line in result.stdout.splitlines() if "libcorvantodbc" in line]
    check("corvant-export loads the installed driver, not the build tree's",
          len(loaded) == 1 and os.path.realpath(loaded[0]).startswith(os.path.realpath(root) + "/"), result.stdout)


def test_package(build, work):
    pkg = os.path.join(work, "pkg")
    result = run(["cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", pkg])
    debs = glob.glob(os.path.join(pkg, "corvant-odbc_*.deb"))
    check("cpack writes the .deb", result.returncode == 0 and len(debs) == 1, result.stdout + result.stderr)
    if not debs:
        return
    deb = debs[0]
    info = run(["dpkg-deb", "-f", deb, "Depends"]).stdout
    check("the package depends on odbcinst", "odbcinst" in info.replace(",", " ").split(), info)
    files = run(["dpkg-deb", "-c", deb]).stdout
    for path in ("/usr/bin/corvant-catalog", "/odbc/libcorvantodbc.so.0.1.0", "/usr/share/corvant-odbc/odbcinst.ini"):
        check(f"the package holds {path}", path in files)
    tree = os.path.join(work, "deb-tree")
    run(["dpkg-deb", "-x", deb, tree])
    library = glob.glob(os.path.join(tree, "usr/lib/**/libcorvantodbc.so.0.1.0"), recursive=True)
    check("the packaged driver and tools carry no debug information",
          library and not has_debug_info(library[0]) and not has_debug_info(os.path.join(tree, "usr/bin/corvant-catalog")))
    template = glob.glob(os.path.join(tree, "usr/share/corvant-odbc/odbcinst.ini"))
    packaged_driver = "/" + os.path.relpath(library[0], tree).replace("libcorvantodbc.so.0.1.0", "libcorvantodbc.so.0")
    check("the packaged template names the library's place under /usr",
          template and f"Driver={packaged_driver}" in read(template[0]), packaged_driver)

    control = os.path.join(work, "deb-control")
    run(["dpkg-deb", "-e", deb, control])
    # The maintainer scripts against an odbcinst.ini of the test's own (the system's one is
    # not touched): another driver is there already.
    sysdir = os.path.join(work, "maint")
    other = "[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=libsqlite3odbc.so\nUsageCount=1\n"
    write(os.path.join(sysdir, "odbcinst.ini"), other)
    env = odbc_env(sysdir)
    # The scripts read the template from its packaged place; point them at the extracted one.
    for script in ("postinst", "prerm"):
        text = read(os.path.join(control, script)).replace("/usr/share/corvant-odbc/", os.path.join(tree, "usr/share/corvant-odbc/"))
        write(os.path.join(control, script + ".t"), text)
    postinst = ["sh", os.path.join(control, "postinst.t")]
    prerm = ["sh", os.path.join(control, "prerm.t")]

    result = run(postinst + ["configure"], env=env)
    entry = section(env, "Corvant") or {}
    expected = dict(section_of_template(read(template[0])), UsageCount="1")
    check("postinst configure registers Corvant as the template gives it",
          result.returncode == 0 and entry == expected, f"{entry} != {expected} {result.stderr}")
    check("postinst keeps the other drivers", section(env, "SQLite3") is not None)

    text = read(os.path.join(sysdir, "odbcinst.ini")).replace("[Corvant]\n", "[Corvant]\nLogonCipherKey=00FF\n")
    write(os.path.join(sysdir, "odbcinst.ini"), text)
    run(prerm + ["upgrade", "0.1.1"], env=env)
    result = run(postinst + ["configure", "0.1.0"], env=env)
    entry = section(env, "Corvant") or {}
    check("an upgrade keeps the entry and the key added to it",
          entry.get("LogonCipherKey") == "00FF" and entry.get("UsageCount") == "1", str(entry))

    result = run(prerm + ["remove"], env=env)
    check("prerm remove takes the entry out", result.returncode == 0 and section(env, "Corvant") is None)
    check("prerm remove leaves the other drivers", section(env, "SQLite3") is not None)

    write(os.path.join(sysdir, "odbcinst.ini"), other + "\n[Corvant]\nDriver=/opt/old/libcorvantodbc.so\nLogonCipherIV=AB\n")
    run(postinst + ["configure"], env=env)
    entry = section(env, "Corvant") or {}
    check("postinst points an entry naming another library at the package's, keeping its keys",
          entry.get("Driver") == packaged_driver and entry.get("LogonCipherIV") == "AB", str(entry))
    write(os.path.join(sysdir, "odbcinst.ini"), "[Corvant]\nDriver=/opt/other/libcorvantodbc.so\n")
    run(prerm + ["remove"], env=env)
    check("prerm leaves an entry that names another library", section(env, "Corvant") is not None)


def test_register_driver(source, build, work):
    script = os.path.join(source, "scripts/register-driver.sh")
    driver = os.path.join(build, "libcorvantodbc.so")
    ini = os.path.join(work, "register")
    write(os.path.join(ini, "odbcinst.ini"), "[SQLite3]\nDriver=libsqlite3odbc.so\n")
    write(os.path.join(ini, "odbc.ini"), "[Other]\nDriver=SQLite3\nDatabase=/tmp/x.db\n")
    env = {k: v for k, v in os.environ.items() if not k.startswith("ODBC")}
    result = run(["bash", script, ini, driver, "Accounts", "DataPathname=/srv/a"], env=env)
    check("register-driver.sh succeeds", result.returncode == 0, result.stderr)
    env = odbc_env(ini)
    check("register-driver.sh keeps the drivers that were there", section(env, "SQLite3") is not None)
    entry = section(env, "Corvant")
    check("register-driver.sh adds the driver", entry == {"Description": "Corvant ODBC driver",
          "Driver": os.path.abspath(driver), "UsageCount": "1"}, str(entry))
    text = read(os.path.join(ini, "odbc.ini"))
    check("register-driver.sh keeps the data sources that were there",
          "[Other]" in text and "Database=/tmp/x.db" in text and "DataPathname=/srv/a" in text, text)

    text = read(os.path.join(ini, "odbcinst.ini")).replace("[Corvant]\n", "[Corvant]\nLogonCipherKey=00FF\n")
    write(os.path.join(ini, "odbcinst.ini"), text)
    moved = os.path.join(work, "moved", "libcorvantodbc.so")
    os.makedirs(os.path.dirname(moved), exist_ok=True)
    shutil.copy(os.path.realpath(driver), moved)
    env0 = {k: v for k, v in os.environ.items() if not k.startswith("ODBC")}
    run(["bash", script, ini, moved, "Accounts", "DataPathname=/srv/b"], env=env0)
    entry = section(env, "Corvant") or {}
    check("a second run points the driver at the new library and keeps its keys",
          entry.get("Driver") == os.path.abspath(moved) and entry.get("LogonCipherKey") == "00FF", str(entry))
    text = read(os.path.join(ini, "odbc.ini"))
    check("a second run replaces the data source of the same name",
          "DataPathname=/srv/b" in text and "/srv/a" not in text and "[Other]" in text, text)


def main():
    build, source, work = (os.path.abspath(a) for a in sys.argv[1:4])
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    root, _ = test_cmake_install(build, work)
    if root:
        test_installed_driver_answers(root, work)
    test_package(build, work)
    test_register_driver(source, build, work)
    if failures:
        sys.exit(1)


if __name__ == "__main__":
    main()
