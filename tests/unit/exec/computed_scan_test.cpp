// The scan's short cuts for computed columns give what the scan of every row gives (the one a
// progress callback gets): the same rows in the same order, with the same counts.
#include "exec_fixture.h"

namespace corvant::exec_test {
namespace {

class ComputedScanTest : public ExecTest {};

// NET_AMOUNT of splits and headers summed from the records' bytes: the sign of every type
// (credits negated, types of no sign class kept), NULLs by the stored rules of the signed
// value (an all-0xFF amount stays NULL on a debit type, turns into a number on a credit one).
TEST_F(ComputedScanTest, AmountsSignedByTypeAddUpAsTheirRowsDo) {
  for (int i = 0; i < 60; ++i) {
    const auto type = static_cast<std::uint8_t>(i % 27);  // 0, 26: no type of the trail
    HandRecord split = company.Append("AUDIT_SPLIT");
    split.Put<std::uint8_t>(0, type).Put(119, 10.25 * i - 100).Number("DATE", 19000 + i);
    if (i % 11 == 5) split.Fill(119, 8, 0xFF);
    HandRecord header = company.Append("AUDIT_HEADER");
    header.Put<std::uint8_t>(0, type).Put(152, 3.5 * i).Number("DATE", 19000 + i);
    if (i % 13 == 2) header.Fill(152, 8, 0xFF);
  }
  Open();
  for (const char* sql : {
           "SELECT SUM(NET_AMOUNT) FROM AUDIT_SPLIT",
           "SELECT COUNT(NET_AMOUNT), MIN(NET_AMOUNT), MAX(NET_AMOUNT), AVG(NET_AMOUNT), COUNT(*) FROM AUDIT_SPLIT",
           "SELECT SUM(NET_AMOUNT), SUM(AMOUNT_PAID), 7 FROM AUDIT_SPLIT WHERE DATE >= {d '2022-01-20'}",
           "SELECT SUM(NET_AMOUNT), MIN(NET_AMOUNT), COUNT(NET_AMOUNT) FROM AUDIT_HEADER",
           "SELECT MAX(NET_AMOUNT) FROM AUDIT_HEADER WHERE DATE < {d '2022-02-01'}",
       }) {
    const ScanOutcome direct = RunCounted(sql);
    EXPECT_EQ(direct, RunCounted(sql, true)) << sql;
    EXPECT_FALSE(direct.rows.empty()) << sql;
  }
}

// AUDIT_VAT: a split whose stored columns fail a conjunct gives none of its VAT rows, which are
// counted as read; the rows of the others, their order and the counts stay those of every
// row's evaluation. Splits of every sign class, of tax codes with and without VAT, with EC
// sales (two rows each), without a code, deleted, under a header that suppresses them;
// columns that keep the split's header (ACCOUNT_REF) and a join from the header.
TEST_F(ComputedScanTest, VatRowsOfSplitsThatFailTheirStoredColumnsAreCountedNotMade) {
  auto code = [&](std::size_t number, double rate, std::uint8_t include, std::uint8_t euroSales) {
    const std::size_t at = 92 + 98 * number;
    company.Control().Put(at, rate).Put<std::uint8_t>(at + 8, include).Put<std::uint8_t>(at + 9, euroSales);
  };
  code(1, 20, 1, 0);
  code(2, 0, 1, 1);
  code(3, 5, 0, 0);
  for (int h = 0; h < 12; ++h) {
    HandRecord header = company.Append("AUDIT_HEADER").Text("SALES_PURCHASE_REF", h % 2 ? "C1" : "S2");
    if (h == 7) header.Put<std::uint16_t>(498, 1);
  }
  const std::uint8_t types[] = {1, 2, 3, 6, 7, 8, 11, 12, 15, 16, 4, 9};
  const std::uint32_t codes[] = {1, 2, 3, 0xFFFFFFFF, 1, 1, 2};
  const char* nominals[] = {"4000", "5000", "4000 ", "2200"};
  for (int i = 0; i < 84; ++i) {
    HandRecord split = company.Append("AUDIT_SPLIT");
    split.Put<std::uint8_t>(0, types[i % 12])
        .Text("NOMINAL_CODE", nominals[i % 4])
        .Number("DATE", 19000 + (i * 5) % 90)
        .Put(119, 100.0 + i)
        .Put(127, i % 5 == 0 ? 0.0 : 20.0 + i / 4.0)
        .Put<std::uint32_t>(115, codes[i % 7])
        .Put<std::uint32_t>(175, 1 + (i / 2) % 12);  // pairs of splits share a header
    if (i % 17 == 3) split.Put<std::uint16_t>(207, 1);
  }
  Open();
  for (const char* sql : {
           "SELECT VAT_BOX, SUM(AMOUNT), COUNT(*) FROM AUDIT_VAT WHERE DATE BETWEEN {d '2022-01-10'} AND "
           "{d '2022-02-20'} GROUP BY VAT_BOX",
           "SELECT SPLIT_NUMBER, VAT_BOX, AMOUNT, VAT_TRAN FROM AUDIT_VAT WHERE NOMINAL_CODE = '4000' AND "
           "DATE >= {d '2022-02-01'}",
           "SELECT SPLIT_NUMBER, ACCOUNT_REF, VAT_BOX, AMOUNT FROM AUDIT_VAT WHERE DATE < {d '2022-01-25'}",
           "SELECT SPLIT_NUMBER, VAT_BOX FROM AUDIT_VAT WHERE DATE <> {d '2022-01-11'} AND VAT_BOX > 1",
           "SELECT H.HEADER_NUMBER, V.SPLIT_NUMBER, V.VAT_BOX, V.AMOUNT FROM AUDIT_HEADER H, AUDIT_VAT V "
           "WHERE V.HEADER_NUMBER = H.HEADER_NUMBER AND V.DATE >= {d '2022-03-01'}",
       }) {
    const ScanOutcome direct = RunCounted(sql);
    EXPECT_EQ(direct, RunCounted(sql, true)) << sql;
    EXPECT_FALSE(direct.rows.empty()) << sql;
  }
}

}  // namespace
}  // namespace corvant::exec_test
