"""The query benchmark's Python client: cursor.execute and fetchall through pyodbc.

    /usr/bin/python3 pyodbc_client.py [--runs K] [--warmup W] [--limit S] [--slow S] QUERY_FILE CONNECTION_STRING...

Reads the same query file as bench_queries_client and prints lines of the same form
(NAME CONNECTION ROWS MEDIAN_MS BEST_MS CHECKSUM STATUS, tab-separated; no checksum here).
Runs alternate between the connections so that the drivers share the machine's moods. As in
the C client, a run longer than --limit seconds is cancelled (cursor.cancel from a timer
thread) and reported as an error, and after a run longer than --slow seconds that driver
gets only the one timed run it needs.
"""

import argparse
import statistics
import sys
import threading
import time

import pyodbc


def read_queries(path):
    queries = []
    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            name, *sql = line.split("\t")
            if sql:
                queries.append((name, sql))
    return queries


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--warmup", type=int, default=1)
    parser.add_argument("--limit", type=float, default=60)
    parser.add_argument("--slow", type=float, default=10)
    parser.add_argument("queries")
    parser.add_argument("connections", nargs="+")
    args = parser.parse_args()

    connections = []
    for text in args.connections:
        try:
            connections.append((pyodbc.connect(text, autocommit=True), None))
        except pyodbc.Error as e:
            connections.append((None, f"connect: {e}"))

    for name, sql in read_queries(args.queries):
        rows = [-1] * len(connections)
        times = [[] for _ in connections]
        errors = [error for _, error in connections]
        done = [False] * len(connections)
        for run in range(args.warmup + max(1, args.runs)):
            for c, (connection, _) in enumerate(connections):
                if errors[c] or done[c]:
                    continue
                text = sql[min(c, len(sql) - 1)]
                if text == "-":  # a query this connection is not given
                    errors[c] = "not run"
                    continue
                cursor = connection.cursor()
                watchdog = threading.Timer(args.limit, cursor.cancel)
                watchdog.start()
                try:
                    start = time.perf_counter()
                    cursor.execute(text)
                    result = cursor.fetchall()
                    elapsed = (time.perf_counter() - start) * 1000.0
                except pyodbc.Error as e:
                    errors[c] = f"execute: {e}"
                finally:
                    watchdog.cancel()
                    cursor.close()
                if errors[c]:
                    if time.perf_counter() - start >= args.limit:
                        errors[c] = f"stopped by cancel after {args.limit:.0f} s ({errors[c]})"
                    continue
                rows[c] = len(result)
                del result
                if run >= args.warmup:
                    times[c].append(elapsed)
                    done[c] = elapsed > args.slow * 1000
        for c in range(len(connections)):
            if errors[c]:
                error = errors[c].replace("\t", " ").replace("\n", " ")
                print(f"{name}\t{c + 1}\t{rows[c]}\t-\t-\t-\terror: {error}")
            else:
                print(f"{name}\t{c + 1}\t{rows[c]}\t{statistics.median(times[c]):.3f}\t{min(times[c]):.3f}\t-\tok")
            sys.stdout.flush()


if __name__ == "__main__":
    main()
