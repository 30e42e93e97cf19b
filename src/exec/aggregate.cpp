#include "exec/aggregate.h"

#include <algorithm>
#include <cstring>

#include "exec/evaluate.h"
#include "exec/evaluate_value.h"
#include "results/result_row.h"
#include "results/sort_compare.h"

namespace corvant {
namespace {

template <class T>
void StoreAs(ValueRecord& r, T value) {
  std::memcpy(r.inlineData.data(), &value, sizeof value);
}

std::uint32_t InlineCopyLength(const ValueRecord& v) { return std::min<std::uint32_t>(v.maxLength, kInlineDataSize); }

void AddToSum(ValueRecord& r, const ValueRecord& input) {
  const std::byte* at = ValueData(input);
  if (r.sqlType == kSqlInteger) {
    std::int64_t add = 0;
    switch (input.sqlType) {
      case kSqlTinyInt: add = LoadAs<std::int8_t>(at); break;
      case kSqlSmallInt: add = LoadAs<std::int16_t>(at); break;
      case kSqlInteger: add = LoadAs<std::int32_t>(at); break;
      default: return;
    }
    const auto sum = static_cast<std::uint32_t>(LoadAs<std::uint32_t>(reinterpret_cast<const std::byte*>(r.inlineData.data())) +
                                                static_cast<std::uint32_t>(add));
    StoreAs(r, sum);
    return;
  }
  double add = 0;
  switch (input.sqlType) {
    case kSqlTinyInt: add = LoadAs<std::int8_t>(at); break;
    case kSqlSmallInt: add = LoadAs<std::int16_t>(at); break;
    case kSqlInteger: add = LoadAs<std::int32_t>(at); break;
    case kSqlFloat:
    case kSqlReal: add = LoadAs<float>(at); break;
    case kSqlDouble: add = LoadAs<double>(at); break;
    default: return;
  }
  StoreAs(r, LoadAs<double>(reinterpret_cast<const std::byte*>(r.inlineData.data())) + add);
}

}  // namespace

void ResetAggregates(StatementExecution& ex) {
  for (AggregateEntry& agg : ex.stmt.aggregates) {
    ValueRecord& r = agg.result;
    r.aggCount = 0;
    switch (r.aggKind) {
      case AggKind::Count:
      case AggKind::CountAll:
        StoreAs<std::int32_t>(r, 0);
        r.length = 4;
        break;
      case AggKind::Sum:
        if (r.sqlType == kSqlInteger) {
          StoreAs<std::int32_t>(r, 0);
          r.length = 4;
        } else {
          StoreAs(r, 0.0);
          r.length = 8;
        }
        break;
      default: r.length = kNullLength; break;
    }
  }
}

void AccumulateAggregates(StatementExecution& ex) {
  for (AggregateEntry& agg : ex.stmt.aggregates) {
    ValueRecord& r = agg.result;
    const ValueRecord& input = agg.input;
    if (r.aggKind != AggKind::CountAll) {
      if (ValueIsNull(input)) continue;
      const std::uint32_t n = InlineCopyLength(r);
      switch (r.aggKind) {
        case AggKind::Min:
        case AggKind::Max: {
          bool take = r.aggCount == 0;
          if (!take) {
            const int c = CompareValues(r.sqlType, static_cast<std::uint16_t>(std::min<std::uint32_t>(r.maxLength, 0xFFFF)),
                                        ValueData(r), ValueIndicator(r), ValueData(input), ValueIndicator(input));
            take = r.aggKind == AggKind::Min ? c > 0 : c < 0;
          }
          if (take) {
            std::memcpy(r.inlineData.data(), ValueData(input), n);
            r.length = r.maxLength;
          }
          break;
        }
        case AggKind::Sum:
        case AggKind::Avg:
          if (r.aggCount == 0) {
            if (r.sqlType == kSqlInteger) StoreAs<std::int32_t>(r, 0); else StoreAs(r, 0.0);
            if (r.aggKind == AggKind::Sum) r.length = r.sqlType == kSqlInteger ? 4 : 8;
          }
          AddToSum(r, input);
          break;
        default: break;
      }
    }
    ++r.aggCount;
  }
}

void AccumulateRow(StatementExecution& ex) {
  PreparedStatement& s = ex.stmt;
  if (!s.hasAggregates) {
    if (s.locatorRows) ex.results.WriteRecordNumbers(ex.locators);
    if (s.materializeRows) {
      ex.WriteCurrentRow(ex.results.Output());
    } else {
      ex.results.Output().WriteResultRow(nullptr);
    }
    return;
  }
  if (!s.group.empty()) {
    ex.WriteCurrentRow(ex.results.Output());
    return;
  }
  AccumulateAggregates(ex);
}

void FinishGroup(StatementExecution& ex, bool anySelected) {
  PreparedStatement& s = ex.stmt;
  if (!s.hasAggregates) return;
  for (AggregateEntry& agg : s.aggregates) {
    ValueRecord& r = agg.result;
    if (r.aggKind == AggKind::Avg && r.aggCount != 0) {
      if (r.sqlType == kSqlInteger) {
        StoreAs<std::int32_t>(r, LoadAs<std::int32_t>(reinterpret_cast<const std::byte*>(r.inlineData.data())) /
                                     static_cast<std::int32_t>(r.aggCount));
      } else {
        StoreAs(r, LoadAs<double>(reinterpret_cast<const std::byte*>(r.inlineData.data())) / r.aggCount);
      }
      r.length = r.maxLength;
    } else if (r.aggKind == AggKind::Count || r.aggKind == AggKind::CountAll) {
      StoreAs<std::uint32_t>(r, r.aggCount);
      r.length = 4;
    }
  }
  EvaluateHavingPhase(ex);

  std::byte* row = ex.rowBytes.data();
  std::memset(row, 0, ex.ResultRowLength());
  for (std::size_t c = 0; c < s.resultColumns.size(); ++c) {
    const ValueRecord& col = s.resultColumns[c];
    const std::uint32_t n = col.kind == ValueKind::ColAgg ? col.maxLength : InlineCopyLength(col);
    std::memcpy(row + col.recordOffset, ValueData(col), n);
    std::uint32_t indicator = ValueIndicator(col);
    if (!anySelected && !col.IsAggregate()) indicator = kNullLength;
    StoreU32(row + s.resultRecordLength + 4 * c, indicator);
  }
  const bool pass = s.having.kind == ValueKind::True || (!ValueIsNull(s.having) && ValueTruth(s.having));
  if (pass) ex.results.Output().WriteResultRow(row);
  ResetAggregates(ex);
}

}  // namespace corvant
