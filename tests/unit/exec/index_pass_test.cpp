// A table read whole along its own index gives the records its entries name, in key order,
// each once: an index that names every record in turn is read in record order, one that
// leaves records out (deleted ones), names one twice, has a damaged stretch or a record past
// the file gives what a walk of its entries gives, and COUNT(*) counts those same records.
#include <algorithm>
#include <fstream>
#include <numeric>
#include <tuple>

#include "catalog/file_registry.h"
#include "exec_fixture.h"
#include "files/index_file.h"

namespace corvant::exec_test {
namespace {

constexpr std::uint32_t kSplits = 100;
constexpr std::uint32_t kNullAmount = 66;

using Numbers = std::vector<std::uint32_t>;

Numbers Span(std::uint32_t first, std::uint32_t last) {
  Numbers n;
  for (std::uint32_t i = first; i <= last; ++i) n.push_back(i);
  return n;
}
Numbers operator+(Numbers a, const Numbers& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Entry {
  std::uint32_t key;
  std::uint32_t record;
};

// Entries whose keys ascend with the records they name.
std::vector<Entry> InTurn(const Numbers& records) {
  std::vector<Entry> entries;
  for (std::uint32_t r : records) entries.push_back({r, r});
  return entries;
}
std::vector<Entry> operator+(std::vector<Entry> a, const std::vector<Entry>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Shape {
  const char* name;
  std::vector<Entry> entries;  // the end entry follows them
  std::uint32_t splitsInUse;   // 0: every record
  Numbers rows;                // the TRAN_NUMBER of each row, in order (the split's own number)
};

class IndexPassTest : public ExecTest {
 protected:
  void SetUp() override {
    // Each split's AMOUNT_PAID is its number, but split kNullAmount's is a stored NULL.
    const std::uint16_t amountAt = FindColumn(*FindCatalogTable("AUDIT_SPLIT"), "AMOUNT_PAID")->offset;
    for (std::uint32_t i = 1; i <= kSplits; ++i) {
      auto split = company.Append("AUDIT_SPLIT").Number("TRAN_NUMBER", i).Number("HEADER_NUMBER", HeaderOf(i));
      if (i == kNullAmount) split.Fill(amountAt, 8, 0xFF);
      else split.Number("AMOUNT_PAID", i);
    }
    for (std::uint32_t h = 1; h <= HeaderOf(kSplits); ++h) {
      company.Append("AUDIT_HEADER").Text("SALES_PURCHASE_REF", h % 4 == 1 ? "C1" : "C2");
    }
    for (const char* ref : {"A1", "B2"}) company.Append("SALES_LEDGER").Text("ACCOUNT_REF", ref);
    Open();
  }

  void WriteShape(const Shape& shape) {
    std::ofstream index(CompanyDir() / "SPLITIDX.DTA", std::ios::binary | std::ios::trunc);
    auto put = [&](std::uint32_t key, std::uint32_t record) {
      index.write(reinterpret_cast<const char*>(&key), 4);
      index.write(reinterpret_cast<const char*>(&record), 4);
    };
    for (const Entry& e : shape.entries) put(e.key, e.record);
    put(0xFFFFFFFF, 0xFFFFFFFF);
    index.close();
    std::fstream control(CompanyDir() / "ACCOUNT.DTA", std::ios::binary | std::ios::in | std::ios::out);
    control.seekp(80);
    control.write(reinterpret_cast<const char*>(&shape.splitsInUse), 4);
  }

  static void AlongTheIndex(PreparedStatement& s) { s.tables[0].scanIndex = file_id::kSplitIndex; }
  // Three splits to a header; every fourth header is the customer's.
  static std::uint32_t HeaderOf(std::uint32_t split) { return (split + 2) / 3; }

  Rows Expected(const Numbers& numbers) {
    Rows rows;
    for (std::uint32_t n : numbers) rows.push_back({std::to_string(n)});
    return rows;
  }
};

TEST_F(IndexPassTest, RowsAndCountAreTheRecordsTheEntriesName) {
  const std::vector<Entry> zeros(12, Entry{0, 0});
  const Shape shapes[] = {
      {"every record in turn", InTurn(Span(1, kSplits)), 0, Span(1, kSplits)},
      {"a deleted record left out", InTurn(Span(1, 49) + Span(51, kSplits)), 0, Span(1, 49) + Span(51, kSplits)},
      {"the first run's last record left out", InTurn(Span(1, 8) + Span(10, kSplits)), 0, Span(1, 8) + Span(10, kSplits)},
      {"the last record left out", InTurn(Span(1, kSplits - 1)), 0, Span(1, kSplits - 1)},
      {"the first record left out", InTurn(Span(2, kSplits)), 0, Span(2, kSplits)},
      {"two records in the other order",
       InTurn(Span(1, 70)) + std::vector<Entry>{{71, 72}, {72, 71}} + InTurn(Span(73, kSplits)), 0,
       Span(1, 70) + Numbers{72, 71} + Span(73, kSplits)},
      {"a record named twice in the first run", InTurn(Span(1, 8)) + std::vector<Entry>{{8, 3}} + InTurn(Span(9, kSplits)),
       0, Span(1, kSplits)},
      {"a record named twice", InTurn(Span(1, 60)) + std::vector<Entry>{{60, 30}} + InTurn(Span(61, kSplits)), 0,
       Span(1, kSplits)},
      {"a zero-filled stretch", InTurn(Span(1, 40)) + zeros + InTurn(Span(41, kSplits)), 0, Span(1, kSplits)},
      {"a key out of order", InTurn(Span(1, 59)) + std::vector<Entry>{{3, 60}} + InTurn(Span(61, kSplits)), 0,
       Span(1, 59) + Span(61, kSplits)},
      {"a record past the file", InTurn(Span(1, kSplits)) + std::vector<Entry>{{kSplits + 1, 5000}}, 0,
       Span(1, kSplits)},
      {"records in use", InTurn(Span(1, kSplits)), 80, Span(1, 80)},
      {"records in use, one left out", InTurn(Span(1, 49) + Span(51, kSplits)), 80, Span(1, 49) + Span(51, 80)},
      {"an entry past the records in use ends the pass",
       InTurn(Span(1, 30)) + std::vector<Entry>{{31, 90}} + InTurn(Span(32, kSplits)), 80, Span(1, 30)},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    WriteShape(shape);
    const Rows rows = Expected(shape.rows);
    const Rows count = {{std::to_string(shape.rows.size())}};
    EXPECT_EQ(Run("SELECT TRAN_NUMBER FROM AUDIT_SPLIT", {}, AlongTheIndex), rows);
    EXPECT_EQ(Run("SELECT COUNT(*) FROM AUDIT_SPLIT", {}, AlongTheIndex), count);
    // Aggregates taken from the records' bytes, a run of records at a time: every record the
    // pass gives, each once, a stored NULL left out.
    std::uint32_t amounts = 0, sum = 0;
    for (std::uint32_t n : shape.rows) {
      if (n != kNullAmount) ++amounts, sum += n;
    }
    EXPECT_EQ(Run("SELECT COUNT(*), COUNT(AMOUNT_PAID), SUM(AMOUNT_PAID), SUM(TRAN_NUMBER), MAX(AMOUNT_PAID) "
                  "FROM AUDIT_SPLIT",
                  {}, AlongTheIndex),
              (Rows{{std::to_string(shape.rows.size()), std::to_string(amounts), std::to_string(sum),
                     std::to_string(std::accumulate(shape.rows.begin(), shape.rows.end(), 0u)),
                     std::to_string(*std::max_element(shape.rows.begin(), shape.rows.end()))}}));
    // COUNT(*), sums and averages of doubles alone are added straight from the records' bytes.
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.8f", static_cast<double>(sum) / amounts);
    std::string average = digits;
    average.erase(average.find_last_not_of('0') + 1);
    if (average.back() == '.') average.pop_back();
    EXPECT_EQ(Run("SELECT SUM(AMOUNT_PAID), COUNT(*), AVG(AMOUNT_PAID) FROM AUDIT_SPLIT", {}, AlongTheIndex),
              (Rows{{std::to_string(sum), std::to_string(shape.rows.size()), average}}));
    // Record by record (a progress callback sees each): the same rows, the same count.
    for (const char* sql : {"SELECT TRAN_NUMBER FROM AUDIT_SPLIT", "SELECT COUNT(*) FROM AUDIT_SPLIT"}) {
      Query& q = Prepare(sql, {}, AlongTheIndex);
      q.ex->signals.callback = [] {};
      ExecuteStatement(*q.ex);
      EXPECT_EQ(q.Fetch(), sql[7] == 'C' ? count : rows) << sql;
      EXPECT_EQ(q.ex->tables[0].recordsRead, shape.rows.size()) << sql;
    }
    // Splits along the index, each with its header: those whose header is not the customer's
    // are left on the header's bytes, the rest give their rows in the index's order.
    {
      Rows joined;
      for (std::uint32_t n : shape.rows) {
        if (HeaderOf(n) % 4 == 1) joined.push_back({std::to_string(n), std::to_string(HeaderOf(n))});
      }
      const std::string sql = "SELECT S.TRAN_NUMBER, H.HEADER_NUMBER FROM AUDIT_SPLIT S, AUDIT_HEADER H "
                              "WHERE S.HEADER_NUMBER = H.HEADER_NUMBER AND H.SALES_PURCHASE_REF = 'C1'";
      auto run = [&](bool perRecord) {
        Query& q = Prepare(sql, {}, [](PreparedStatement& s) {
          AlongTheIndex(s);
          s.tables[1].linkKind = 112;
          s.tables[1].joinPartner = 0;
        });
        if (perRecord) q.ex->signals.callback = [] {};
        ExecuteStatement(*q.ex);
        return std::tuple(q.Fetch(), q.ex->tables[0].recordsRead, q.ex->tables[1].recordsRead,
                          counters[progress::kFirstTableRead].load());
      };
      const auto direct = run(false);
      EXPECT_EQ(std::get<0>(direct), joined);
      EXPECT_EQ(std::get<1>(direct), shape.rows.size());
      EXPECT_EQ(direct, run(true));
    }
    // A join reads its inner table whole along the index for each of its two outer records.
    EXPECT_EQ(Run("SELECT COUNT(*) FROM SALES_LEDGER L, AUDIT_SPLIT S", {},
                  [](PreparedStatement& s) { s.tables[1].scanIndex = file_id::kSplitIndex; }),
              (Rows{{std::to_string(2 * shape.rows.size())}}));
  }
}

}  // namespace
}  // namespace corvant::exec_test
