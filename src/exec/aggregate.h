// Aggregation: the accumulators of COUNT, SUM, AVG, MIN and MAX, the rows the scan hands to
// them, and the finished row of each group with its HAVING test.
#pragma once

#include <cstring>
#include <span>

#include "exec/execute_state.h"

namespace corvant {

void ResetAggregates(StatementExecution& ex);

// A row selected by the scan: written to the output (with its record numbers for cursors
// that keep record locators), or, for an aggregate query without grouping columns,
// accumulated at once. Throws DriverError on a result-file failure.
void AccumulateRow(StatementExecution& ex);

// Adds the current row to every aggregate.
void AccumulateAggregates(StatementExecution& ex);

// Adds a row to every aggregate, with each aggregate's input value given (in the order of the
// aggregates; a COUNT(*) needs none): the bytes and length indicator the current row would
// hold for it.
struct AggregateValue {
  const std::byte* data = nullptr;
  std::uint32_t indicator = 0;
};
void AccumulateAggregateValues(StatementExecution& ex, std::span<const AggregateValue> values);

// Adds a double that is not NULL to the accumulator of a SUM or an AVG whose result is a
// double (its row count, length indicator and value): the sum starts at 0 with the first.
inline void AddToDoubleSum(bool sum, std::uint32_t& count, std::uint32_t& length, unsigned char* value, double add) {
  double total = 0.0;
  if (count == 0) {
    if (sum) length = sizeof total;
  } else {
    std::memcpy(&total, value, sizeof total);
  }
  total += add;
  std::memcpy(value, &total, sizeof total);
  ++count;
}

// The accumulators of every aggregate kept apart from the aggregates (a group's state): their
// length, a copy of the aggregates' accumulators into one, back from one, and the current row
// added to one. The state is aligned to 8 bytes.
std::size_t AggregateStateLength(const StatementExecution& ex);
void SaveAggregates(const StatementExecution& ex, std::byte* state);
void LoadAggregates(StatementExecution& ex, const std::byte* state);
void AccumulateAggregatesInto(StatementExecution& ex, std::byte* state);

// Finishes the current group: averages and counts, the HAVING-phase nodes, the result row
// (non-aggregate columns NULL when no record was selected at all) written when HAVING holds;
// then the accumulators are reset.
void FinishGroup(StatementExecution& ex, bool anySelected);

}  // namespace corvant
