// Computations on hand-made records, for the cases a company written by the writer does not
// reach: chart records past one chart, flags of one byte, numbers held to their range, money
// rounding, and the look-up cache.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "accounts/amounts.h"
#include "accounts/computed_column.h"

namespace corvant {
namespace {

// One computed column of a table, computed over a record of the test's making.
class OneField {
 public:
  // The context is zeroed, prepared and handed to Begin just once. Bytes and a new record number
  // change it later, and each later computation sees those changes through cx_. The record must
  // have its full length before the field is prepared.
  OneField(const char* table, const char* column) {
    context_.table = FindCatalogTable(table);
    field_.column = FindColumn(*context_.table, column);
    context_.record.assign(context_.table->recordLength, std::byte{0});
    PrepareComputedField(context_, field_);
    cx_.Begin(std::span<TableContext>(&context_, 1), connection_, company_);
  }
  // Writes over the record without a bounds check, so offset plus size has to stay within the
  // table's record length. Bytes from earlier calls remain.
  OneField& Bytes(std::size_t offset, std::string_view bytes) {
    std::memcpy(context_.record.data() + offset, bytes.data(), bytes.size());
    return *this;
  }
  TableContext& Table() { return context_; }

  // Null is told by the length alone. Otherwise the text is read up to its first zero byte.
  std::string Text() {
    Compute();
    return field_.length == kNullValue ? "NULL" : std::string(reinterpret_cast<const char*>(field_.own.data()));
  }
  // Reads as many bytes as the SQL type has: a tinyint is unsigned, the wider types are signed. A
  // null result is not told apart here.
  std::int64_t Number() {
    Compute();
    switch (field_.column->sqlType) {
      case kSqlTinyInt: return std::to_integer<std::uint8_t>(field_.own[0]);
      case kSqlSmallInt: return static_cast<std::int16_t>(Load<std::uint16_t>());
      default: return static_cast<std::int32_t>(Load<std::uint32_t>());
    }
  }

 private:
  void Compute() {
    // Restores the full length first, so a null left by an earlier computation does not carry
    // over.
    field_.length = field_.column->length;
    ComputeField(cx_, field_);
  }
  template <class T>
  T Load() {
    T v;
    // Copied because the byte buffer need not be aligned for T.
    std::memcpy(&v, field_.own.data(), sizeof v);
    return v;
  }
  Connection connection_;
  CompanyData company_;
  TableContext context_;
  FieldContext field_;
  ComputeContext cx_;
};

TEST(Computations, ChartLinesCountFromEachChartsFirstRecord) {
  OneField category("CATEGORY", "CATEGORY");
  OneField flag("CATEGORY", "FLAG_ASSET_LIABILITY");
  struct Case { std::uint32_t record; std::int64_t category, flag; };
  // The categories fit 80 records each and 720 to a chart: (470 - 1) / 80 + 1 = 6, and 721 starts
  // again at 1. The flag changes between 470 and 471, in the middle of category 6, so it cannot be
  // derived from the category.
  for (const Case& c : {Case{1, 1, 0}, Case{470, 6, 0}, Case{471, 6, 1}, Case{560, 7, 1}, Case{561, 8, 0},
                        Case{720, 9, 0}, Case{721, 1, 0}}) {
    category.Table().recordNumber = flag.Table().recordNumber = c.record;
    EXPECT_EQ(category.Number(), c.category) << c.record;
    EXPECT_EQ(flag.Number(), c.flag) << c.record;
  }
}

TEST(Computations, StoredBytesTurnedIntoFlagsAndNumbers) {
  OneField declaration("CIS_RETURN", "EMPLOYMENT_STATUS_DECLARATION");
  // The record is still all zero: a stored 0 reads as 1, and the stored 2 below reads as 0.
  EXPECT_EQ(declaration.Number(), 1);
  declaration.Bytes(31, "\x02");
  EXPECT_EQ(declaration.Number(), 0);

  OneField numeric("STOCK_TRAN", "REFERENCE_NUMERIC");
  struct Case { const char* text; std::int64_t value; };
  // Leading spaces and a sign are accepted, reading stops at the first character that is no digit,
  // and no digits give 0. Larger values stop at the 32-bit limits instead of wrapping.
  for (const Case& c : {Case{"  -17x", -17}, Case{"+8", 8}, Case{"abc", 0}, Case{"", 0},
                        Case{"99999999999999", 2147483647}, Case{"-99999999999999", -2147483647 - 1}}) {
    // The added zero byte ends the text. Without it "+8" written over "  -17x" would read as
    // "+8-17x".
    numeric.Bytes(92, std::string(c.text) + '\0');
    EXPECT_EQ(numeric.Number(), c.value) << c.text;
  }

  // A one-byte setting among the texts shown without braces keeps its stored value.
  OneField enabled("COMPANY", "VENPAY_ENABLED");
  enabled.Bytes(12201, "\x01");
  EXPECT_EQ(enabled.Number(), 1);

  OneField tax("SALES_LEDGER", "DEF_TAX_CODE");
  tax.Bytes(1683, std::string("\xFF\xFF", 2));
  EXPECT_EQ(tax.Text(), "");
  // The explicit length keeps the zero byte, at which a plain literal would end. Low byte first,
  // 0x14 is 20, hence T20.
  tax.Bytes(1683, std::string("\x14\x00", 2));
  EXPECT_EQ(tax.Text(), "T20");
}

TEST(Computations, ReportDatesOutsideTheDayNumbersAreNull) {
  OneField dateBf("AUDIT_HEADER", "DATE_BF");
  EXPECT_EQ(dateBf.Text(), "NULL");  // no BFCFDATE
}

TEST(RoundAmount, TheApplicationsRounding) {
  // 0.4921875 is exact in binary and below one half, yet gives 1, so std::round would fail here.
  // It would also turn -0.5 into -1, where 0 is expected.
  EXPECT_EQ(RoundAmount(0.4921875, 0), 1);
  EXPECT_EQ(RoundAmount(0.125, 2), 0.13);
  EXPECT_EQ(RoundAmount(-0.5, 0), 0);
  // 0 and -0 compare equal, so only the sign bit shows the difference.
  EXPECT_FALSE(std::signbit(RoundAmount(-0.001, 2)));  // 0, not -0
  EXPECT_EQ(RoundAmount(-0.515625, 0), -1);
  // 21474836.475 times 100 is 2147483647.5, just above the largest signed 32-bit value.
  EXPECT_EQ(RoundAmount(21474836.475, 2), 21474836.48);  // past a 32-bit count of pennies
  EXPECT_EQ(RoundAmount(123456789012.344, 2), 123456789012.34);
}

TEST(LookupCache, KeepsTheLastTextOfEachSlot) {
  LookupCache cache;
  EXPECT_EQ(cache.Find(LookupCache::Kind::Department, 3), nullptr);
  cache.Store(LookupCache::Kind::Department, 3, "Workshop");
  ASSERT_NE(cache.Find(LookupCache::Kind::Department, 3), nullptr);
  EXPECT_EQ(*cache.Find(LookupCache::Kind::Department, 3), "Workshop");
  EXPECT_EQ(cache.Find(LookupCache::Kind::Courier, 3), nullptr);  // another kind, the same key
  for (std::uint64_t k = 0; k < 2000; ++k) cache.Store(LookupCache::Kind::Courier, k, std::to_string(k));
  for (std::uint64_t k = 0; k < 2000; ++k) {
    const std::string* v = cache.Find(LookupCache::Kind::Courier, k);
    // A miss is accepted, since a later key may have taken the slot; a hit must carry its own
    // key's text.
    if (v != nullptr) {
      EXPECT_EQ(*v, std::to_string(k));  // never another key's text
    }
  }
  cache.Clear();
  EXPECT_EQ(cache.Find(LookupCache::Kind::Department, 3), nullptr);
}

}  // namespace
}  // namespace corvant
