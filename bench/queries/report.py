"""Prints the query benchmark's table from the result files that run.sh writes.

    /usr/bin/python3 report.py RESULT_DIR SPLITS RUNS

RESULT_DIR holds floor.tsv (bench_queries_floor), c.tsv (bench_queries_client), paydate.tsv
(the aged debtors with a payment date, our driver alone), py.tsv (pyodbc_client.py,
optional), py-trivial.tsv (pyodbc_client.py over our driver and the trivial one, optional)
and big.tsv (the 10-million-row runs, optional). In c.tsv and
py.tsv connection 1 is our driver and connection 2 SQLite's; big.tsv has one line per run:
NAME ROWS MS PEAK_RSS_KB PEAK_ANON_KB PEAK_FILE_KB STATUS.
"""

import os
import sys

SCAN_QUERIES = ("count", "filtered_sum", "group_by")  # one pass over every split
ROWS_QUERY = "all_rows"  # a million rows to the client
# Computed-amount queries and the same passes over a stored double: at most 1.5x.
COMPUTED_PAIRS = (("sum_signed", "sum_stored"), ("group_by_signed", "group_by_stored"))
# The aged debt, the VAT return, the documents report and the explosion of assemblies against
# the plain scans of the same tables over stored columns: at most 3x.
ANALYSIS_PAIRS = (("aged_debtors", "aged_debtors_stored"), ("vat_return", "vat_return_stored"),
                  ("documents", "documents_stored"), ("tax_rates", "documents_stored"),
                  ("stock_explosion", "stock_explosion_stored"))
# The ratio (ours / SQLite's) each query aims at; any other query: at most 0.5.
TARGET_RATIOS = {
    "count": 1.0,
    "filtered_sum": 0.3,
    "group_by": 0.2,
    "indexed_equality": 1.0,
    "order_by_all": 0.3,
    "top_10": 0.3,
    "join": 1.0,
    "all_rows": 0.3,
}
ALL_ROWS_MS = 300.0  # a million rows to the C client, at most
# Rows to pyodbc from our driver against as many from the trivial driver: at most 1.2x.
TRIVIAL_QUERIES = ("all_rows", "order_by_all")
TRIVIAL_RATIO = 1.2


def read_tsv(path):
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return [line.rstrip("\n").split("\t") for line in f if line.strip()]


def by_query(rows):
    """{query: {connection: (rows, median, best, checksum, status)}} in file order."""
    table = {}
    for name, connection, count, median, best, checksum, status in rows:
        table.setdefault(name, {})[connection] = (count, median, best, checksum, status)
    return table


def ms(text):
    return None if text == "-" else float(text)


def fmt(value):
    if value is None:
        return "-"
    return f"{value:.1f}" if value >= 10 else f"{value:.2f}" if value >= 0.1 else f"{value:.3f}"


def answers(ours, theirs):
    if ours[4] != "ok" or theirs[4] != "ok":
        return "-"
    if ours[0] != theirs[0]:
        return f"rows differ ({ours[0]} / {theirs[0]})"
    if ours[3] != "-" and theirs[3] != "-" and ours[3] != theirs[3]:
        return "values differ"
    return "same" if ours[3] != "-" else "same rows"


def print_client(title, table):
    if not table:
        return
    print(title)
    header = (f"  {'query':<23}{'rows':>9}  {'corvant ms':>11} {'(best)':>9}  {'sqlite ms':>10} {'(best)':>9}  "
              f"{'ratio':>6}  target       answers")
    print(header)
    for name, result in table.items():
        ours, theirs = result.get("1"), result.get("2")
        if not ours or not theirs:
            continue
        o, t = ms(ours[1]), ms(theirs[1])
        ratio = o / t if o is not None and t else None
        aim = TARGET_RATIOS.get(name, 0.5)
        target = "-" if ratio is None else (f"<={aim:g} " + ("met" if ratio <= aim else "missed"))
        rows = ours[0] if ours[4] == "ok" else theirs[0]
        print(f"  {name:<23}{rows:>9}  {fmt(o):>11} {'(' + fmt(ms(ours[2])) + ')':>9}  {fmt(t):>10} "
              f"{'(' + fmt(ms(theirs[2])) + ')':>9}  {fmt(ratio):>6}  {target:<12} {answers(ours, theirs)}")
        for connection, who in ((ours, "corvant"), (theirs, "sqlite")):
            if connection[4] not in ("ok", "error: not run"):
                print(f"      {who}: {connection[4]}")
    print()


def print_trivial(trivial, py):
    """pyodbc over our driver and over the trivial one (runs alternating), SQLite's from py.tsv."""
    if not trivial:
        return
    print("pyodbc's own cost: our driver against the trivial one (counted rows of the same four columns):")
    print(f"  {'query':<23}{'rows':>9}  {'corvant ms':>11}  {'trivial ms':>11}  {'sqlite ms':>10}  {'ratio':>6}  target")
    for name in TRIVIAL_QUERIES:
        ours, theirs = trivial.get(name, {}).get("1"), trivial.get(name, {}).get("2")
        if not ours or not theirs:
            continue
        sqlite = py.get(name, {}).get("2")
        o, t = ms(ours[1]), ms(theirs[1])
        s = ms(sqlite[1]) if sqlite else None
        ratio = o / t if o is not None and t else None
        target = "-" if ratio is None else f"<={TRIVIAL_RATIO:g} " + ("met" if ratio <= TRIVIAL_RATIO else "missed")
        rows = "same rows" if ours[0] == theirs[0] else f"rows differ ({ours[0]} / {theirs[0]})"
        print(f"  {name:<23}{ours[0]:>9}  {fmt(o):>11}  {fmt(t):>11}  {fmt(s):>10}  {fmt(ratio):>6}  {target:<12} {rows}")
        for connection, who in ((ours, "corvant"), (theirs, "trivial")):
            if connection[4] != "ok":
                print(f"      {who}: {connection[4]}")
    print()


def ratio_line(table, analysis, stored, note):
    a, b = table.get(analysis, {}).get("1"), table.get(stored, {}).get("1")
    if not (a and b and a[4] == "ok" and b[4] == "ok"):
        return
    factor = float(a[1]) / float(b[1])
    print(f"  within 3x of the plain scan{note}: {analysis} {fmt(float(a[1]))} ms, {factor:.2f}x {stored} "
          f"({fmt(float(b[1]))} ms) ({'met' if factor <= 3 else 'missed'})")


def main():
    directory, splits, runs = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    floor = {row[0]: row for row in read_tsv(os.path.join(directory, "floor.tsv"))}
    c = by_query(read_tsv(os.path.join(directory, "c.tsv")))
    py = by_query(read_tsv(os.path.join(directory, "py.tsv")))
    big = read_tsv(os.path.join(directory, "big.tsv"))
    paydate = by_query(read_tsv(os.path.join(directory, "paydate.tsv")))
    trivial = by_query(read_tsv(os.path.join(directory, "py-trivial.tsv")))

    print(f"Query benchmark: {splits} splits; medians of {runs} runs after a warm-up, best in brackets;")
    print("ratio = corvant / sqlite, against each query's target; answers compares rows and a checksum of the values.")
    print()
    floor_ms = None
    if "mmap" in floor:
        floor_ms = float(floor["mmap"][2])
        print(f"Floor, AUDIT_SPLIT.AMOUNT_PAID summed over SPLITS.DTA ({floor['mmap'][1]} records):")
        print(f"  memory-mapped pass   {fmt(floor_ms)} ms (best {fmt(float(floor['mmap'][3]))})")
        if "pread" in floor:
            print(f"  a read call a record {fmt(float(floor['pread'][2]))} ms (best {fmt(float(floor['pread'][3]))})")
        print()
    print_client("C client (SQLExecDirect, SQLBindCol on every column, SQLFetch every row):", c)
    print_client("pyodbc (cursor.execute, fetchall):", py)

    print_trivial(trivial, py)

    print("Targets:")
    if floor_ms:
        for name in SCAN_QUERIES:
            ours = c.get(name, {}).get("1")
            if ours and ours[4] == "ok":
                factor = float(ours[1]) / floor_ms
                print(f"  full scan within 2x of the floor: {name} {factor:.1f}x the floor "
                      f"({'met' if factor <= 2 else 'missed'})")
    for computed, stored in COMPUTED_PAIRS:
        a, b = c.get(computed, {}).get("1"), c.get(stored, {}).get("1")
        if a and b and a[4] == "ok" and b[4] == "ok":
            factor = float(a[1]) / float(b[1])
            print(f"  computed amount within 1.5x of the stored double: {computed} {factor:.2f}x {stored} "
                  f"({'met' if factor <= 1.5 else 'missed'})")
    for analysis, stored in ANALYSIS_PAIRS:
        ratio_line(c, analysis, stored, "")
    ratio_line(paydate, "aged_debtors", "aged_debtors_stored", ", with PYMTDATE")
    for name in TRIVIAL_QUERIES:
        ours, theirs = trivial.get(name, {}).get("1"), trivial.get(name, {}).get("2")
        if ours and theirs and ours[4] == "ok" and theirs[4] == "ok":
            factor = float(ours[1]) / float(theirs[1])
            print(f"  pyodbc within {TRIVIAL_RATIO:g}x its cost over the trivial driver: {name} {factor:.2f}x "
                  f"({'met' if factor <= TRIVIAL_RATIO else 'missed'})")
    ours = c.get(ROWS_QUERY, {}).get("1")
    if ours and ours[4] == "ok":
        limit = ALL_ROWS_MS * int(ours[0]) / 1e6
        print(f"  {ours[0]} rows to the C client within {fmt(limit)} ms: {fmt(float(ours[1]))} ms "
              f"({'met' if float(ours[1]) <= limit else 'missed'})")
    for name, rows, elapsed, rss_kb, anon_kb, file_kb, status in big:
        if status != "ok":
            print(f"  {name}: {status}")
            continue
        rss, anon, mapped = (int(kb) / 1024 for kb in (rss_kb, anon_kb, file_kb))
        print(f"  {name}: {rows} rows to the C client in {fmt(float(elapsed))} ms; peak resident memory "
              f"{rss:.0f} MB (under 200 MB: {'met' if rss < 200 else 'missed'}), of which at most "
              f"{anon:.0f} MB anonymous and {mapped:.0f} MB mapped file pages")


if __name__ == "__main__":
    main()
