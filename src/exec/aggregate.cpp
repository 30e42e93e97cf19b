/*
 * Folds the rows a scan selects into running values and turns them into result rows. An
 * accumulator is a row count, a length indicator and value bytes, and the same adding code serves
 * it whether it sits in the aggregate's own result or in a packed block of group state. The
 * accumulators must be reset before a group's first row; FinishGroup then divides the averages,
 * tests HAVING, writes the row and resets again. Rows of a statement without aggregates go from
 * AccumulateRow straight to the top-rows collector or the output.
 */
#include "exec/aggregate.h"

#include <algorithm>
#include <cstring>

#include "exec/evaluate.h"
#include "exec/evaluate_value.h"
#include "exec/grouping.h"
#include "results/result_row.h"
#include "results/sort_compare.h"

namespace corvant {
namespace {

template <class T>
void StoreAs(ValueRecord& r, T value) {
  std::memcpy(r.inlineData.data(), &value, sizeof value);
}

std::uint32_t InlineCopyLength(const ValueRecord& v) { return std::min<std::uint32_t>(v.maxLength, kInlineDataSize); }

// An accumulator in a group's state: row count and length indicator, then the value, padded
// so that the next accumulator's counters are aligned.
std::size_t AccumulatorLength(const ValueRecord& r) { return 8 + (InlineCopyLength(r) + 7) / 8 * 8; }

// Adds the input (of type inputType, at `at`) to a sum of the result's type held at `sum`.
void AddToSum(const ValueRecord& r, unsigned char* sum, std::int16_t inputType, const std::byte* at) {
  const auto* held = reinterpret_cast<const std::byte*>(sum);
  // The result's type picks the arithmetic, not the input's: an integer sum is kept in 32 bits,
  // any other sum as a double.
  if (r.sqlType == kSqlInteger) {
    std::int64_t add = 0;
    switch (inputType) {
      case kSqlTinyInt: add = LoadAs<std::int8_t>(at); break;
      case kSqlSmallInt: add = LoadAs<std::int16_t>(at); break;
      case kSqlInteger: add = LoadAs<std::int32_t>(at); break;
      default: return;
    }
    // Unsigned addition makes an overflow wrap instead of being undefined: 2147483647 + 1 leaves
    // the bits of -2147483648. Negative inputs still work, since 5 plus the unsigned form of -1
    // wraps to 4.
    const auto total = static_cast<std::uint32_t>(LoadAs<std::uint32_t>(held) + static_cast<std::uint32_t>(add));
    std::memcpy(sum, &total, sizeof total);
    return;
  }
  double add = 0;
  switch (inputType) {
    case kSqlTinyInt: add = LoadAs<std::int8_t>(at); break;
    case kSqlSmallInt: add = LoadAs<std::int16_t>(at); break;
    case kSqlInteger: add = LoadAs<std::int32_t>(at); break;
    case kSqlFloat:
    case kSqlReal: add = LoadAs<float>(at); break;
    case kSqlDouble: add = LoadAs<double>(at); break;
    default: return;
  }
  const double total = LoadAs<double>(held) + add;
  std::memcpy(sum, &total, sizeof total);
}

// Accumulate of a value that is not NULL, for an aggregate other than COUNT(*).
void AccumulateValue(const AggregateEntry& agg, const std::byte* data, std::uint32_t indicator, std::uint32_t& count,
                     std::uint32_t& length, unsigned char* value) {
  const ValueRecord& r = agg.result;
  const std::uint32_t n = InlineCopyLength(r);
  switch (r.aggKind) {
    case AggKind::Min:
    case AggKind::Max: {
      // A count of 0 means that the value bytes hold nothing to compare with yet, so the first
      // value is taken as it is.
      bool take = count == 0;
      if (!take) {
        // The width is passed in 16 bits. Clamping keeps a longer one at 0xFFFF, where a bare cast
        // would turn 0x10000 into 0.
        const int c = CompareValues(r.sqlType, static_cast<std::uint16_t>(std::min<std::uint32_t>(r.maxLength, 0xFFFF)),
                                    reinterpret_cast<const std::byte*>(value), length, data, indicator);
        // The held value is the first operand: with 7 held and 5 arriving, c is above 0 and MIN
        // takes the 5. On a tie the held value stays.
        take = r.aggKind == AggKind::Min ? c > 0 : c < 0;
      }
      if (take) {
        std::memcpy(value, data, n);
        length = r.maxLength;
      }
      break;
    }
    case AggKind::Sum:
    case AggKind::Avg:
      if (count == 0) {
        if (r.sqlType == kSqlInteger) {
          std::memset(value, 0, sizeof(std::int32_t));
        } else {
          const double zero = 0.0;
          std::memcpy(value, &zero, sizeof zero);
        }
        // AVG leaves its indicator alone here; FinishGroup sets it after the division, so until
        // then it stays NULL as ResetAggregates left it.
        if (r.aggKind == AggKind::Sum) length = r.sqlType == kSqlInteger ? 4 : 8;
      }
      AddToSum(r, value, agg.input.sqlType, data);
      break;
    default: break;
  }
  // NULL inputs never get this far, so this counts values, not rows. For COUNT of a column it is
  // the whole work, and for AVG it is the divisor.
  ++count;
}

// Adds a value of the aggregate's input (its bytes at `data`, its length indicator) to the
// aggregate's accumulator: its row count, its length indicator and its value, wherever they
// are kept (the aggregate's own result, or a group's state). The usual cases, a COUNT(*) and
// a sum of doubles, are taken here, the others by AccumulateValue.
inline void Accumulate(const AggregateEntry& agg, const std::byte* data, std::uint32_t indicator,
                       std::uint32_t& count, std::uint32_t& length, unsigned char* value) {
  const ValueRecord& r = agg.result;
  // This test comes before the NULL test and before any use of `data`, which is a null pointer for
  // COUNT(*).
  if (r.aggKind == AggKind::CountAll) {
    ++count;
    return;
  }
  // A NULL changes nothing, not even the count: 4, NULL and 8 average to 12 / 2 = 6.
  if (indicator == kNullLength) return;
  if ((r.aggKind == AggKind::Sum || r.aggKind == AggKind::Avg) && r.sqlType != kSqlInteger &&
      agg.input.sqlType == kSqlDouble) {
    // As AddToSum adds a double.
    AddToDoubleSum(r.aggKind == AggKind::Sum, count, length, value, LoadAs<double>(data));
    return;
  }
  AccumulateValue(agg, data, indicator, count, length, value);
}

// The current row's value of an aggregate's input.
const std::byte* InputData(const AggregateEntry& agg) {
  return agg.result.aggKind == AggKind::CountAll ? nullptr : ValueData(agg.input);
}
std::uint32_t InputIndicator(const AggregateEntry& agg) {
  return agg.result.aggKind == AggKind::CountAll ? 0 : ValueIndicator(agg.input);
}

}  // namespace

// Sets the values that stand when no input arrives: counts and sums are 0 with a real length,
// while AVG, MIN and MAX are NULL.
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
    Accumulate(agg, InputData(agg), InputIndicator(agg), r.aggCount, r.length, r.inlineData.data());
  }
}

void AccumulateAggregateValues(StatementExecution& ex, std::span<const AggregateValue> values) {
  // Values pair with aggregates by position, so a COUNT(*) still needs its entry, left at the
  // defaults; an aggregate past the end of the span gets nothing added.
  for (std::size_t i = 0; i < ex.stmt.aggregates.size() && i < values.size(); ++i) {
    AggregateEntry& agg = ex.stmt.aggregates[i];
    ValueRecord& r = agg.result;
    Accumulate(agg, values[i].data, values[i].indicator, r.aggCount, r.length, r.inlineData.data());
  }
}

// A value of 4 inline bytes takes 8 + 8 = 16 bytes of state, and one of 20 takes 8 + 24 = 32.
std::size_t AggregateStateLength(const StatementExecution& ex) {
  std::size_t length = 0;
  for (const AggregateEntry& agg : ex.stmt.aggregates) length += AccumulatorLength(agg.result);
  return length;
}

void SaveAggregates(const StatementExecution& ex, std::byte* state) {
  for (const AggregateEntry& agg : ex.stmt.aggregates) {
    const ValueRecord& r = agg.result;
    // The count lies at offset 0, the indicator at 4 and the value at 8. LoadAggregates and
    // AccumulateAggregatesInto rely on the same offsets and the same step.
    std::memcpy(state, &r.aggCount, 4);
    std::memcpy(state + 4, &r.length, 4);
    std::memcpy(state + 8, r.inlineData.data(), InlineCopyLength(r));
    state += AccumulatorLength(r);
  }
}

// The state does not describe itself, so it must come from the same aggregates, in the same order
// and with the same widths.
void LoadAggregates(StatementExecution& ex, const std::byte* state) {
  for (AggregateEntry& agg : ex.stmt.aggregates) {
    ValueRecord& r = agg.result;
    std::memcpy(&r.aggCount, state, 4);
    std::memcpy(&r.length, state + 4, 4);
    std::memcpy(r.inlineData.data(), state + 8, InlineCopyLength(r));
    state += AccumulatorLength(r);
  }
}

void AccumulateAggregatesInto(StatementExecution& ex, std::byte* state) {
  for (const AggregateEntry& agg : ex.stmt.aggregates) {
    // The counters are updated in place, which spares copying the whole state out and back for a
    // row.
    auto* counters = reinterpret_cast<std::uint32_t*>(state);
    Accumulate(agg, InputData(agg), InputIndicator(agg), counters[0], counters[1],
               reinterpret_cast<unsigned char*>(state + 8));
    state += AccumulatorLength(agg.result);
  }
}

void AccumulateRow(StatementExecution& ex) {
  PreparedStatement& s = ex.stmt;
  if (!s.hasAggregates) {
    if (ex.topRows) {
      ex.topRows->Offer(ex.PackCurrentRow());
      return;
    }
    // The record numbers go out before the row they belong to.
    if (s.locatorRows) ex.results.WriteRecordNumbers(ex.locators);
    if (s.materializeRows) {
      ex.WriteCurrentRow(ex.results.Output());
    } else {
      ex.results.Output().WriteResultRow(nullptr);
    }
    return;
  }
  if (!s.group.empty()) {
    GroupRow(ex);
    return;
  }
  AccumulateAggregates(ex);
}

void FinishGroup(StatementExecution& ex, bool anySelected) {
  PreparedStatement& s = ex.stmt;
  if (!s.hasAggregates) return;
  // Averages and counts are completed first because the HAVING nodes and the result columns read
  // these results through bound pointers.
  for (AggregateEntry& agg : s.aggregates) {
    ValueRecord& r = agg.result;
    // With no values counted the division is skipped and the average stays NULL.
    if (r.aggKind == AggKind::Avg && r.aggCount != 0) {
      if (r.sqlType == kSqlInteger) {
        // Integer division drops the fraction toward zero: a sum of -7 over 2 values gives -3.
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
    // A ColAgg value lies in the current row at its full width; the others are bounded by the
    // inline area.
    const std::uint32_t n = col.kind == ValueKind::ColAgg ? col.maxLength : InlineCopyLength(col);
    std::memcpy(row + col.recordOffset, ValueData(col), n);
    std::uint32_t indicator = ValueIndicator(col);
    if (!anySelected && !col.IsAggregate()) indicator = kNullLength;
    // The indicators follow the record, four bytes a column: with a record length of 40, that of
    // column 2 is at 48.
    StoreU32(row + s.resultRecordLength + 4 * c, indicator);
  }
  // A HAVING that comes out NULL drops the group, just as a false one does.
  const bool pass = s.having.kind == ValueKind::True || (!ValueIsNull(s.having) && ValueTruth(s.having));
  if (pass) ex.results.Output().WriteResultRow(row);
  ResetAggregates(ex);
}

}  // namespace corvant
