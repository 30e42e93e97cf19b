#include "exec/record_aggregates.h"

#include <algorithm>
#include <cstring>

#include "accounts/computed_column.h"
#include "exec/evaluate.h"
#include "exec/evaluate_value.h"

namespace corvant {

std::optional<RecordAggregates> RecordAggregates::For(StatementExecution& ex) {
  const PreparedStatement& s = ex.stmt;
  if (ex.tables.size() != 1 || !s.hasAggregates || !s.group.empty() || s.aggregates.empty() || ex.topRows ||
      s.locatorRows || s.having.kind != ValueKind::True) {
    return std::nullopt;
  }
  // The result is the aggregates: no column shows a value of the last row selected.
  for (const ValueRecord& column : s.resultColumns) {
    if (column.kind != ValueKind::Agg && column.kind != ValueKind::Fixed) return std::nullopt;
  }
  // Nothing is computed for a record but amounts signed by the record's type.
  for (const FieldContext& f : ex.fields) {
    if (f.column->IsComputed() && !IsSignedByType(ex.tables[0], f)) return std::nullopt;
  }
  RecordAggregates r;
  r.tableNumber_ = ex.tables[0].table->tableNumber;
  r.values_.resize(s.aggregates.size());
  std::size_t size = 0;
  for (std::size_t i = 0; i < s.aggregates.size(); ++i) {
    const AggregateEntry& agg = s.aggregates[i];
    if (agg.result.aggKind == AggKind::CountAll) continue;
    const ValueRecord* input = &agg.input;
    if (input->kind == ValueKind::ColAgg && input->index < s.aggColumns.size()) input = &s.aggColumns[input->index];
    if (input->kind != ValueKind::Field || input->index >= ex.fields.size()) return std::nullopt;
    const FieldContext& f = ex.fields[input->index];
    const CatalogColumn& column = *f.column;
    if (f.table != 0 || f.password || column.sqlType == kSqlVarChar || agg.input.sqlType != column.sqlType ||
        std::size_t{column.offset} + column.length > ex.tables[0].table->recordLength) {
      return std::nullopt;
    }
    // MIN and MAX keep as many bytes as their result holds: all of them the column's.
    const bool extreme = agg.result.aggKind == AggKind::Min || agg.result.aggKind == AggKind::Max;
    if (extreme && std::min<std::uint32_t>(agg.result.maxLength, kInlineDataSize) > column.length) return std::nullopt;
    r.inputs_.push_back({i, &column, size, column.IsComputed(),
                         !column.IsComputed() && column.sqlType == kSqlDouble && column.length == sizeof(double)});
    // Room for the widest number a sum reads, beyond a narrower column.
    size += std::max<std::size_t>(column.length, sizeof(double));
  }
  r.bytes_.assign(size, std::byte{0});
  r.PlanDirect(ex);
  for (const Input& in : r.inputs_) r.values_[in.aggregate].data = r.bytes_.data() + in.at;
  return r;
}

void RecordAggregates::PlanDirect(StatementExecution& ex) {
  std::vector<AggregateEntry>& aggregates = ex.stmt.aggregates;
  if (aggregates.size() > kMostDirect) return;
  std::vector<Direct> direct(aggregates.size());
  for (std::size_t i = 0; i < aggregates.size(); ++i) {
    ValueRecord& r = aggregates[i].result;
    direct[i].result = &r;
    direct[i].countAll = r.aggKind == AggKind::CountAll;
  }
  for (const Input& in : inputs_) {
    const ValueRecord& r = aggregates[in.aggregate].result;
    // What Accumulate does with a double of such a column for such an aggregate.
    if (!(in.storedDouble || in.signedByType) || aggregates[in.aggregate].input.sqlType != kSqlDouble ||
        r.sqlType == kSqlInteger || (r.aggKind != AggKind::Sum && r.aggKind != AggKind::Avg)) {
      return;
    }
    direct[in.aggregate].offset = in.column->offset;
    direct[in.aggregate].signedByType = in.signedByType;
    direct[in.aggregate].sum = r.aggKind == AggKind::Sum;
  }
  // Every aggregate but COUNT(*) has its input.
  for (std::size_t i = 0; i < aggregates.size(); ++i) {
    if (!direct[i].countAll && std::none_of(inputs_.begin(), inputs_.end(), [i](const Input& in) { return in.aggregate == i; })) {
      return;
    }
  }
  direct_ = std::move(direct);
}

void RecordAggregates::AddReadBytes(std::uint32_t& from, std::uint32_t& end) const {
  for (const Input& in : inputs_) {
    from = std::min<std::uint32_t>(from, in.column->offset);
    end = std::max<std::uint32_t>(end, std::uint32_t{in.column->offset} + in.column->length);
  }
}

void RecordAggregates::LoadInputs(std::span<const std::byte> record) {
  for (const Input& in : inputs_) {
    std::byte* at = bytes_.data() + in.at;
    if (in.storedDouble) {
      // IsStoredNull of such a column, on the word.
      std::uint64_t word;
      std::memcpy(&word, record.data() + in.column->offset, sizeof word);
      std::memcpy(at, &word, sizeof word);
      values_[in.aggregate].indicator = word == ~std::uint64_t{0} ? kNullLength : sizeof word;
      continue;
    }
    if (in.signedByType) {
      const double v = SignedByType(record.data(), in.column->offset);
      std::memcpy(at, &v, sizeof v);
    } else {
      std::memcpy(at, record.data() + in.column->offset, in.column->length);
    }
    // A computed value is made a field's value by the same stored rules.
    values_[in.aggregate].indicator = IsStoredNull(*in.column, at, tableNumber_) ? kNullLength : in.column->length;
  }
}

}  // namespace corvant
