// The WHERE condition of a one-table statement tested on a record's stored bytes, before the
// record is copied, its fields loaded or anything evaluated: a record that fails costs no
// more than the comparisons, a record that passes makes every node of the condition true.
//
// It serves a condition that is an AND of comparisons between a stored column of the table
// and a literal or parameter (or no condition at all); each comparison is made exactly as
// the evaluation makes it (CompareOperands), on the column's value loaded the way
// LoadFieldValues loads it (NULL by the stored rules, texts without their trailing blanks).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "exec/evaluate_node.h"
#include "exec/execute_state.h"
#include "results/sort_compare.h"

namespace corvant {

class RecordFilter {
 public:
  // The filter of the statement's condition, when every expression node outside the HAVING
  // phase belongs to it and the condition sets and the table filter are that condition or
  // nothing; nothing otherwise.
  static std::optional<RecordFilter> For(StatementExecution& ex);

  // The comparisons of table d's stored columns with literals or parameters among the
  // conjuncts of the WHERE (its AND leaves): without outer joins a record that fails one
  // gives no row. Nothing when there is none.
  static std::optional<RecordFilter> ForConjuncts(StatementExecution& ex, std::size_t d);

  // Whether there is any comparison to make.
  bool Tests() const { return !comparisons_.empty(); }

  // Whether the record's bytes pass every comparison.
  bool Passes(std::span<const std::byte> record) {
    if (comparisons_.empty()) return true;
    if (oneDate_) {
      // The usual filter of a whole pass, a date against a literal: taken here.
      std::uint16_t day = 0;
      std::memcpy(&day, record.data() + comparisons_.front().stored->offset, sizeof day);
      return NumberHolds(comparisons_.front(), day == 0, day);
    }
    return PassesComparisons(record);
  }

  // Makes every node of the condition true, as it is for every record that passes.
  void MarkPassed() const;

  // Widens [from, end) to the bytes of a record Passes reads.
  void AddReadBytes(std::uint32_t& from, std::uint32_t& end) const;

  // Asks the processor for the bytes Passes reads of the record at `record`, which need not
  // be there: a hint never faults.
  void Prefetch(const std::byte* record) const;

 private:
  struct Comparison {
    ExprNode* node = nullptr;
    int column = 0;                   // the operand that is the column
    const CatalogColumn* stored = nullptr;
    ValueRecord value;                // the column operand, reading `bytes`
    std::vector<std::byte> bytes;     // the column's value for the record at hand
    std::uint32_t length = 0;         // its length indicator
    // An equality with a text: the text's first bytes in the case it is compared in, as many
    // as the column holds. A record whose bytes differ from them there fails at once.
    std::string prefix;
    // Its first eight bytes at once: the bytes of the prefix with 0x20 set (a letter's two
    // cases are one then), and which bytes of the word hold the prefix. Stored bytes that,
    // with 0x20 set, differ from them differ from the prefix in any case.
    std::uint64_t prefixWord = 0;
    std::uint64_t prefixMask = 0;
    // A comparison of another type is made on the record's bytes, against the number the
    // literal or parameter is compared as.
    bool number = false;
    // Such a comparison of a date of two bytes (NULL when 0) or a double (NULL when all its
    // bytes are 0xFF) as a date or a double: the number is read where the record holds it.
    enum class Word : std::uint8_t { None, Date, Double } word = Word::None;
    ComparisonRule rule;
    double constant = 0;
    bool constantNull = false;
  };

  bool PassesComparisons(std::span<const std::byte> record);
  // Whether a comparison of a number holds for the column's value x (or NULL).
  static bool NumberHolds(const Comparison& c, bool null, double x) {
    return c.column == 0 ? ComparisonHolds(c.rule, null, c.constantNull, (null ? 0 : x) - c.constant)
                         : ComparisonHolds(c.rule, c.constantNull, null, c.constant - (null ? 0 : x));
  }
  bool AddComparisons(StatementExecution& ex, const ValueRecord& condition, std::size_t& nodes);
  // Adds the comparison of a stored column of table d with a literal or parameter; false
  // when the node is not one.
  bool AddComparison(StatementExecution& ex, ExprNode& node, std::size_t d);
  void AddConjuncts(StatementExecution& ex, const ValueRecord& condition, std::size_t d);
  // Adds the AND nodes of a condition whose leaves are the filter's nodes already; false when
  // it holds any other node.
  bool AddConjunctionOf(StatementExecution& ex, const ValueRecord& condition, std::size_t& nodes);
  void BindValues();

  std::uint16_t tableNumber_ = 0;
  std::vector<Comparison> comparisons_;
  bool oneDate_ = false;  // the one comparison is of a two-byte date (Comparison::Word::Date)
  std::vector<ExprNode*> nodes_;  // every node of the condition
};

// The first ORDER BY key of the rows a row limit keeps (results/top_rows.h), read from a
// record's stored bytes: a record whose key sorts after the last kept row's cannot be kept,
// and needs no more than that comparison. For a first key that is a stored column of the
// table; nothing otherwise.
class FirstKeyProbe {
 public:
  static std::optional<FirstKeyProbe> For(const StatementExecution& ex);

  // Whether the record's row would sort after `last` (a kept first-pass row) on the first
  // key alone.
  bool SortsAfter(std::span<const std::byte> record, const std::byte* last);

  // Widens [from, end) to the bytes of a record SortsAfter reads.
  void AddReadBytes(std::uint32_t& from, std::uint32_t& end) const;

 private:
  const CatalogColumn* column_ = nullptr;
  std::uint16_t tableNumber_ = 0;
  SortKey key_;
  // A number or a date is compared where the record holds it; another value is copied and
  // made the value the first-pass row would hold.
  bool inPlace_ = false;
  std::vector<std::byte> value_;
};

}  // namespace corvant
