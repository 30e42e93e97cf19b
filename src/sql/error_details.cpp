/*
 * Words the explanations that go with a failed name lookup or a syntax error. An unknown name is
 * compared by edit distance with candidates in the client's spelling or as the FROM clause wrote
 * them, and a suggestion is added when exactly one near name wins. The functions keep no state and
 * return plain strings, so reporting them is left to the caller. Names are compared without regard
 * to case, but the message keeps their own spelling.
 */
#include "sql/error_details.h"

#include <algorithm>

#include "sql/names.h"
#include "sql/sql_text.h"

namespace corvant {
namespace {

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

// Edits (insert, delete, replace) between two names, compared without regard to case.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  const std::string x = Upper(a), y = Upper(b);
  // One row of the edit table is enough: row[j] is the distance from the first i characters of x
  // to the first j of y, and diagonal keeps what row[j - 1] held before this pass overwrote it.
  // "NAMEX" against "NAME" ends at 1.
  std::vector<std::size_t> row(y.size() + 1);
  for (std::size_t j = 0; j <= y.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= x.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= y.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[y.size()];
}

// The one candidate within two edits of the name (and closer than half its length), if
// exactly one is closest.
template <typename Names>
std::optional<std::string> Closest(std::string_view name, const Names& candidates) {
  // The limit is exclusive. Four letters give min(3, 2) = 2 and so allow one edit, five or more
  // allow two, and one or two letters allow only an equal name.
  std::size_t best = std::min<std::size_t>(3, (name.size() + 1) / 2);
  std::optional<std::string> found;
  bool tied = false;
  for (const std::string& candidate : candidates) {
    const std::size_t d = EditDistance(name, candidate);
    if (d < best) {
      best = d;
      found = candidate;
      // A strictly closer candidate cancels a tie between worse ones.
      tied = false;
    } else if (d == best && found && Upper(*found) != Upper(candidate)) {
      // The same name coming from two tables is not a tie, since either would give the same
      // suggestion.
      tied = true;
    }
  }
  return tied ? std::nullopt : found;
}

std::string Suggestion(const std::optional<std::string>& closest) {
  return closest ? " (did you mean " + *closest + "?)" : std::string();
}

// A table of the statement as the user wrote it: "SALES_LEDGER", or "SALES_LEDGER (S)".
std::string Shown(const TableEntry& entry) {
  const std::string table(entry.table->name);
  return EqualsNoCase(entry.name, table) ? table : table + " (" + entry.name + ")";
}

std::string ListOf(const std::vector<std::string>& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Three names read "A, B or C" and two read "A or B".
    if (i > 0) out += i + 1 == names.size() ? " or " : ", ";
    out += names[i];
  }
  return out;
}

std::vector<std::string> ColumnNames(const CatalogTable& table, char separator) {
  std::vector<std::string> names;
  for (const CatalogColumn& column : ColumnsOf(table)) names.push_back(ToClientForm(column.name, separator));
  return names;
}

}  // namespace

std::string UnknownTableDetail(std::string_view name, std::span<const CatalogTable> tables, char separator) {
  std::vector<std::string> names;
  for (const CatalogTable& table : tables) {
    // Hidden tables stay out, because AddTable skips them and a suggestion must be a name that can
    // be used.
    if (table.hidden == 0) names.push_back(ToClientForm(table.name, separator));
  }
  return "No table is named " + std::string(name) + Suggestion(Closest(name, names));
}

std::string UnknownColumnDetail(const std::optional<std::string>& qualifier, std::string_view name,
                                std::span<const TableEntry> tables, char separator) {
  if (qualifier) {
    for (const TableEntry& entry : tables) {
      // The qualifier is compared with the entry's name, which is the alias when one was written.
      if (!EqualsNoCase(entry.name, *qualifier)) continue;
      return Shown(entry) + " has no column " + std::string(name) +
             Suggestion(Closest(name, ColumnNames(*entry.table, separator)));
    }
    std::vector<std::string> written;
    for (const TableEntry& entry : tables) written.push_back(entry.name);
    return "No table of the FROM clause is named " + *qualifier + Suggestion(Closest(*qualifier, written));
  }
  std::vector<std::string> shown, columns;
  for (const TableEntry& entry : tables) {
    shown.push_back(Shown(entry));
    const std::vector<std::string> more = ColumnNames(*entry.table, separator);
    columns.insert(columns.end(), more.begin(), more.end());
  }
  if (shown.empty()) return "No column is named " + std::string(name);
  return "No column is named " + std::string(name) + " in " + ListOf(shown) + Suggestion(Closest(name, columns));
}

std::string AmbiguousColumnDetail(std::string_view name, const TableEntry& first, const TableEntry& second) {
  return std::string(name) + " is a column of both " + Shown(first) + " and " + Shown(second) +
         ": name it with its table, as " + first.name + "." + std::string(name);
}

std::string NearDetail(const TokenCursor& at, std::string_view where) {
  const Token* token = at.Peek();
  if (token == nullptr) return "At the end of " + std::string(where);
  // A quoted token gets its quotes back, so that a literal can be told from a name.
  const std::string text = token->quoted ? "'" + token->text + "'" : token->text;
  return "Near \"" + text + "\" in " + std::string(where);
}

}  // namespace corvant
