// Documents and their items, memo texts, stock with components and transactions, lists
// numbered by record, charts with layout files, report work files and users.
#include "catalog/file_table_setup.h"
#include "company_writer/company_builder.h"
#include "company_writer/password_cipher.h"
#include "connect/logon_cipher.h"
#include "company_writer/writer_error.h"
#include "files/memo_file.h"
#include "writer_test_support.h"

namespace corvant {
namespace {
using namespace writer_test;

// Items of one kind share a file, so a document holds the number of its first item and each item
// the number of the next. Invoice 1 owns records 2 and 4 and invoice 2 owns record 3; the
// interleaving shows that the links are followed and not mere neighbourhood.
TEST(Documents, ItemsChainFromTheDocumentAfterTheControlRecord) {
  ScratchDir scratch;
  CompanyBuilder company;
  Record& a = company.AddDocument(DocumentKind::Invoice, 1);
  Record& b = company.AddDocument(DocumentKind::Invoice, 2);
  company.AddItem(DocumentKind::Invoice, a);                                   // item record 2
  Record& text = company.AddItem(DocumentKind::Invoice, b, kItemService);      // 3
  company.SetItemText(text, "Fitting, 6 hours");
  Record& both = company.AddItem(DocumentKind::Invoice, a, kItemProductWithText);  // 4
  company.SetItemText(both, "Cut to size");
  company.AddItem(DocumentKind::SalesOrder, company.AddDocument(DocumentKind::SalesOrder, 5));
  EXPECT_THROW(company.AddItem(DocumentKind::PurchaseOrder, a), WriterError);
  company.Write(scratch / "co");

  const auto dir = scratch / "co";
  EXPECT_EQ(std::filesystem::file_size(dir / "INVITEM.DTA"), 4u * 593);
  auto invoice = [&](std::size_t n) { return RecordAt(dir / "INVOICE.DTA", 1962, n); };
  auto item = [&](std::size_t n) { return RecordAt(dir / "INVITEM.DTA", 593, n); };
  EXPECT_EQ(U32At(invoice(1), 1383), 2u);  // first item
  EXPECT_EQ(U32At(invoice(2), 1383), 3u);
  EXPECT_EQ(U32At(item(2), 398), 4u);      // next item of invoice 1
  EXPECT_EQ(U32At(item(4), 398), 0u);
  EXPECT_EQ(U32At(item(4), 305), 1u);      // the item's document number
  EXPECT_EQ(U16At(item(4), 309), 2);       // item number within the document
  EXPECT_EQ(item(3)[311], 1);              // kind
  // Offset 0 is a valid place, the empty memo, so an item without text needs a value of its own:
  // all bits set.
  EXPECT_EQ(U32At(item(2), 312), 0xFFFFFFFFu);  // no text
  EXPECT_EQ(U32At(RecordAt(dir / "SAORDER.DTA", 1962, 1), 1383), 2u);

  // SRVTEXT.DTA: an empty memo at 0, then each text behind its 4-byte header.
  auto memo = ReadAll(dir / "SRVTEXT.DTA");
  // The empty memo is a bare 4-byte header, so the header of the first text begins at 4. Its
  // length stands 2 bytes in and its characters 4 bytes in, here bytes 8 to 23.
  const std::uint32_t at = U32At(item(3), 312);
  EXPECT_EQ(at, 4u);
  EXPECT_EQ(U16At(memo, at + 2), 16);
  EXPECT_EQ(std::string(memo.begin() + at + 4, memo.begin() + at + 20), "Fitting, 6 hours");
  FileTable files;
  ASSERT_TRUE(InitVornFiles(files, dir.string()));
  // Reading back through ReadMemo checks that writer and reader agree on the layout; entry 47 of
  // the file table is SRVTEXT.DTA.
  EXPECT_EQ(ReadMemo(files[47], U32At(item(4), 312), 0, MemoStyle::FlaggedItemText), "Cut to size");
  EXPECT_EQ(ReadMemo(files[47], 0, 0, MemoStyle::FlaggedItemText), "");
}

// A stock record carries 50 component slots in two parallel arrays: codes of 31 bytes from offset
// 153 and quantities of 8 bytes from 2550. Slot 49 is therefore at 153 + 1519 = 1672 and at 2550 +
// 392 = 2942, and slot 50 is refused.
TEST(Stock, ComponentSlotsAndTransactionChains) {
  ScratchDir scratch;
  CompanyBuilder company;
  Record& kit = company.AddStock("KIT", "Kit");
  company.AddStock("BOARD", "Board");
  company.SetComponent(kit, 0, "BOARD", 3);
  // SCREW has no stock record. A component code is taken as given, whereas a transaction on the
  // unknown code NONE is refused below.
  company.SetComponent(kit, 49, "SCREW", 0.5);
  EXPECT_THROW(company.SetComponent(kit, 50, "X", 1), WriterError);
  company.AddStockTransaction("BOARD", StockTranType::AI, {2024, 1, 1}, 10, 2.5, "O/BAL");
  company.AddStockTransaction("KIT", StockTranType::GO, {2024, 1, 2}, 1, 9);
  company.AddStockTransaction("BOARD", StockTranType::AO, {2024, 1, 3}, 4, 2.5);
  EXPECT_THROW(company.AddStockTransaction("NONE", StockTranType::AI, {2024, 1, 1}, 1, 1), WriterError);
  // Category 3 is the sole one given, yet the file comes out 3 records long: the lower numbers are
  // filled so that the record position can stand for the category number.
  company.AddStockCategory(3, "Kits");
  company.AddDepartment(2, "Warehouse");
  company.AddAccountStatus(1, "See notes");
  company.AddCourier(2, "DPD");
  company.Write(scratch / "co");
  const auto dir = scratch / "co";
  auto stock = RecordAt(dir / "STOCK.DTA", 5401, 1);
  EXPECT_EQ(TextAt(stock, 153, 31), "BOARD");
  EXPECT_DOUBLE_EQ(DoubleAt(stock, 2550), 3);
  EXPECT_EQ(TextAt(stock, 153 + 31 * 49, 31), "SCREW");
  EXPECT_DOUBLE_EQ(DoubleAt(stock, 2550 + 8 * 49), 0.5);
  // Stock items share one transaction file. KIT starts at record 2 and BOARD at record 1, and the
  // link at 167 leads from record 1 past KIT's to record 3, where 0 ends the chain.
  EXPECT_EQ(U32At(stock, 5364), 2u);
  EXPECT_EQ(U32At(RecordAt(dir / "STOCK.DTA", 5401, 2), 5364), 1u);
  auto tran = [&](std::size_t n) { return RecordAt(dir / "STKTRANS.DTA", 263, n); };
  EXPECT_EQ(U32At(tran(1), 167), 3u);
  EXPECT_EQ(U32At(tran(3), 167), 0u);
  EXPECT_EQ(tran(3)[163], 2);              // AO
  EXPECT_DOUBLE_EQ(DoubleAt(tran(1), 123), 10);
  // Days are counted with 1 January 1970 as day 1: 2024-01-01 lies 19723 days after it and is
  // stored as 19724.
  EXPECT_EQ(U16At(tran(1), 165), 19724);   // 2024-01-01
  EXPECT_EQ(TextAt(tran(1), 92, 31), "O/BAL");
  // Lists numbered by record: category c is record c, department d and status s record + 1.
  EXPECT_EQ(std::filesystem::file_size(dir / "STKCAT.DTA"), 3u * 48);
  EXPECT_EQ(TextAt(RecordAt(dir / "STKCAT.DTA", 48, 3), 0, 31), "Kits");
  EXPECT_EQ(TextAt(RecordAt(dir / "DEPARTM.DTA", 91, 3), 4, 61), "Warehouse");
  EXPECT_EQ(TextAt(RecordAt(dir / "ACCSTAT.DTA", 79, 2), 0, 61), "See notes");
  EXPECT_EQ(TextAt(RecordAt(dir / "COURWWW.DTA", 590, 2), 0, 61), "DPD");
  // STKINDEX.DTA: 30 characters.
  EXPECT_EQ(TextAt(RecordAt(dir / "STKINDEX.DTA", 35, 1), 0, 31), "BOARD                         ");
}

TEST(Charts, ChartRecordsLayoutFilesAndWorkFiles) {
  ScratchDir scratch;
  CompanyBuilder company;
  std::array<std::string, 9> titles{"Sales", "Purchases", "Direct", "Overheads", "Tax", "Fixed", "Current", "Liab", "Fin"};
  const std::uint32_t one = company.AddChart("Main", titles);
  const std::uint32_t two = company.AddChart("Old", titles);
  company.SetChartLine(one, 6, 71, "Overdraft", "1200", "1299");
  // Deleting overwrites the name with a marker and keeps the record, so the numbers of other
  // charts do not move.
  company.DeleteChart(two);
  company.OmitChartLayout(two);
  // Work files carry a number in their names, padded to three digits: 7 gives 007, while 1000
  // keeps its four digits.
  company.AppendWorkRecord("REMITTANCE", 7).SetValue("ACCOUNT_REF", std::string("A001"));
  company.EnsureWorkFile("VAT_SUMMARY", 1000);
  EXPECT_THROW(company.AppendWorkRecord("SALES_LEDGER", 1), WriterError);
  company.Write(scratch / "co");
  const auto dir = scratch / "co";
  auto chart = RecordAt(dir / "CATEGORY.DTA", 798, 1);
  EXPECT_EQ(TextAt(chart, 0, 61), "Main");
  EXPECT_EQ(TextAt(chart, 61 + 80 * 3, 80), "Overheads");
  EXPECT_EQ(TextAt(RecordAt(dir / "CATEGORY.DTA", 798, 2), 0, 61), "@@DELETED-CHART@@");
  ASSERT_EQ(std::filesystem::file_size(dir / "1.COA"), 720u * 96);
  EXPECT_FALSE(std::filesystem::exists(dir / "2.COA"));
  auto line = RecordAt(dir / "1.COA", 96, 5 * 80 + 71);
  EXPECT_EQ(TextAt(line, 0, 61), "Overdraft");
  EXPECT_EQ(TextAt(line, 61, 9), "1200");
  EXPECT_EQ(TextAt(line, 70, 9), "1299");
  EXPECT_EQ(std::filesystem::file_size(dir / "REMITT.007.VKX"), 729u);
  EXPECT_TRUE(std::filesystem::exists(dir / "VATSUM.1000.VKX"));
  EXPECT_EQ(std::filesystem::file_size(dir / "VATSUM.1000.VKX"), 0u);
}

TEST(Users, RightsBlocksAndPasswords) {
  ScratchDir scratch;
  CompanyBuilder company;
  company.SetAccessRights(true);
  Record& alice = company.AddUser("ALICE", "");
  // The refused call must leave no record behind: the BOB added next is read as record 2 below.
  EXPECT_THROW(company.AddUser("BOB", "secret"), WriterError);  // no cipher yet
  company.SetPasswordCipher([](std::string_view p) { return "ENC(" + std::string(p) + ")"; });
  Record& bob = company.AddUser("BOB", "secret");
  EXPECT_TRUE(company.SetUserRight(bob, 11, false));
  EXPECT_FALSE(company.SetUserRight(bob, 31, false));  // departments are not guarded
  Record& carol = company.AddUser("CAROL", "");
  // Clear first, then grant: in the other order the clearing would take the right to 41 away
  // again.
  company.SetAllUserRights(carol, false);
  company.SetUserRight(carol, 41, true);
  company.SetManagerPassword("boss");
  EXPECT_EQ(alice.number(), 1u);
  company.Write(scratch / "co");
  const auto dir = scratch / "co";
  auto b = RecordAt(dir / "ACCESS.DTA", 3974, 2);
  EXPECT_EQ(TextAt(b, 0, 57), "BOB");
  // The rights block begins at 57, behind the name. Withdrawing one right clears one bit, 0xFF to
  // 0xFB, and leaves the others in the byte alone.
  EXPECT_EQ(b[57 + 17], 0xFB);   // sales ledger right (bit value 4) withdrawn
  EXPECT_EQ(b[57 + 91], 0xFF);
  EXPECT_EQ(TextAt(b, 3829, 145), "ENC(secret)");
  EXPECT_EQ(TextAt(RecordAt(dir / "ACCESS.DTA", 3974, 1), 3829, 145), "");
  auto c = RecordAt(dir / "ACCESS.DTA", 3974, 3);
  EXPECT_EQ(c[57 + 195], 4);  // stock alone
  EXPECT_EQ(c[57 + 17], 0);
  auto setup = RecordAt(dir / "SETUP.DTA", 13100, 1);
  EXPECT_EQ(TextAt(setup, 397, 128), "ENC(boss)");
  EXPECT_EQ(U16At(setup, 1056), 1);
}

TEST(Settings, CompanyAndTaxCodeFields) {
  ScratchDir scratch;
  CompanyBuilder company;
  company.SetFinancialYear(2010, 4);
  company.SetLayoutFlag(true);
  company.SetEndOfReport(true);
  TaxCodeEntry ec = MakeTaxCode(17.5, "EC purchases");
  ec.euroPurchase = 2;
  ec.relatedCode = -1;
  ec.reverseCharge = 1;
  // Codes run up to 99: entry 99 begins at 92 + 9702 = 9794 in the control record, and 100 is
  // refused.
  company.SetTaxCode(99, ec);
  EXPECT_THROW(company.SetTaxCode(100, ec), WriterError);
  company.Write(scratch / "co");
  auto setup = RecordAt(scratch / "co" / "SETUP.DTA", 13100, 1);
  // The month is stored from 0, so April, given as 4, becomes 3.
  EXPECT_EQ(setup[3504], 3);
  EXPECT_EQ(U16At(setup, 3505), 2010);
  EXPECT_EQ(setup[5241], 1);
  EXPECT_EQ(U16At(setup, 1052), 1);
  auto control = RecordAt(scratch / "co" / "ACCOUNT.DTA", 10467, 1);
  const std::size_t entry = 92 + 98 * 99;
  EXPECT_DOUBLE_EQ(DoubleAt(control, entry), 17.5);
  EXPECT_EQ(control[entry + 10], 2);
  EXPECT_EQ(control[entry + 11], 0xFF);
  EXPECT_EQ(TextAt(control, entry + 12, 61), "EC purchases");
  EXPECT_EQ(U32At(control, entry + 73), 1u);
}

}  // namespace
}  // namespace corvant

namespace corvant {
namespace {

// The password passes through the writer's cipher into ACCESS.DTA, and PasswordMatches judges the
// stored text with the same key and iv. The wrong password is tried too, since a check that
// accepted everything would pass the first one.
TEST(Users, PasswordsAreStoredAsTheLogonCipherEnciphersThem) {
  const std::string key(64, 'A'), iv = "00112233445566778899AABBCCDDEEFF";
  ScratchDir scratch;
  CompanyBuilder company;
  company.SetPasswordCipher(MakeLogonCipher(key, iv));
  company.AddUser("CAROL", "letmein");
  company.Write(scratch / "co");
  const std::string stored = TextAt(RecordAt(scratch / "co" / "ACCESS.DTA", 3974, 1), 3829, 145);
  CipherSettings settings;
  settings.key = key;
  settings.iv = iv;
  EXPECT_FALSE(stored.empty());
  EXPECT_TRUE(PasswordMatches(settings, "letmein", stored));
  EXPECT_FALSE(PasswordMatches(settings, "letmeout", stored));
  EXPECT_THROW(MakeLogonCipher("12", iv), WriterError);
}

}  // namespace
}  // namespace corvant
