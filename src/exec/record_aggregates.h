// The aggregates of a one-table statement without grouping columns, taken from a selected
// record's stored bytes: for a statement whose result columns are its aggregates (and
// literals) over stored columns, a selected record needs nothing but its values added, so it
// is neither copied nor loaded into fields and a row. Each value is the one the row would
// hold: the column's stored bytes, NULL by the stored rules, added in the same order.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "accounts/computed_column.h"
#include "exec/aggregate.h"
#include "exec/execute_state.h"

namespace corvant {

class RecordAggregates {
 public:
  // For a statement of the kind above whose columns keep their stored bytes as values (none
  // a VARCHAR, which loses its trailing blanks; none a password) or are stored amounts signed
  // by the record's type (no other computed column); nothing else.
  static std::optional<RecordAggregates> For(StatementExecution& ex);

  // Takes the aggregates' inputs out of the record's bytes (a view that may be cut short
  // afterwards: what was taken is kept).
  void Load(std::span<const std::byte> record) {
    if (!direct_.empty()) {
      for (std::size_t i = 0; i < direct_.size(); ++i) {
        // A signed amount's value is NULL by the same rule: its eight bytes all 0xFF.
        if (direct_[i].signedByType) words_[i] = std::bit_cast<std::uint64_t>(SignedByType(record.data(), direct_[i].offset));
        else std::memcpy(&words_[i], record.data() + direct_[i].offset, 8);
      }
      return;
    }
    LoadInputs(record);
  }

  // Widens [from, end) to the bytes of the columns a record's Load reads.
  void AddReadBytes(std::uint32_t& from, std::uint32_t& end) const;
  // Whether Load also reads the record's type byte at offset 0 (an amount signed by it), which
  // AddReadBytes leaves out: it lies apart from the amounts.
  bool ReadsTypeByte() const {
    return std::any_of(inputs_.begin(), inputs_.end(), [](const Input& in) { return in.signedByType; });
  }

  // Adds the inputs taken last to the aggregates.
  void Accumulate(StatementExecution& ex) const {
    if (direct_.empty()) {
      AccumulateAggregateValues(ex, values_);
      return;
    }
    for (std::size_t i = 0; i < direct_.size(); ++i) {
      ValueRecord& r = *direct_[i].result;
      if (direct_[i].countAll) {
        ++r.aggCount;
      } else if (words_[i] != kStoredNullDouble) {
        AddToDoubleSum(direct_[i].sum, r.aggCount, r.length, r.inlineData.data(), std::bit_cast<double>(words_[i]));
      }
    }
  }

 private:
  // The usual aggregates, each a COUNT(*) or a SUM or AVG of a stored double (or an amount
  // signed by the record's type) with a double result, taken straight from the record's
  // bytes into the aggregate's accumulator.
  struct Direct {
    ValueRecord* result = nullptr;
    std::uint32_t offset = 0;  // of the double, for a sum or average
    bool countAll = false;
    bool sum = false;  // else an average
    bool signedByType = false;  // the stored amount signed by the record's type
  };
  static constexpr std::size_t kMostDirect = 8;
  static constexpr std::uint64_t kStoredNullDouble = ~std::uint64_t{0};  // all bytes 0xFF

  void LoadInputs(std::span<const std::byte> record);
  void PlanDirect(StatementExecution& ex);

  struct Input {
    std::size_t aggregate = 0;
    const CatalogColumn* column = nullptr;
    std::size_t at = 0;  // where its bytes are kept
    bool signedByType = false;  // the stored amount signed by the record's type (IsSignedByType)
    bool storedDouble = false;  // a double of eight bytes, NULL when they are all 0xFF
  };
  std::uint16_t tableNumber_ = 0;
  std::vector<Input> inputs_;
  std::vector<std::byte> bytes_;        // the inputs' bytes of the record taken last
  std::vector<AggregateValue> values_;  // one per aggregate
  std::vector<Direct> direct_;          // one per aggregate, or none
  std::array<std::uint64_t, kMostDirect> words_{};  // the doubles' bytes of the record taken last
};

}  // namespace corvant
