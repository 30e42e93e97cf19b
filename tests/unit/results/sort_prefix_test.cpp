// The sort decides most comparisons by a short prefix of the first key; whatever the keys,
// its order must be the order the full key comparison gives (a stable sort by CompareKeys).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "catalog/sql_types.h"
#include "results/result_store.h"
#include "result_fixture.h"

namespace corvant {
namespace {

using testing::TempDir;

struct Column {
  std::int16_t type;
  std::uint16_t length;
};

// Rows whose values crowd each other: shared text beginnings in mixed case, empty texts,
// doubles a fraction of the tolerance apart, huge and negative values, NaN, and NULLs.
std::vector<std::byte> RandomValue(std::mt19937& rng, const Column& c, bool& isNull) {
  std::vector<std::byte> v(c.length);
  isNull = rng() % 10 == 0;
  if (isNull) return v;
  switch (c.type) {
    case kSqlVarChar: {
      static const char* stems[] = {"Customer ", "customer ", "CUSTOMER", "Cust", "", "Zeta", "customer 00"};
      std::string s = stems[rng() % 7];
      const int extra = static_cast<int>(rng() % 4);
      for (int i = 0; i < extra; ++i) s += "aAbB019 _"[rng() % 9];
      s.resize(std::min<std::size_t>(s.size(), c.length - 1));
      std::memcpy(v.data(), s.c_str(), s.size() + 1);
      break;
    }
    case kSqlDouble: {
      // Some bases sit just below a line of the prefix grid (multiples of 10⁻⁷), so that
      // values equal within the tolerance fall on both sides of it.
      static const double bases[] = {0.0, 1.0, -1.0, 123.45, 1e12, -1e15, 3.3e7, -5e-10, 1.0 - 5e-10, 42.0 - 5e-10};
      // Steps of 3 × 10⁻⁸ around each base, some moved by 10⁻⁹ (equal within the tolerance):
      // close to the prefix grid, yet equality stays transitive so one order is right.
      double d = bases[rng() % 10] + static_cast<double>(static_cast<int>(rng() % 9) - 4) * 3e-8 +
                 static_cast<double>(rng() % 2) * 1e-9;
      if (rng() % 50 == 0) d = std::nan("");
      std::memcpy(v.data(), &d, 8);
      break;
    }
    case kSqlInteger: {
      const std::int32_t i = static_cast<std::int32_t>(rng() % 7) - 3 + (rng() % 5 == 0 ? INT32_MIN / 2 : 0);
      std::memcpy(v.data(), &i, 4);
      break;
    }
    case kSqlSmallInt: {
      const std::int16_t i = static_cast<std::int16_t>(static_cast<int>(rng() % 7) - 3);
      std::memcpy(v.data(), &i, 2);
      break;
    }
    case kSqlDate: {
      const std::uint16_t d = static_cast<std::uint16_t>(rng() % 3 == 0 ? 40000 + rng() % 3 : rng() % 5);
      std::memcpy(v.data(), &d, 2);
      break;
    }
    case kSqlTinyInt: v[0] = static_cast<std::byte>(rng() % 256); break;
  }
  return v;
}

std::string Describe(const ResultRowLayout& layout, const std::vector<Column>& schema, const std::vector<std::byte>& row) {
  std::string out;
  for (std::size_t c = 0; c < schema.size(); ++c) {
    out += c ? ", " : "";
    if (IsNullValue(row.data(), layout, c)) {
      out += "NULL";
      continue;
    }
    const std::byte* v = row.data() + layout.ValueOffset(c);
    switch (schema[c].type) {
      case kSqlVarChar: out += "'" + std::string(reinterpret_cast<const char*>(v)) + "'"; break;
      case kSqlDouble: {
        double d;
        std::memcpy(&d, v, 8);
        char text[40];
        std::snprintf(text, sizeof text, "%.12g", d);
        out += text;
        break;
      }
      default: out += std::to_string(static_cast<int>(v[0])); break;
    }
  }
  return out;
}

TEST(SortPrefix, OrderEqualsAStableSortByTheFullComparison) {
  const std::vector<std::vector<Column>> schemas = {
      {{kSqlVarChar, 16}, {kSqlDouble, 8}},
      {{kSqlDouble, 8}, {kSqlInteger, 4}},
      {{kSqlInteger, 4}, {kSqlVarChar, 12}},
      {{kSqlSmallInt, 2}, {kSqlDate, 2}, {kSqlTinyInt, 1}},
      {{kSqlDate, 2}, {kSqlVarChar, 6}},
      {{kSqlTinyInt, 1}, {kSqlDouble, 8}},
  };
  std::mt19937 rng(20261218);
  for (std::size_t s = 0; s < schemas.size(); ++s) {
    const std::vector<Column>& schema = schemas[s];
    std::vector<std::uint16_t> lengths;
    for (const Column& c : schema) lengths.push_back(c.length);
    const ResultRowLayout layout(lengths);
    const std::uint32_t n = 6000;
    std::vector<std::vector<std::byte>> rows(n, std::vector<std::byte>(layout.RowLength()));
    for (auto& row : rows) {
      for (std::size_t c = 0; c < schema.size(); ++c) {
        bool isNull = false;
        const std::vector<std::byte> v = RandomValue(rng, schema[c], isNull);
        if (isNull) {
          StoreNull(row.data(), layout, c);
        } else if (schema[c].type == kSqlVarChar) {
          StoreValue(row.data(), layout, c, std::span(v.data(), std::strlen(reinterpret_cast<const char*>(v.data())) + 1));
        } else {
          StoreValue(row.data(), layout, c, v);
        }
      }
    }
    for (bool descendingFirst : {false, true}) {
      std::vector<SortKey> keys;
      for (std::size_t c = 0; c < schema.size(); ++c) {
        keys.push_back({schema[c].type, schema[c].length, layout.ValueOffset(c), layout.IndicatorOffset(c),
                        c == 0 ? descendingFirst : c % 2 == 1});
      }
      std::vector<std::uint32_t> expected(n);
      std::iota(expected.begin(), expected.end(), 0u);
      std::stable_sort(expected.begin(), expected.end(), [&](std::uint32_t a, std::uint32_t b) {
        return CompareKeys(keys, rows[a].data(), rows[b].data()) < 0;
      });
      for (std::size_t bound : {std::size_t{64} << 20, std::size_t{0}}) {
        TempDir dir;
        ResultStore store(dir.Files(), bound);
        store.Output().StartRows(layout.RowLength());
        for (const auto& row : rows) store.Output().WriteResultRow(row.data());
        SortRequest request;
        request.keys = keys;
        ASSERT_EQ(store.SortResultSet(request), SortStatus::Done);
        std::vector<std::uint32_t> got;
        for (std::uint32_t p = 0; p < n; ++p) got.push_back(store.ReadIndexEntry(p)->row);
        for (std::uint32_t p = 1; p < n; ++p) {
          const int c = CompareKeys(keys, rows[got[p - 1]].data(), rows[got[p]].data());
          ASSERT_TRUE(c < 0 || (c == 0 && got[p - 1] < got[p]))
              << "schema " << s << " desc " << descendingFirst << " bound " << bound << " at " << p << ": "
              << Describe(layout, schema, rows[got[p - 1]]) << " (row " << got[p - 1] << ") then "
              << Describe(layout, schema, rows[got[p]]) << " (row " << got[p] << ")";
        }
        EXPECT_EQ(got, expected) << "schema " << s;
      }
    }
  }
}

}  // namespace
}  // namespace corvant
