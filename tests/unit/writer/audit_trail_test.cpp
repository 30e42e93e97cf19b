// The audit trail the builder writes: every record-number chain, the amounts paid and the
// usages of an allocation, the control record's counts and control accounts, and the ledger
// indexes — read back through the driver's file layer and with offsets written out here.
#include "catalog/file_table_setup.h"
#include "company_writer/company_builder.h"
#include "company_writer/writer_error.h"
#include "files/data_file.h"
#include "files/index_file.h"
#include "files/record_field.h"
#include "writer_test_support.h"

namespace corvant {
namespace {
using namespace writer_test;

// Offsets of the link fields, from the record layouts.
constexpr std::size_t kHdrType = 0, kHdrAccount = 1, kHdrBank = 10, kHdrInvRef = 19, kHdrDate = 148, kHdrNet = 152,
                      kHdrTax = 160, kHdrPaid = 168, kHdrFirstSplit = 204, kHdrNextOfAccount = 216, kHdrNext = 224;
constexpr std::size_t kSplType = 0, kSplNominal = 1, kSplTaxCode = 115, kSplNet = 119, kSplTax = 127, kSplPaid = 135,
                      kSplHeader = 175, kSplNext = 179, kSplFirstUsage = 187, kSplNextOfNominal = 195,
                      kSplDisputed = 210, kSplTran = 277;
// The date takes two bytes, 126 and 127, directly before the amount. The three links are four-byte
// record numbers.
constexpr std::size_t kUseDate = 126, kUseAmount = 128, kUseCrossRef = 160, kUseSplit = 164, kUseNext = 168;
constexpr std::size_t kLedgerBalance = 3176, kLedgerFirstHeader = 3532;
constexpr std::size_t kNomBalance = 679, kNomFirstSplit = 1027;

class AuditTrail : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests address nominal accounts by record number, 1100 as 1 up to 4001 as 5, so an
    // account put in among these would shift the numbers they expect.
    company.AddNominal("1100", "Debtors Control", 4);
    company.AddNominal("1200", "Bank Current", 2);
    company.AddNominal("2200", "Sales Tax Control", 4);
    company.AddNominal("4000", "Sales A");
    company.AddNominal("4001", "Sales B");
    // Accounts have to exist before the postings below, because Post throws a WriterError for a
    // customer or nominal code it does not know.
    company.AddCustomer("A001", "Alpha");
    company.AddCustomer("B002", "Beta");
    company.AddBank("1200", "Bank Current", 1);
    company.SetControlAccount(ControlAccount::Debtors, "1100");
    company.SetControlAccount(ControlAccount::SalesTax, "2200");
    company.SetControlAccount(ControlAccount::DefaultBank, "1200");
    // h1: SI A001 (splits 1, 2); h2: SI B002 (split 3); h3: SR A001 (split 4) paying h1.
    inv1 = company.Post(MakeTransaction(TranType::SI, {2024, 1, 5}, "A001", "1001", "Goods",
                                        {MakeSplit("4000", 100, 20, 1), MakeSplit("4001", 50, 10, 1)}));
    // Net 10 and tax 2 under tax code 1, which leaves Beta owing 12. The disputed mark is set on
    // the split before it is posted.
    SplitPosting disputed = MakeSplit("4000", 10, 2, 1);
    disputed.disputed = true;
    inv2 = company.Post(MakeTransaction(TranType::SI, {2024, 1, 6}, "B002", "1002", "Goods", {disputed}));
    // The receipt's 150 is exactly what the two allocations below use up, 120 + 30. Its split is
    // made without a tax code, which the file shows as all ones.
    Posting receipt = MakeTransaction(TranType::SR, {2024, 2, 1}, "A001", "1001", "Receipt",
                                              {MakeSplit("1200", 150)});
    receipt.bank = "1200";
    rec = company.Post(receipt);
    // The paying split comes first, then the split it pays. The 120 covers split 1 in full (100 +
    // 20), while the 30 covers only half of split 2 (50 + 10). Each call makes two usages, so the
    // order of these calls fixes the usage numbers 1 to 4.
    company.Allocate(rec.firstSplit, inv1.firstSplit, 120, {2024, 2, 1});
    company.Allocate(rec.firstSplit, inv1.firstSplit + 1, 30, {2024, 2, 1});
    // The tests look only at the files on disk, so every posting and allocation has to come before
    // this call.
    company.Write(scratch / "co");
    dir = scratch / "co";
  }

  // Record numbers count from 1, as the links inside the files do, so a link read from one record
  // can be passed straight to these helpers.
  std::vector<unsigned char> Header(std::size_t n) { return RecordAt(dir / "HEADER.DTA", 669, n); }
  std::vector<unsigned char> Split(std::size_t n) { return RecordAt(dir / "SPLITS.DTA", 388, n); }
  std::vector<unsigned char> Usage(std::size_t n) { return RecordAt(dir / "USAGE.DTA", 218, n); }

  ScratchDir scratch;
  CompanyBuilder company;
  PostedTransaction inv1, inv2, rec;
  std::filesystem::path dir;
};

TEST_F(AuditTrail, HeadersAndSplitsCarryEveryChain) {
  // Post returns the numbers it gave out. The two invoices use splits 1 to 3, so the receipt's
  // split is number 4.
  EXPECT_EQ(inv1.header, 1u);
  EXPECT_EQ(inv1.firstSplit, 1u);
  EXPECT_EQ(rec.firstSplit, 4u);
  auto h1 = Header(1), h2 = Header(2), h3 = Header(3);
  EXPECT_EQ(h1[kHdrType], 1);
  EXPECT_EQ(TextAt(h1, kHdrAccount, 9), "A001");
  EXPECT_EQ(TextAt(h1, kHdrInvRef, 31), "1001");
  // Dates are day numbers in which 1970-01-01 would be 1: 2024-01-05 lies 19727 days after it and
  // is stored as 19728.
  EXPECT_EQ(U16At(h1, kHdrDate), 19728);  // 2024-01-05
  // The header holds the sums of its splits: net 100 + 50 and tax 20 + 10.
  EXPECT_DOUBLE_EQ(DoubleAt(h1, kHdrNet), 150);
  EXPECT_DOUBLE_EQ(DoubleAt(h1, kHdrTax), 30);
  // header -> first split, split -> next split, split -> header
  EXPECT_EQ(U32At(h1, kHdrFirstSplit), 1u);
  EXPECT_EQ(U32At(Split(1), kSplNext), 2u);
  // A link of 0 ends a chain; it can't be mistaken for a record because numbering starts at 1.
  EXPECT_EQ(U32At(Split(2), kSplNext), 0u);
  EXPECT_EQ(U32At(Split(2), kSplHeader), 1u);
  EXPECT_EQ(U32At(Split(4), kSplHeader), 3u);
  // header -> next header in entry order; header -> next header of the same account
  EXPECT_EQ(U32At(h1, kHdrNext), 2u);
  EXPECT_EQ(U32At(h2, kHdrNext), 3u);
  EXPECT_EQ(U32At(h3, kHdrNext), 0u);
  // The account chain passes over header 2, which belongs to B002, and goes straight from the
  // invoice to the receipt.
  EXPECT_EQ(U32At(h1, kHdrNextOfAccount), 3u);
  EXPECT_EQ(U32At(h2, kHdrNextOfAccount), 0u);
  EXPECT_EQ(U32At(h3, kHdrNextOfAccount), 0u);
  EXPECT_EQ(TextAt(h3, kHdrBank, 9), "1200");
  EXPECT_EQ(Split(3)[kSplType], 1);
  EXPECT_EQ(TextAt(Split(3), kSplNominal, 9), "4000");
  EXPECT_EQ(U32At(Split(3), kSplTaxCode), 1u);
  EXPECT_EQ(U32At(Split(4), kSplTaxCode), 0xFFFFFFFFu);  // no tax code
  EXPECT_EQ(U16At(Split(3), kSplDisputed), 1);
  EXPECT_EQ(U32At(Split(3), kSplTran), 3u);
  EXPECT_DOUBLE_EQ(DoubleAt(Split(2), kSplNet), 50);
  EXPECT_DOUBLE_EQ(DoubleAt(Split(2), kSplTax), 10);
}

TEST_F(AuditTrail, LedgerAndNominalAccountsLeadToTheirFirstRecords) {
  auto alpha = RecordAt(dir / "SALES.DTA", 3683, 1), beta = RecordAt(dir / "SALES.DTA", 3683, 2);
  EXPECT_EQ(U32At(alpha, kLedgerFirstHeader), 1u);
  EXPECT_EQ(U32At(beta, kLedgerFirstHeader), 2u);
  EXPECT_DOUBLE_EQ(DoubleAt(alpha, kLedgerBalance), 30);  // 180 invoiced, 150 received
  EXPECT_DOUBLE_EQ(DoubleAt(beta, kLedgerBalance), 12);
  // NOMINAL.DTA: 1100, 1200, 2200, 4000, 4001 in that order.
  auto nominal = [&](std::size_t n) { return RecordAt(dir / "NOMINAL.DTA", 1064, n); };
  EXPECT_EQ(U32At(nominal(4), kNomFirstSplit), 1u);   // 4000: splits 1 and 3
  // Split 2 was posted to 4001, so the chain of 4000 goes from split 1 to split 3.
  EXPECT_EQ(U32At(Split(1), kSplNextOfNominal), 3u);
  EXPECT_EQ(U32At(Split(3), kSplNextOfNominal), 0u);
  EXPECT_EQ(U32At(nominal(5), kNomFirstSplit), 2u);   // 4001
  EXPECT_EQ(U32At(nominal(2), kNomFirstSplit), 4u);   // 1200: the receipt
  // The chain holds only splits that name the account themselves. 1100 is reached through its role
  // as debtors control, so it has a balance but no first split.
  EXPECT_EQ(U32At(nominal(1), kNomFirstSplit), 0u);   // the control account has no splits
  // Balances follow the journal lines: debtors +192 - 150, sales -160, tax -32, bank +150.
  EXPECT_DOUBLE_EQ(DoubleAt(nominal(1), kNomBalance), 42);
  EXPECT_DOUBLE_EQ(DoubleAt(nominal(2), kNomBalance), 150);
  // Credits are stored as negative amounts; the tax is that of all three invoice splits, 20 + 10 +
  // 2.
  EXPECT_DOUBLE_EQ(DoubleAt(nominal(3), kNomBalance), -32);
  EXPECT_DOUBLE_EQ(DoubleAt(nominal(4), kNomBalance), -110);
}

TEST_F(AuditTrail, AllocationsWriteUsagesOnBothSplits) {
  // Usages: 1 on split 1 (from 4), 2 on split 4 (from 1), 3 on split 2 (from 4), 4 on split 4.
  EXPECT_EQ(U32At(Split(1), kSplFirstUsage), 1u);
  EXPECT_EQ(U32At(Split(2), kSplFirstUsage), 3u);
  // Each allocation writes the usage of the paid split first and that of the paying split second.
  // The receipt therefore gets usages 2 and 4, linked in that order.
  EXPECT_EQ(U32At(Split(4), kSplFirstUsage), 2u);
  EXPECT_EQ(U32At(Usage(2), kUseNext), 4u);
  EXPECT_EQ(U32At(Usage(4), kUseNext), 0u);
  // The two usages of one allocation mirror each other: usage 1 lies on split 1 and refers to
  // split 4, usage 2 lies on split 4 and refers to split 1.
  EXPECT_EQ(U32At(Usage(1), kUseSplit), 1u);
  EXPECT_EQ(U32At(Usage(1), kUseCrossRef), 4u);
  EXPECT_EQ(U32At(Usage(2), kUseSplit), 4u);
  EXPECT_EQ(U32At(Usage(2), kUseCrossRef), 1u);
  EXPECT_DOUBLE_EQ(DoubleAt(Usage(3), kUseAmount), 30);
  // 27 days after the first invoice, whose stored date is 19728.
  EXPECT_EQ(U16At(Usage(3), kUseDate), 19755);  // 2024-02-01
  EXPECT_DOUBLE_EQ(DoubleAt(Split(1), kSplPaid), 120);
  EXPECT_DOUBLE_EQ(DoubleAt(Split(2), kSplPaid), 30);
  EXPECT_DOUBLE_EQ(DoubleAt(Split(4), kSplPaid), 150);
  EXPECT_DOUBLE_EQ(DoubleAt(Header(1), kHdrPaid), 150);
  EXPECT_DOUBLE_EQ(DoubleAt(Header(3), kHdrPaid), 150);
  EXPECT_EQ(Header(1)[113], 0);  // part paid: 150 of 180
  // The 120 paid equals this split's net and tax, 100 + 20, so the split is marked although its
  // header, with split 2 still open, is not.
  EXPECT_EQ(Split(1)[104], 1);   // paid in full
}

TEST_F(AuditTrail, ControlRecordHoldsCountsAndControlAccounts) {
  auto control = RecordAt(dir / "ACCOUNT.DTA", 10467, 1);
  // The control record names accounts by their record number in NOMINAL.DTA, not by their code.
  EXPECT_EQ(U32At(control, 0), 1u);   // debtors: NOMINAL.DTA record 1
  EXPECT_EQ(U32At(control, 12), 3u);  // sales tax
  EXPECT_EQ(U32At(control, 8), 2u);   // default bank
  EXPECT_EQ(U32At(control, 4), 0u);   // creditors not set
  EXPECT_EQ(U32At(control, 72), 3u);  // headers in use
  EXPECT_EQ(U32At(control, 80), 4u);  // splits in use
}

TEST_F(AuditTrail, TheFileLayerFindsAccountsThroughTheIndexes) {
  FileTable files;
  // The remaining checks all read through this table, so the test stops if it can't be set up.
  ASSERT_TRUE(InitVornFiles(files, dir.string()));
  // SALINDEX.DTA: keys of 8 characters, blank-padded, then the end entry.
  EXPECT_EQ(RecordCount(files[13]), 3u);
  std::vector<std::byte> key(9);
  EncodeTextKey("B002", key);
  IndexResult found = IndexFind(files[13], key, &files[8]);
  EXPECT_EQ(found.record, 2u);
  std::span<const std::byte> beta = ReadRecView(files[8], found.record);
  EXPECT_EQ(FieldText(beta, 9, 61), "Beta");
  // "C" sorts behind both A001 and B002, so the seek meets nothing but the end entry and must
  // answer with record 0.
  EncodeTextKey("C", key);
  EXPECT_EQ(IndexSeek(files[13], key).record, 0u);  // past the last real entry
  EncodeTextKey("1200", key);
  EXPECT_EQ(IndexFind(files[16], key).record, 1u);  // BNKINDEX
  // SPLITIDX.DTA: u32 transaction numbers.
  std::vector<std::byte> tran(4);
  // Transaction 3 is the only split of the second invoice, which is why the record found must
  // point back to header 2.
  EncodeU32Key(3, tran);
  EXPECT_EQ(IndexFind(files[108], tran).record, 3u);
  EXPECT_EQ(FieldU32(ReadRecView(files[36], 3), kSplHeader), 2u);
  EXPECT_EQ(RecordCount(files[12]), 3u);
  EXPECT_EQ(RecordCount(files[37]), 4u);
}

TEST(AuditTrailErrors, RefusesPostingsThatNameNothing) {
  // One nominal account and one customer are enough to make each posting below fail for a single
  // reason: an unknown customer, an unknown nominal code, no splits, or a date that does not exist
  // even in a leap year.
  CompanyBuilder company;
  company.AddNominal("4000", "Sales");
  company.AddCustomer("A001", "Alpha");
  EXPECT_THROW(company.Post(MakeTransaction(TranType::SI, {2024, 1, 1}, "ZZZ", "", "", {MakeSplit("4000", 1)})), WriterError);
  EXPECT_THROW(company.Post(MakeTransaction(TranType::SI, {2024, 1, 1}, "A001", "", "", {MakeSplit("9999", 1)})), WriterError);
  EXPECT_THROW(company.Post(MakeTransaction(TranType::SI, {2024, 1, 1}, "A001", "", "", {})), WriterError);
  EXPECT_THROW(company.Post(MakeTransaction(TranType::SI, {2024, 2, 30}, "A001", "", "", {MakeSplit("4000", 1)})), WriterError);
  // Every posting above was refused, so there is no split 1 or 2 to allocate.
  EXPECT_THROW(company.Allocate(1, 2, 10, {2024, 1, 1}), WriterError);
}

TEST(AuditTrailErrors, ADuplicatedAccountIsRefusedWhenItsIndexIsWritten) {
  ScratchDir scratch;
  CompanyBuilder company;
  company.AddCustomer("A001", "Alpha");
  // Adding the second customer succeeds; the clash comes to light only when Write builds the
  // index.
  company.AddCustomer("a001", "Alpha again");  // keys are upper case: the same key
  try {
    company.Write(scratch / "co");
    ADD_FAILURE() << "written";
  } catch (const WriterError& e) {
    EXPECT_STREQ(e.what(), "SALINDEX.DTA: the key \"A001\" occurs twice");
  }
  // The failed write must not leave even a partly filled target directory.
  EXPECT_FALSE(std::filesystem::exists(scratch / "co"));
}

}  // namespace
}  // namespace corvant

namespace corvant {
namespace {

TEST(AuditHistory, HistoryFilesHoldTheirOwnChainsAndLeaveTheLedgersAlone) {
  ScratchDir scratch;
  CompanyBuilder company;
  company.AddNominal("4000", "Sales");
  company.AddNominal("1200", "Bank");
  company.AddCustomer("A001", "Alpha");
  // A live posting comes first so that shared numbering would show: the history must still start
  // at header 1 and split 1 in its own files.
  company.Post(MakeTransaction(TranType::SI, {2024, 3, 1}, "A001", "LIVE", "Live", {MakeSplit("4000", 10)}));
  PostedTransaction inv = company.PostHistory(
      MakeTransaction(TranType::SI, {2023, 1, 5}, "A001", "OLD", "Cleared", {MakeSplit("4000", 100, 20, 1), MakeSplit("4000", 5)}));
  // The receipt becomes history split 3, after the two of the invoice, and its 125 equals the
  // invoice total of 100 + 20 + 5.
  PostedTransaction rec = company.PostHistory(
      MakeTransaction(TranType::SR, {2023, 2, 1}, "A001", "OLD", "Cleared", {MakeSplit("1200", 125)}));
  // Only the first invoice split is paid here. One allocation makes a usage on each side, hence
  // the two records expected in USAGEHI.DTH.
  company.AllocateHistory(rec.firstSplit, inv.firstSplit, 120, {2023, 2, 1});
  company.Write(scratch / "co");
  const auto dir = scratch / "co";
  auto h = [&](std::size_t n) { return RecordAt(dir / "HEADERHI.DTH", 669, n); };
  auto s = [&](std::size_t n) { return RecordAt(dir / "SPLITSHI.DTH", 388, n); };
  EXPECT_EQ(std::filesystem::file_size(dir / "HEADERHI.DTH"), 2u * 669);
  EXPECT_EQ(std::filesystem::file_size(dir / "SPLITSHI.DTH"), 3u * 388);
  EXPECT_EQ(std::filesystem::file_size(dir / "USAGEHI.DTH"), 2u * 218);
  EXPECT_EQ(TextAt(h(1), 19, 31), "OLD");
  EXPECT_EQ(U32At(h(1), 204), 1u);
  EXPECT_EQ(U32At(h(1), 224), 2u);
  EXPECT_EQ(U32At(s(1), 179), 2u);
  EXPECT_EQ(U32At(s(3), 175), 2u);
  EXPECT_EQ(U32At(s(1), 187), 1u);
  EXPECT_EQ(U32At(s(3), 187), 2u);
  EXPECT_DOUBLE_EQ(DoubleAt(s(1), 135), 120);
  EXPECT_EQ(U32At(s(1), 195), 0u);  // no nominal chain through the history
  // SPLHIIDX.DTA indexes the history splits; the live files hold only the live transaction.
  EXPECT_EQ(std::filesystem::file_size(dir / "SPLHIIDX.DTH"), 4u * 8);
  EXPECT_EQ(std::filesystem::file_size(dir / "HEADER.DTA"), 669u);
  auto alpha = RecordAt(dir / "SALES.DTA", 3683, 1);
  EXPECT_EQ(U32At(alpha, 3532), 1u);
  // The live header ends its account chain, although the same customer has two more headers in the
  // history.
  EXPECT_EQ(U32At(RecordAt(dir / "HEADER.DTA", 669, 1), 216), 0u);
  // Only the live invoice of 10 counts towards the balance.
  EXPECT_DOUBLE_EQ(DoubleAt(alpha, 3176), 10);
  EXPECT_EQ(U32At(RecordAt(dir / "NOMINAL.DTA", 1064, 1), 1027), 1u);
}

}  // namespace
}  // namespace corvant
