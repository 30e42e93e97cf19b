// Index planning over the parsed statement.
#include "sql/plan_indexes.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "catalog/file_registry.h"
#include "diag/trace.h"
#include "sql/condition_set.h"
#include "sql/link_table.h"
#include "sql/plan_tables.h"

namespace corvant {
namespace {

constexpr std::uint16_t kKeyedByConstant = 0xFFFE;

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    if (up(a[i]) != up(b[i])) return false;
  }
  return true;
}

bool IsRangeOp(Op op) { return op == Op::GreaterEqual || op == Op::LessEqual || op == Op::Greater || op == Op::Less; }

// What every step reads: the catalog, which nodes lie under an OR and the set each node
// will wait in.
struct PlanView {
  PreparedStatement& stmt;
  std::span<const CatalogTable> catalog;
  std::vector<bool> underOr;
  std::vector<std::uint16_t> home;

  PlanView(PreparedStatement& s, const BindContext& ctx)
      : stmt(s), catalog(ctx.tables), underOr(NodesUnderOr(s)), home(PredictedHomeSets(s)) {}

  // The usable key index of a column operand, 0 for none.
  std::uint16_t KeyOf(const ValueRecord& operand) const {
    const std::uint16_t t = TableOf(stmt, operand);
    const CatalogColumn* column = ColumnOf(stmt, operand);
    if (t >= stmt.tables.size() || column == nullptr || stmt.tables[t].table == nullptr) return 0;
    return UsableKeyIndex(catalog, *stmt.tables[t].table, *column);
  }

  std::uint16_t SetOf(std::uint16_t table) const { return stmt.tables[table].conditionSet; }

  // A node may position table k (from table p, or from constants when p is kNoIndex) only
  // when it is required of k's records: it waits in k's own set, and p's records are there
  // whenever k's are.
  bool Governs(std::size_t node, std::uint16_t k, std::uint16_t p = kNoIndex) const {
    if (node >= home.size() || home[node] != SetOf(k)) return false;
    return p == kNoIndex || SetEncloses(stmt, SetOf(p), SetOf(k));
  }

  bool Usable(std::size_t node) const {
    const ExprNode& n = stmt.expressions[node];
    return n.result.aggKind == AggKind::None && !underOr[node];
  }
};

bool IsOptional(const TableEntry& t) { return t.joinType == JoinType::Left || t.secondJoinType == JoinType::Left; }

// Whether a set is or lies inside the set of an optional table (its NULL rows depend on the
// table order).
bool OuterAffected(const PreparedStatement& stmt, std::uint16_t set) {
  for (const TableEntry& t : stmt.tables) {
    if (IsOptional(t) && SetEncloses(stmt, t.conditionSet, set)) return true;
  }
  return false;
}

bool IsPreservedPartner(const PreparedStatement& stmt, std::uint16_t table) {
  for (const TableEntry& t : stmt.tables) {
    if (t.joinType == JoinType::Left && t.joinPartner == table) return true;
    if (t.secondJoinType == JoinType::Left && t.secondPartner == table) return true;
  }
  return false;
}

// A swap must leave every optional table behind its preserved one and the head of its set.
bool MaySwap(const PreparedStatement& stmt, std::uint16_t k, std::uint16_t p) {
  return !OuterAffected(stmt, stmt.tables[k].conditionSet) && !OuterAffected(stmt, stmt.tables[p].conditionSet) &&
         !IsPreservedPartner(stmt, k);
}

bool OuterPair(const TableEntry& t, std::uint16_t partner) {
  return (t.joinType == JoinType::Left && t.joinPartner == partner) ||
         (t.secondJoinType == JoinType::Left && t.secondPartner == partner);
}

const LinkRow* FindLink(std::string_view parent, std::string_view child, std::string_view parentColumn,
                        std::string_view childColumn) {
  for (const LinkRow& row : LinkTable()) {
    if (SameName(row.parentTable, parent) && SameName(row.childTable, child) &&
        SameName(row.parentColumn, parentColumn) && SameName(row.childColumn, childColumn)) {
      return &row;
    }
  }
  return nullptr;
}

// Where table t stands once table p has been brought before table k (k < p): by exchanging
// the two, or by moving p to k with the tables from k on each one place further back.
std::uint16_t PlaceAfter(std::uint16_t t, std::uint16_t k, std::uint16_t p, bool moveToFront) {
  if (t == p) return k;
  if (!moveToFront) return t == k ? p : t;
  return t >= k && t < p ? static_cast<std::uint16_t>(t + 1) : t;
}

// Whether, after bringing p before k, every linked table still comes after the table whose
// current record leads to its records (the scan reads the partner's record before the
// child's); k is taken as linked to p when the node gives it a link kind.
bool LinksFollowPartners(const PreparedStatement& stmt, std::uint16_t k, std::uint16_t p, bool linkToP,
                         bool moveToFront) {
  for (std::uint16_t t = 0; t < stmt.tables.size(); ++t) {
    const TableEntry& entry = stmt.tables[t];
    std::uint16_t partner = entry.linkKind != kNoIndex ? entry.joinPartner : kNoIndex;
    if (t == k && linkToP) partner = p;
    if (partner >= stmt.tables.size()) continue;
    if (PlaceAfter(partner, k, p, moveToFront) >= PlaceAfter(t, k, p, moveToFront)) return false;
  }
  return true;
}

// Brings table `from` forward to `to` (to < from); the tables between move one place back.
void MoveTableForward(PreparedStatement& stmt, std::uint16_t from, std::uint16_t to) {
  for (std::uint16_t at = from; at > to; --at) SwapTables(stmt, static_cast<std::uint16_t>(at - 1), at);
}

// Whether key slot 0 or 1 holds an equality or a LIKE, which position the scan on one key or
// prefix.
bool HoldsEqualityOrLike(const PreparedStatement& stmt, const TableEntry& table) {
  for (int s = 0; s < 2; ++s) {
    const std::uint16_t at = table.keyConditions[s];
    if (at < stmt.expressions.size() && (stmt.expressions[at].op == Op::Equal || stmt.expressions[at].op == Op::Like)) {
      return true;
    }
  }
  return false;
}

void Mirror(ExprNode& node) {
  std::swap(node.operand[0], node.operand[1]);
  node.op = MirrorOp(node.op);
}

// One pass of PlanJoins; returns the number of swaps.
std::size_t PlanJoinsPass(PlanView& v) {
  PreparedStatement& stmt = v.stmt;
  std::size_t swaps = 0;
  for (std::size_t i = 0; i < stmt.expressions.size(); ++i) {
    const ExprNode& node = stmt.expressions[i];
    if (node.op != Op::Equal && node.op != Op::OuterLeft && node.op != Op::OuterRight) continue;
    if (!v.Usable(i)) continue;
    const std::uint16_t t0 = TableOf(stmt, node.operand[0]);
    const std::uint16_t t1 = TableOf(stmt, node.operand[1]);
    if (t0 == kNoIndex || t1 == kNoIndex || t0 == t1) continue;
    const CatalogColumn& c0 = *ColumnOf(stmt, node.operand[0]);
    const CatalogColumn& c1 = *ColumnOf(stmt, node.operand[1]);
    const std::string_view n0 = stmt.tables[t0].table->name;
    const std::string_view n1 = stmt.tables[t1].table->name;
    std::uint16_t kind = kNoIndex;
    int keyed = -1;
    if (const LinkRow* row = FindLink(n0, n1, c0.name, c1.name)) {
      kind = row->kind;
      keyed = 1;
    } else if (const LinkRow* back = FindLink(n1, n0, c1.name, c0.name)) {
      kind = back->kind;
      keyed = 0;
    } else {
      const bool key0 = v.KeyOf(node.operand[0]) != 0;
      const bool key1 = v.KeyOf(node.operand[1]) != 0;
      if (key0 == key1) continue;
      keyed = key0 ? 0 : 1;
    }
    const std::uint16_t k = keyed == 0 ? t0 : t1;
    const std::uint16_t p = keyed == 0 ? t1 : t0;
    // Exchanging k and p can leave a table linked earlier in front of its partner (a table
    // between them linked to k, or p's own partner between them); p is then moved in front
    // of k instead, which keeps the others in their order, or the node is passed over.
    bool moveToFront = false;
    if (k < p) {
      if (OuterPair(stmt.tables[t1], t0) || OuterPair(stmt.tables[t0], t1)) continue;
      if (stmt.tables[t0].scanIndex != kNoIndex) continue;
      if (!MaySwap(stmt, k, p)) continue;
      const bool linkToP = kind != kNoIndex;
      if (!LinksFollowPartners(stmt, k, p, linkToP, false)) {
        if (!LinksFollowPartners(stmt, k, p, linkToP, true)) continue;
        moveToFront = true;
      }
    }
    if (!v.Governs(i, k, p)) continue;
    TableEntry& target = stmt.tables[k];
    target.scanIndex = v.KeyOf(node.operand[keyed]);
    if (kind != kNoIndex) {
      if ((target.linkKind == kLinkChartHalf && kind == kLinkCategoryHalf) ||
          (target.linkKind == kLinkCategoryHalf && kind == kLinkChartHalf) || target.linkKind == kLinkChartCategory) {
        kind = kLinkChartCategory;
      }
      target.linkKind = kind;
      target.joinPartner = p;
    }
    if (k < p) {
      if (moveToFront) MoveTableForward(stmt, p, k);
      else SwapTables(stmt, k, p);
      ++swaps;
    }
  }
  return swaps;
}

// The table whose order a satisfied ORDER BY relies on: field and key index.
struct OrderIndex {
  std::uint16_t field = kNoIndex;
  std::uint16_t key = 0;
};

std::optional<OrderIndex> FirstOrderKey(const PlanView& v) {
  const PreparedStatement& stmt = v.stmt;
  if (stmt.sort.empty() || stmt.sort[0].descending) return std::nullopt;
  if (stmt.sort[0].column >= stmt.resultColumns.size()) return std::nullopt;
  const ValueRecord& column = stmt.resultColumns[stmt.sort[0].column];
  if (column.kind != ValueKind::ColAgg || column.index >= stmt.aggColumns.size()) return std::nullopt;
  const ValueRecord& source = stmt.aggColumns[column.index];
  if (source.kind != ValueKind::Field || TableOf(stmt, source) != 0) return std::nullopt;
  const std::uint16_t key = v.KeyOf(source);
  if (key == 0) return std::nullopt;
  return OrderIndex{source.index, key};
}

// Whether the first ORDER BY key can be the same in two rows: its index keeps duplicate keys,
// or other tables give one record several rows.
bool FirstKeyCanRepeat(const PreparedStatement& stmt, std::uint16_t key) {
  if (stmt.tables.size() > 1) return true;
  if ((key & kRecordNumberKeyBit) != 0) return false;
  const FileRegistryEntry* entry = FindRegistryEntry(key);
  return entry == nullptr || entry->duplicateKeys;
}

// Whether reading the index gives the rows in the order the sort would: text keys are kept
// in upper case while the sort folds letters to lower case, so texts with one of the
// characters between the two alphabets ("[", "_" ...) come in another order. Number keys
// (text keys of integers included, written as right-aligned digits) agree with the sort.
bool IndexOrderIsSortOrder(const PreparedStatement& stmt, const OrderIndex& order) {
  const CatalogColumn* column = stmt.fields[order.field].column;
  const std::int16_t type = column->sqlType;
  return type != kSqlVarChar && type != kSqlChar && type != kSqlLongVarChar;
}

// The order still holds after planning: the first table is still the order's table, read
// through the order's index, neither linked nor walking an IN list (whose items come in list
// order).
bool OrderStillHolds(const PreparedStatement& stmt, const OrderIndex& order) {
  if (order.field >= stmt.fields.size() || stmt.fields[order.field].table != 0 || stmt.tables.empty()) return false;
  const TableEntry& first = stmt.tables[0];
  return first.scanIndex == order.key && first.linkKind == kNoIndex && first.inList == kNoIndex;
}

bool InItemsAreValues(const PreparedStatement& stmt, const ValueRecord& list) {
  if (list.kind != ValueKind::InList || list.index >= stmt.inClauses.size()) return false;
  const auto& items = stmt.inClauses[list.index].items;
  return !items.empty() && std::all_of(items.begin(), items.end(), [](const ValueRecord& item) {
    return item.IsLiteralOrParam();
  });
}

void TraceDebug(std::string_view text) {
  const DebugSettings& settings = Trace();
  if (settings.debug && settings.trace) TraceWrite(text);
}

}  // namespace

bool PlanOrderIndex(PreparedStatement& stmt, const BindContext& ctx) {
  PlanView v(stmt, ctx);
  const std::optional<OrderIndex> order = FirstOrderKey(v);
  if (!order) return false;
  stmt.tables[0].scanIndex = order->key;
  return true;
}

void PlanJoins(PreparedStatement& stmt, const BindContext& ctx) {
  PlanView v(stmt, ctx);
  for (std::size_t pass = 0; pass < stmt.tables.size(); ++pass) {
    if (PlanJoinsPass(v) == 0) break;
  }
  for (TableEntry& t : stmt.tables) {
    if (t.linkKind == kLinkChartHalf || t.linkKind == kLinkCategoryHalf) t.linkKind = kNoIndex;
  }
}

void PlanKeyConditions(PreparedStatement& stmt, const BindContext& ctx, int pass) {
  PlanView v(stmt, ctx);
  for (std::size_t i = 0; i < stmt.expressions.size(); ++i) {
    ExprNode& node = stmt.expressions[i];
    if (!IsConditionOp(node.op) || IsLogical(node.op)) continue;
    if (!v.Usable(i)) continue;
    int constant = -1, keyed = -1, plain = -1;
    for (int k = 0; k < 2; ++k) {
      const ValueRecord& operand = node.operand[k];
      if (operand.IsLiteralOrParam()) constant = k;
      else if (operand.kind == ValueKind::Field && v.KeyOf(operand) != 0) keyed = k;
      else plain = k;
    }
    if (keyed < 0) continue;
    const bool isEqual = node.op == Op::Equal;
    std::uint16_t other = kNoIndex;  // the table whose current record gives the key
    bool use = false;
    switch (pass) {
      case 1: use = constant >= 0 && isEqual; break;
      case 2: use = constant >= 0 && node.op == Op::Like; break;
      case 3: use = constant >= 0 && IsRangeOp(node.op); break;
      case 4:
      case 6:
        if (constant < 0 && plain >= 0 && node.operand[plain].kind == ValueKind::Field &&
            (pass == 4 ? isEqual : IsRangeOp(node.op))) {
          other = TableOf(stmt, node.operand[plain]);
          use = other < TableOf(stmt, node.operand[keyed]);
        }
        break;
      case 5:
        if (constant < 0 && plain < 0 && isEqual) {
          const std::uint16_t left = TableOf(stmt, node.operand[0]);
          const std::uint16_t right = TableOf(stmt, node.operand[1]);
          keyed = left > right ? 0 : 1;
          other = keyed == 0 ? right : left;
          use = left != right;
        }
        break;
      default: break;
    }
    if (!use) continue;
    const std::uint16_t key = v.KeyOf(node.operand[keyed]);
    const std::uint16_t t = TableOf(stmt, node.operand[keyed]);
    TableEntry& table = stmt.tables[t];
    if (table.linkKind != kNoIndex) continue;
    if (table.scanIndex != kNoIndex && table.scanIndex != key) continue;
    if (!v.Governs(i, t, other)) continue;
    table.scanIndex = key;
    if (constant >= 0) table.joinPartner = kKeyedByConstant;
    // An equality reads just its key's entries, so bounds that reached the slots in an
    // earlier pass give way to it and are tested row by row. Left beside it, a lower bound in
    // slot 0 would position the scan away from the equality's key, and the equality, false
    // at the first entry read, would end the range there.
    if (isEqual && !HoldsEqualityOrLike(stmt, table)) table.keyConditions[0] = table.keyConditions[1] = kNoIndex;
    bool slot[2] = {true, true};
    if (node.op == Op::GreaterEqual || node.op == Op::Greater) {
      slot[1 - keyed] = false;
    } else if (node.op == Op::LessEqual || node.op == Op::Less) {
      slot[keyed] = false;
    }
    for (int s = 0; s < 2; ++s) {
      if (slot[s] && table.keyConditions[s] == kNoIndex) table.keyConditions[s] = static_cast<std::uint16_t>(i);
    }
    if (keyed == 1) Mirror(node);
  }
}

void PlanInLists(PreparedStatement& stmt, const BindContext& ctx) {
  PlanView v(stmt, ctx);
  for (std::size_t i = 0; i < stmt.expressions.size(); ++i) {
    const ExprNode& node = stmt.expressions[i];
    if (node.op != Op::In || v.underOr[i]) continue;
    const std::uint16_t key = v.KeyOf(node.operand[0]);
    if (key == 0) continue;
    const std::uint16_t t = TableOf(stmt, node.operand[0]);
    TableEntry& table = stmt.tables[t];
    // The items are looked up in the column's own index, one record each: only an index
    // without duplicate keys, read by this table, and items known before the scan.
    if ((key & kRecordNumberKeyBit) != 0 || table.linkKind != kNoIndex) continue;
    const FileRegistryEntry* entry = FindRegistryEntry(key);
    if (entry == nullptr || entry->duplicateKeys) continue;
    if (table.scanIndex != kNoIndex && table.scanIndex != key) continue;
    if (!InItemsAreValues(stmt, node.operand[1]) || !v.Governs(i, t)) continue;
    table.scanIndex = key;
    table.inList = static_cast<std::uint16_t>(i);
  }
}

void FinishKeyConditions(PreparedStatement& stmt) {
  for (TableEntry& t : stmt.tables) {
    auto& slots = t.keyConditions;
    if (slots[0] == kNoIndex) slots[0] = slots[1];
    if (slots[1] == slots[0]) slots[1] = kNoIndex;
    // Nothing positions the table: it is read in the order of its own key (record order when
    // it has no index), so that rows without ORDER BY come in key order.
    if (t.scanIndex == 0 || t.scanIndex == kNoIndex) t.scanIndex = t.table != nullptr ? t.table->indexFile : 0;
  }
}

std::uint16_t FindKeyCondition(PreparedStatement& stmt, std::uint16_t table, std::string_view column) {
  const std::vector<bool> underOr = NodesUnderOr(stmt);
  const std::vector<std::uint16_t> home = PredictedHomeSets(stmt);
  for (std::size_t i = 0; i < stmt.expressions.size(); ++i) {
    ExprNode& node = stmt.expressions[i];
    if (node.op != Op::Equal || node.result.aggKind != AggKind::None || underOr[i]) continue;
    if (home[i] != stmt.tables[table].conditionSet) continue;
    for (int k = 0; k < 2; ++k) {
      const CatalogColumn* named = ColumnOf(stmt, node.operand[k]);
      if (TableOf(stmt, node.operand[k]) != table || named == nullptr || !SameName(named->name, column)) continue;
      const ValueRecord& other = node.operand[1 - k];
      const std::uint16_t otherTable = TableOf(stmt, other);
      if (!other.IsLiteralOrParam() && !(otherTable != kNoIndex && otherTable < table)) continue;
      if (k == 1) Mirror(node);
      return static_cast<std::uint16_t>(i);
    }
  }
  return kNoIndex;
}

void AddIndexMultipleKeys(PreparedStatement& stmt) {
  for (std::size_t t = 0; t < stmt.tables.size(); ++t) {
    TableEntry& table = stmt.tables[t];
    if (table.scanIndex != 57 && table.scanIndex != 59) continue;
    if (table.keyConditions[1] != kNoIndex || table.keyConditions[0] >= stmt.expressions.size()) continue;
    const ExprNode& first = stmt.expressions[table.keyConditions[0]];
    if (first.op != Op::Equal) continue;
    const CatalogColumn* column = ColumnOf(stmt, first.operand[0]);
    if (column == nullptr) {
      TraceDebug("\r\nAddIndexMultipleKeys: Source not database field");
      continue;
    }
    if (!SameName(column->name, "TYPE")) {
      TraceDebug("\r\nAddIndexMultipleKeys: Source different database field");
      continue;
    }
    const auto index = static_cast<std::uint16_t>(t);
    table.keyConditions[2] = FindKeyCondition(stmt, index, "PRICING_REF");
    if (table.scanIndex == 59 && table.keyConditions[2] != kNoIndex) {
      table.keyConditions[3] = FindKeyCondition(stmt, index, "STOCK_CODE");
    }
  }
}

void PlanIndexesOf(PreparedStatement& stmt, const BindContext& ctx) {
  stmt.scanLimit = 0;
  std::optional<OrderIndex> order;
  // HAVING removes rows after the scan, so a scan that stops early could return too few.
  const ClauseList& havingClause = stmt.tokens.List(Clause::Having);
  const bool having = havingClause.present && !havingClause.tokens.empty();
  if (stmt.rowLimit != 0 && !stmt.hasAggregates && !having) {
    PlanView v(stmt, ctx);
    order = FirstOrderKey(v);
    if (order) stmt.tables[0].scanIndex = order->key;
    if (order || stmt.sort.empty()) stmt.scanLimit = stmt.rowLimit;
    // Rows that tie on the first key are ordered by the later keys: stopping among them
    // could keep rows a full sort would not.
    if (order && stmt.sort.size() > 1 && FirstKeyCanRepeat(stmt, order->key)) stmt.scanLimit = 0;
    // The index is still read (its order is no worse than another), but stopping early
    // would keep the first rows in index order, not in sort order.
    if (order && !IndexOrderIsSortOrder(stmt, *order)) stmt.scanLimit = 0;
  }
  PlanJoins(stmt, ctx);
  for (int pass = 1; pass <= 6; ++pass) PlanKeyConditions(stmt, ctx, pass);
  PlanInLists(stmt, ctx);
  FinishKeyConditions(stmt);
  AddIndexMultipleKeys(stmt);
  if (order && stmt.scanLimit != 0 && !OrderStillHolds(stmt, *order)) stmt.scanLimit = 0;
}

}  // namespace corvant
