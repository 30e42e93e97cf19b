#!/usr/bin/env bash
# `make tables`: writes the table reference docs/tables/ from the catalog compiled into the
# driver: a page per table, the index README.md, and the join diagram joins.svg made by
# Graphviz from joins.dot.
#   scripts/write-tables.sh BUILD
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
"$build/corvant-catalog" --markdown docs/tables
dot -Tsvg docs/tables/joins.dot -o docs/tables/joins.svg
echo "docs/tables: $(ls docs/tables/*.md | wc -l) pages and joins.svg"
