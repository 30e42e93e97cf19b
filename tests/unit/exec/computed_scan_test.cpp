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

}  // namespace
}  // namespace corvant::exec_test
