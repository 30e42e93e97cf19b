#!/usr/bin/env bash
# `make demo`: writes the demo company (Harbour Lane Supplies Ltd) into BUILD/demo/company,
# registers the freshly built driver and the data source CorvantDemo in project-local ini
# files under BUILD/demo, and queries the company through isql and through pyodbc.
#   scripts/demo.sh BUILD
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
driver=$build/libcorvantodbc.so
mkcompany=$build/corvant-mkcompany
demo=$build/demo
company=$demo/company
for f in "$driver" "$mkcompany"; do
  [ -x "$f" ] || [ -f "$f" ] || { echo "no $f: run make build first" >&2; exit 1; }
done

mkdir -p "$demo"
"$mkcompany" demo "$company" --force
company=$(readlink -f "$company")
eval "$(scripts/register-driver.sh "$demo" "$driver" CorvantDemo "DataPathname=$company")"
# The application's settings directory: an empty one of the demo's own, so that nothing of
# the machine's /etc/corvant changes what the demo shows.
mkdir -p "$demo/config"
export CORVANT_CONFIG_DIR=$(readlink -f "$demo/config")

heading() { printf '\n== %s\n' "$*"; }

heading "Data source CorvantDemo in $ODBCINI"
cat "$ODBCINI"

example="SELECT ACCOUNT_REF, NAME, BALANCE FROM SALES_LEDGER WHERE BALANCE > 0 ORDER BY NAME"
join="SELECT H.DATE, H.INV_REF, S.NAME, H.AMOUNT_PAID FROM AUDIT_HEADER H, SALES_LEDGER S \
WHERE H.SALES_PURCHASE_REF = S.ACCOUNT_REF AND H.TYPE = 'SI' AND H.DATE >= {d '2025-03-01'} ORDER BY H.DATE"
aggregate="SELECT TYPE, COUNT(*) AS TRANSACTIONS, SUM(AMOUNT_PAID) AS PAID FROM AUDIT_HEADER GROUP BY TYPE ORDER BY TYPE"
dates="SELECT DATE, TYPE, SALES_PURCHASE_REF, INV_REF, DETAILS FROM AUDIT_HEADER \
WHERE DATE BETWEEN {d '2024-06-01'} AND {d '2024-06-10'} ORDER BY DATE"

# Computed columns: a customer's transactions with their signed gross and outstanding amounts,
# and the double-entry lines of one invoice, whose debits and credits are equal.
customer="SELECT DATE, TYPE, INV_REF, GROSS_AMOUNT, OUTSTANDING, PAID_FLAG FROM AUDIT_HEADER \
WHERE ACCOUNT_REF = 'CAS003' AND DATE < {d '2024-09-01'} ORDER BY DATE"
journal="SELECT J.SPLIT_NUMBER, J.NOMINAL_CODE, N.NAME, J.AMOUNT FROM AUDIT_JOURNAL J, NOMINAL_LEDGER N \
WHERE J.INV_REF = '1003' AND J.TYPE = 'SI' AND N.ACCOUNT_REF = J.NOMINAL_CODE ORDER BY J.SPLIT_NUMBER, J.AMOUNT DESC"
balance="SELECT SUM(AMOUNT) AS DEBITS FROM AUDIT_JOURNAL WHERE INV_REF = '1003' AND TYPE = 'SI' AND AMOUNT > 0
SELECT SUM(AMOUNT) AS CREDITS FROM AUDIT_JOURNAL WHERE INV_REF = '1003' AND TYPE = 'SI' AND AMOUNT < 0"

for query in "$example" "$join" "$aggregate" "$dates" "$customer" "$journal" "$balance"; do
  heading "isql CorvantDemo MANAGER: $query"
  # isql -b exits non-zero only when it cannot connect; a failing statement shows its error.
  echo "$query" | isql -b CorvantDemo MANAGER
done

heading "The same company through pyodbc (and pandas)"
/usr/bin/python3 - "$example" <<'PY'
import datetime
import sys
import warnings

import pyodbc

cn = pyodbc.connect("DSN=CorvantDemo;UID=MANAGER;PWD=")
cn.setdecoding(pyodbc.SQL_CHAR, encoding="utf-8")
cursor = cn.cursor()

print(f">>> cursor.execute({sys.argv[1]!r}).fetchall()")
for row in cursor.execute(sys.argv[1]).fetchall():
    print("   ", tuple(row))

sql = ("SELECT DATE, TYPE, INV_REF, DETAILS FROM AUDIT_HEADER "
       "WHERE SALES_PURCHASE_REF = ? AND DATE BETWEEN ? AND ? ORDER BY DATE")
params = ("CAS003", datetime.date(2024, 4, 1), datetime.date(2024, 6, 30))
print(f"\n>>> cursor.execute({sql!r}, *{params!r}).fetchall()")
for row in cursor.execute(sql, *params).fetchall():
    print("   ", tuple(row))

try:
    import pandas
except ImportError:
    print("\n(pandas is not installed: skipped)")
else:
    sql = ("SELECT N.NAME, COUNT(*) AS SPLITS FROM AUDIT_SPLIT S, NOMINAL_LEDGER N "
           "WHERE S.NOMINAL_CODE = N.ACCOUNT_REF GROUP BY N.NAME ORDER BY N.NAME")
    print(f"\n>>> pandas.read_sql({sql!r}, cn).head(8)")
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # pandas prefers SQLAlchemy connections; pyodbc's works
        print(pandas.read_sql(sql, cn).head(8).to_string(index=False))
cn.close()
PY

heading "The VAT return for April to June 2024 and the aged debtors at 31 March 2025"
/usr/bin/python3 - <<'PY'
import pyodbc

BOXES = {1: "VAT due on sales", 2: "VAT due on EC acquisitions", 3: "Total VAT due (boxes 1 + 2)",
         4: "VAT reclaimed on purchases", 5: "Net VAT to pay (box 3 - box 4)", 6: "Sales excluding VAT",
         7: "Purchases excluding VAT", 8: "EC sales excluding VAT", 9: "EC purchases excluding VAT"}
sql = ("SELECT VAT_BOX, SUM(AMOUNT) FROM AUDIT_VAT "
       "WHERE DATE BETWEEN {d '2024-04-01'} AND {d '2024-06-30'} GROUP BY VAT_BOX")
print(f">>> {sql}")
with pyodbc.connect("DSN=CorvantDemo;UID=MANAGER;PWD=") as cn:
    box = {b: 0.0 for b in BOXES}
    box.update({b: round(amount, 2) for b, amount in cn.cursor().execute(sql).fetchall()})
box[3] = round(box[1] + box[2], 2)
box[5] = round(box[3] - box[4], 2)
for b, text in BOXES.items():
    print(f"    Box {b}  {text:<32} {box[b]:>12,.2f}")

# The ageing date, 31 March 2025, as a day number (1 is 1 January 1970).
sql = ("SELECT ACCOUNT_REF, SUM(AGED_BALANCE), SUM(AGED_CURRENT), SUM(AGED_30), SUM(AGED_60), "
       "SUM(AGED_90), SUM(AGED_OLDER) FROM AUDIT_HEADER WHERE TYPE IN ('SI', 'SC', 'SA', 'SP') "
       "GROUP BY ACCOUNT_REF")
print(f"\n>>> {sql}    (AGEDDATE=20179)")
with pyodbc.connect("DSN=CorvantDemo;UID=MANAGER;PWD=;AGEDDATE=20179") as cn:
    aged = cn.cursor().execute(sql).fetchall()
    names = dict(cn.cursor().execute("SELECT ACCOUNT_REF, NAME FROM SALES_LEDGER").fetchall())
heads = ("Balance", "Current", "30 days", "60 days", "90 days", "Older")
print(f"    {'Account':<8} {'Name':<24}" + "".join(f"{h:>11}" for h in heads))
totals = [0.0] * 6
for account, *amounts in aged:
    totals = [t + a for t, a in zip(totals, amounts)]
    print(f"    {account:<8} {names.get(account, ''):<24}" + "".join(f"{a:>11,.2f}" for a in amounts))
print(f"    {'Total':<33}" + "".join(f"{t:>11,.2f}" for t in totals))
PY

heading "Invoice 1 with its lines and totals, and the explosion of the shelving kit"
/usr/bin/python3 - <<'PY'
import pyodbc

with pyodbc.connect("DSN=CorvantDemo;UID=MANAGER;PWD=") as cn:
    cursor = cn.cursor()
    sql = ("SELECT INVOICE_NUMBER, NAME, INVOICE_DATE, ITEMS_NET, ITEMS_GROSS, CARR_GROSS, INVOICE_NET, INVOICE_TAX, "
           "INVOICE_GROSS, SETTLEMENT_DISC_RATE, SETTLEMENT_DISC_AMOUNT, SETTLEMENT_TOTAL FROM INVOICE "
           "WHERE INVOICE_NUMBER = 1")
    print(f">>> {sql}")
    (number, name, date, items_net, items_gross, carriage, net, tax, gross, rate, discount,
     total) = cursor.execute(sql).fetchone()
    print(f"    Invoice {number} to {name}, {date:%d %B %Y}")
    sql = ("SELECT T.ITEM_NUMBER, T.SERVICE_FLAG, T.STOCK_CODE, T.DESCRIPTION, T.QUANTITY, T.NET_AMOUNT, "
           "T.TAX_AMOUNT, T.GROSS_AMOUNT, T.TEXT FROM INVOICE I, INVOICE_ITEM T "
           "WHERE T.INVOICE_NUMBER = I.INVOICE_NUMBER AND I.INVOICE_NUMBER = 1")
    print(f">>> {sql}")
    print(f"    {'Line':<5}{'Kind':<6}{'Stock code':<12}{'Description':<28}{'Qty':>6}{'Net':>10}{'Tax':>9}{'Gross':>10}")
    for line, kind, code, description, qty, line_net, line_tax, line_gross, text in cursor.execute(sql).fetchall():
        # A message line (stock code M) carries no amounts; a text line has no quantity.
        amounts = "" if code == "M" else (" " * 6 if qty is None else f"{qty:>6g}") + \
            f"{line_net:>10,.2f}{line_tax:>9,.2f}{line_gross:>10,.2f}"
        print(f"    {line:<5}{kind:<6}{code or '':<12}{description:<28}{amounts}")
        if text:
            print(f"    {'':<23}{text}")
    print(f"    {'Items':<52}{items_net:>10,.2f}{items_gross - items_net:>9,.2f}{items_gross:>10,.2f}")
    print(f"    {'Carriage (gross)':<71}{carriage:>10,.2f}")
    print(f"    {'Invoice total':<52}{net:>10,.2f}{tax:>9,.2f}{gross:>10,.2f}")
    print(f"    {f'Less {rate:g}% settlement discount (on the items net)':<71}{-discount:>10,.2f}")
    print(f"    {'Total if paid within terms':<71}{total:>10,.2f}")

    sql = ("SELECT COMPONENT_CODE_INDENT, COMPONENT_LEVEL, COMPONENT_QTY FROM STOCK_COMP "
           "WHERE ASSEMBLY_CODE = 'KIT-SHELF'")
    print(f"\n>>> {sql}")
    print(f"    {'Component':<16}{'Level':>6}{'Qty per kit':>13}")
    for component, level, qty in cursor.execute(sql).fetchall():
        print(f"    {component:<16}{level:>6}{qty:>13g}")
PY

cat <<EOF

To use the data source yourself:
  export ODBCSYSINI=$ODBCSYSINI ODBCINSTINI=$ODBCINSTINI ODBCINI=$ODBCINI CORVANT_CONFIG_DIR=$CORVANT_CONFIG_DIR
  echo "$example" | isql -b CorvantDemo MANAGER
or without a data source:
  isql -k "DRIVER={$(realpath -s "$driver")};DIR=$company;UID=MANAGER"
EOF
