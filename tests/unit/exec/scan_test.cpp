// The scan: sub-rows, the item files' control record, the stored NULL rules, links between
// tables, outer-join NULL rows and the access methods the planner will choose.
#include <cmath>

#include "exec/access_method.h"
#include "exec_fixture.h"
#include "files/index_file.h"

namespace corvant::exec_test {
namespace {

// Checks how records become rows while tables are scanned, linked and joined. Tests write records
// at raw offsets, call Open, then run SQL; many also pass a function that edits the prepared
// statement, setting the link, index or key conditions by hand so that a chosen access path runs
// whatever the planner would pick. Rows alone cannot show which path ran, so the count of records
// read per table is checked as well. Record numbers start at 1 in append order, and 0 in a split
// link means none.
class ScanTest : public ExecTest {
 protected:
  // Audit header n with its splits chained from the header (first split at 204, next at 179).
  void Header(std::uint32_t firstSplit) { company.Append("AUDIT_HEADER").Put<std::uint32_t>(204, firstSplit); }
  void Split(std::uint32_t header, std::uint32_t next) {
    company.Append("AUDIT_SPLIT").Put<std::uint32_t>(175, header).Put<std::uint32_t>(179, next);
  }
  // Tables are numbered from 0 in FROM order, and the count has meaning only after the statement
  // has been executed.
  std::uint32_t RecordsRead(Query& q, std::size_t table) { return q.ex->tables[table].recordsRead; }
};

TEST_F(ScanTest, PeriodRecordGivesFourteenRows) {
  // The stored 9 comes out as October, so the month is counted from 0. The year moves on after
  // December: month 3 is December 2009 and month 4 January 2010.
  company.Setup().Put<std::uint8_t>(3504, 9).Put<std::uint16_t>(3505, 2009);
  Open();
  const Rows rows = Run("SELECT PERIOD, DESCRIPTION FROM PERIOD");
  // An ASSERT, because the lines below index into the rows and must not run if some are missing.
  ASSERT_EQ(rows.size(), 14u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"0", "Brought forward"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"1", "Month 1, October 2009"}));
  EXPECT_EQ(rows[3], (std::vector<std::string>{"3", "Month 3, December 2009"}));
  EXPECT_EQ(rows[4], (std::vector<std::string>{"4", "Month 4, January 2010"}));
  EXPECT_EQ(rows[12], (std::vector<std::string>{"12", "Month 12, September 2010"}));
  EXPECT_EQ(rows[13], (std::vector<std::string>{"13", "Complete (all transactions)"}));
}

TEST_F(ScanTest, TaxCodeRecordGivesOneHundredRows) {
  Open();
  const Rows rows = Run("SELECT TAX_CODE, TAX_CODE_ID FROM TAX_CODE");
  ASSERT_EQ(rows.size(), 100u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"T0", "0"}));
  EXPECT_EQ(rows[99], (std::vector<std::string>{"T99", "99"}));
  // The condition is tested on each sub-row, not on the stored record: codes 90 to 99 pass.
  EXPECT_EQ(Run("SELECT COUNT(*) FROM TAX_CODE WHERE TAX_CODE_ID >= 90"), (Rows{{"10"}}));
}

TEST_F(ScanTest, ItemFilesNeverReturnTheirControlRecord) {
  company.Append("INVOICE_ITEM").Number("ITEM_NUMBER", 1);
  company.Append("INVOICE_ITEM").Number("ITEM_NUMBER", 2);
  Open();
  // The file holds three records, the control record made by HandCompany and these two.
  EXPECT_EQ(Run("SELECT ITEM_NUMBER FROM INVOICE_ITEM"), (Rows{{"1"}, {"2"}}));
}

TEST_F(ScanTest, StoredNullRulesAndNullComparisons) {
  // Header 1: no date, references all 0xFF (NULL); an integer all 0xFF is a number.
  company.Append("AUDIT_HEADER").Fill(19, 31, 0xFF).Fill(50, 61, 0xFF).Fill(212, 4, 0xFF);
  company.Append("AUDIT_HEADER").Number("DATE", 14611).Text("INV_REF", "INV1").Text("DETAILS", "x").Number(
      "ITEM_COUNT", 5);
  Open();
  EXPECT_EQ(Run("SELECT DATE, INV_REF, ITEM_COUNT FROM AUDIT_HEADER"),
            (Rows{{"NULL", "NULL", "-1"}, {"day 14611", "INV1", "5"}}));
  // NULL rules differ from standard SQL, where comparing with NULL is never true: header 1 matches
  // here although its INV_REF is NULL.
  EXPECT_EQ(Run("SELECT HEADER_NUMBER FROM AUDIT_HEADER WHERE INV_REF = DETAILS"), (Rows{{"1"}}));
  // NULL counts as different from a text, so header 1 is returned.
  EXPECT_EQ(Run("SELECT HEADER_NUMBER FROM AUDIT_HEADER WHERE INV_REF <> 'INV1'"), (Rows{{"1"}}));
  // An ordering comparison with a NULL date fails, which leaves header 2.
  EXPECT_EQ(Run("SELECT HEADER_NUMBER FROM AUDIT_HEADER WHERE DATE > {d '2000-01-01'}"), (Rows{{"2"}}));
  EXPECT_EQ(Run("SELECT HEADER_NUMBER FROM AUDIT_HEADER WHERE INV_REF IS NULL"), (Rows{{"1"}}));
  // COUNT of a column skips NULL, while COUNT(*) counts both headers.
  EXPECT_EQ(Run("SELECT COUNT(INV_REF), COUNT(*) FROM AUDIT_HEADER"), (Rows{{"1", "2"}}));
}

// A text is NULL when every one of its bytes is 0xFF, the last as much as the first.
TEST_F(ScanTest, AStoredNullTextIsAllItsBytes0xFF) {
  const std::uint16_t at = FindColumn(*FindCatalogTable("SALES_LEDGER"), "ACCOUNT_REF")->offset;
  company.Append("SALES_LEDGER").Fill(at, 9, 0xFF);
  company.Append("SALES_LEDGER").Fill(at, 8, 0xFF);      // its last byte is 0
  company.Append("SALES_LEDGER").Fill(at + 1, 8, 0xFF);  // its first byte is 0: an empty text
  company.Append("SALES_LEDGER").Text("ACCOUNT_REF", "A1");
  Open();
  EXPECT_EQ(Run("SELECT COUNT(*), COUNT(ACCOUNT_REF) FROM SALES_LEDGER WHERE ACCOUNT_REF IS NULL"),
            (Rows{{"1", "0"}}));
  EXPECT_EQ(Run("SELECT COUNT(*) FROM SALES_LEDGER WHERE ACCOUNT_REF IS NOT NULL"), (Rows{{"3"}}));
}

TEST_F(ScanTest, ComputedColumnsNeverShowTheStoredBytes) {
  company.Append("AUDIT_HEADER").Put<std::uint32_t>(204, 77).Put<std::uint8_t>(0, 1);
  Open();
  // TRAN_NUMBER is the transaction number of the header's first split (record 77): 0 when that
  // split is not there, never the stored bytes. TYPE is an enumerated text.
  EXPECT_EQ(Run("SELECT TRAN_NUMBER, TYPE FROM AUDIT_HEADER"), (Rows{{"0", "SI"}}));
}

TEST_F(ScanTest, LinkedSplitsOfEachHeaderAndTheOuterJoinNullRow) {
  // Header 1 owns splits 1 and 2, header 2 owns split 3, and header 3 starts with 0 and so has
  // none.
  Header(1);
  Header(3);
  Header(0);
  Split(1, 2);
  Split(1, 0);
  Split(2, 0);
  Open();
  auto link = [](PreparedStatement& s) {
    s.tables[1].linkKind = 7;
    s.tables[1].joinPartner = 0;
  };
  // There is no WHERE clause, so without the link this would be a cross product of 3 headers and 3
  // splits, nine rows.
  const char* sql = "SELECT H.HEADER_NUMBER, SPLIT_NUMBER FROM AUDIT_HEADER H, AUDIT_SPLIT";
  EXPECT_EQ(Run(sql, {}, link), (Rows{{"1", "1"}, {"1", "2"}, {"2", "3"}}));
  auto outer = [&](PreparedStatement& s) {
    link(s);
    // The new set gets index 1, as used below, only if the statement already has exactly one set.
    s.conditionSets.push_back(ConditionSet{});
    s.tables[1].conditionSet = 1;
    s.tables[1].firstInSet = 1;
    s.tables[1].joinType = JoinType::Left;
  };
  EXPECT_EQ(Run(sql, {}, outer), (Rows{{"1", "1"}, {"1", "2"}, {"2", "3"}, {"3", "NULL"}}));
  // Back from a split to its header: a single record.
  auto back = [](PreparedStatement& s) {
    // The link number also sets the direction: 7 goes from a header to its splits, 112 from a
    // split to its header.
    s.tables[1].linkKind = 112;
    s.tables[1].joinPartner = 0;
  };
  EXPECT_EQ(Run("SELECT SPLIT_NUMBER, H.HEADER_NUMBER FROM AUDIT_SPLIT, AUDIT_HEADER H", {}, back),
            (Rows{{"1", "1"}, {"2", "1"}, {"3", "2"}}));
}

// Each split reads its header again, and a header read for the split before keeps what was
// made of it: the conditions on the header alone hold as they did, those that also name the
// split are tested anew, and every read still counts.
TEST_F(ScanTest, AHeaderReadAgainForTheNextSplitKeepsItsValues) {
  company.Append("AUDIT_HEADER").Text("SALES_PURCHASE_REF", "A1").Number("AMOUNT_PAID", 10);
  company.Append("AUDIT_HEADER").Text("SALES_PURCHASE_REF", "B2").Number("AMOUNT_PAID", 20);
  const std::pair<std::uint32_t, double> splits[] = {{1, 5}, {1, 15}, {2, 25}, {2, 5}, {1, 30}, {0, 1}, {2, 40}};
  for (const auto& [header, amount] : splits) {
    company.Append("AUDIT_SPLIT").Put<std::uint32_t>(175, header).Number("AMOUNT_PAID", amount);
  }
  Open();
  auto back = [](PreparedStatement& s) {
    s.tables[1].linkKind = 112;
    s.tables[1].joinPartner = 0;
  };
  Query& q = Prepare(
      "SELECT S.SPLIT_NUMBER, H.HEADER_NUMBER, H.SALES_PURCHASE_REF FROM AUDIT_SPLIT S, AUDIT_HEADER H "
      "WHERE (H.SALES_PURCHASE_REF = 'A1' OR H.AMOUNT_PAID > 15) AND S.AMOUNT_PAID > H.AMOUNT_PAID",
      {}, back);
  ExecuteStatement(*q.ex);
  EXPECT_EQ(q.Fetch(), (Rows{{"2", "1", "A1"}, {"3", "2", "B2"}, {"5", "1", "A1"}, {"7", "2", "B2"}}));
  EXPECT_EQ(RecordsRead(q, 0), 7u);
  EXPECT_EQ(RecordsRead(q, 1), 6u);  // split 6 has no header
}

TEST_F(ScanTest, LeftOuterJoinKeepsOuterRecordsWithoutPartners) {
  company.Append("SALES_LEDGER").Text("ACCOUNT_REF", "A1").Text("NAME", "Alpha");
  company.Append("SALES_LEDGER").Text("ACCOUNT_REF", "B2").Text("NAME", "Beta");
  company.Append("AUDIT_HEADER").Text("SALES_PURCHASE_REF", "A1").Text("INV_REF", "I1");
  company.Append("AUDIT_HEADER").Text("SALES_PURCHASE_REF", "A1").Text("INV_REF", "I2");
  // B2 has a header, but X9 fails the LIKE in the ON clause. That removes the partner and not the
  // customer, so B2 still gives a row with NULL.
  company.Append("AUDIT_HEADER").Text("SALES_PURCHASE_REF", "B2").Text("INV_REF", "X9");
  Open();
  const char* sql =
      "SELECT S.ACCOUNT_REF, H.INV_REF FROM SALES_LEDGER S LEFT OUTER JOIN AUDIT_HEADER H "
      "ON H.SALES_PURCHASE_REF = S.ACCOUNT_REF AND H.INV_REF LIKE 'I%'";
  EXPECT_EQ(Run(sql), (Rows{{"A1", "I1"}, {"A1", "I2"}, {"B2", "NULL"}}));
}

// A table joined by a plain equality to an outer-joined table shares its condition set: where
// the outer-joined table gives a NULL row, so does it, once, without reading a record, whether
// it is read in record order or through the link from the missing header.
TEST_F(ScanTest, TableNullExtendedWithItsPartnerReadsNothing) {
  company.Append("SALES_LEDGER").Text("ACCOUNT_REF", "A1");
  company.Append("SALES_LEDGER").Text("ACCOUNT_REF", "B2");
  company.Append("SALES_LEDGER").Text("ACCOUNT_REF", "C3");
  company.Append("AUDIT_HEADER").Text("SALES_PURCHASE_REF", "A1").Put<std::uint32_t>(204, 1);
  // Never matched, and the last header read: its split must not show for B2 or C3.
  company.Append("AUDIT_HEADER").Text("SALES_PURCHASE_REF", "Z9").Put<std::uint32_t>(204, 3);
  Split(1, 2);
  Split(1, 0);
  Split(2, 0);
  Open();
  const char* sql =
      "SELECT L.ACCOUNT_REF, H.HEADER_NUMBER, S.SPLIT_NUMBER FROM SALES_LEDGER L, AUDIT_HEADER H, AUDIT_SPLIT S "
      "WHERE L.ACCOUNT_REF *= H.SALES_PURCHASE_REF AND H.HEADER_NUMBER = S.HEADER_NUMBER";
  const Rows expected{{"A1", "1", "1"}, {"A1", "1", "2"}, {"B2", "NULL", "NULL"}, {"C3", "NULL", "NULL"}};

  Query& scanned = Prepare(sql);
  // The test rests on the shared set; without it the run below would not exercise the rule.
  ASSERT_EQ(scanned.stmt.tables[2].conditionSet, scanned.stmt.tables[1].conditionSet);
  ExecuteStatement(*scanned.ex);
  EXPECT_EQ(scanned.Fetch(), expected);

  auto link = [](PreparedStatement& s) {
    // The splits hang on table 1, the header, which is itself the outer-joined table. For B2 and
    // C3 there is no header to start a chain from.
    s.tables[2].linkKind = 7;
    s.tables[2].joinPartner = 1;
  };
  Query& linked = Prepare(sql, {}, link);
  ExecuteStatement(*linked.ex);
  EXPECT_EQ(linked.Fetch(), expected);
  // Only the splits of header 1, for A1; none for B2 or C3.
  EXPECT_EQ(RecordsRead(linked, 2), 2u);
}

TEST_F(ScanTest, SingleRecordLinksWithSignedNumbers) {
  company.Append("STOCK_CAT").Text("NAME", "Tools");
  company.Append("STOCK_CAT").Text("NAME", "Paint");
  // The number at 3879 is the category's record number counted from 1: 2 gives Paint and 1 gives
  // Tools. It must be read as signed, since -1 taken as unsigned would be 65535.
  company.Append("STOCK").Text("STOCK_CODE", "S1").Put<std::int16_t>(3879, 2);
  company.Append("STOCK").Text("STOCK_CODE", "S2").Put<std::int16_t>(3879, -1);  // no category
  company.Append("STOCK").Text("STOCK_CODE", "S3").Put<std::int16_t>(3879, 1);
  Open();
  auto link = [](PreparedStatement& s) {
    s.tables[1].linkKind = 13;
    s.tables[1].joinPartner = 0;
  };
  // This is an inner join, so S2 without a category gives no row.
  EXPECT_EQ(Run("SELECT S.STOCK_CODE, C.NAME FROM STOCK S, STOCK_CAT C", {}, link),
            (Rows{{"S1", "Paint"}, {"S3", "Tools"}}));
  auto unknown = [](PreparedStatement& s) {
    s.tables[1].linkKind = 200;  // no such link: no records
    s.tables[1].joinPartner = 0;
  };
  EXPECT_EQ(Run("SELECT S.STOCK_CODE, C.NAME FROM STOCK S, STOCK_CAT C", {}, unknown), Rows{});
}

// A damaged chain that points back into itself gives each of its records once: the walk ends
// before the first record it would give again, whatever chain it is and however many records
// the file holds.
TEST_F(ScanTest, ChainPointingBackIntoItselfEndsBeforeTheRepeat) {
  struct Chain {
    std::uint16_t kind;
    const char* parent;
    const char* child;
    std::uint16_t first;  // the parent's field with the first child
    std::uint16_t next;   // the child's field with the next one
  };
  const Chain chains[] = {
      {0, "STOCK", "STOCK_TRAN", 5364, 167},           {1, "SALES_ORDER", "SOP_ITEM", 1383, 398},
      {5, "SALES_LEDGER", "AUDIT_HEADER", 3532, 216},  {7, "AUDIT_HEADER", "AUDIT_SPLIT", 204, 179},
      {8, "AUDIT_SPLIT", "AUDIT_USAGE", 187, 168},     {9, "NOMINAL_LEDGER", "AUDIT_SPLIT", 1027, 195},
      {75, "AUDIT_HISTORY_HEADER", "AUDIT_HISTORY_SPLIT", 204, 179},
  };
  // Children 2 -> 3 -> 3 (a link to itself) and 4 -> 5 -> 4 (two naming each other), among
  // eight records, so that a walk bounded only by the file's size would give eight rows.
  // (Record 1 of an item file is its control record: it is there already.)
  const std::uint32_t nextOf[] = {0, 0, 3, 3, 5, 4, 0, 0, 0};  // by record number
  for (const Chain& c : chains) {
    SCOPED_TRACE(c.child);
    company = HandCompany();
    for (std::uint32_t first : {2u, 4u}) company.Append(c.parent).Put<std::uint32_t>(c.first, first);
    const std::uint16_t file = FindCatalogTable(c.child)->dataFile;
    while (company.Count(file) < 8) {
      HandRecord child = company.Append(c.child);
      child.Put<std::uint32_t>(c.next, nextOf[company.Count(file)]);
    }
    Open();
    auto link = [&](PreparedStatement& s) {
      s.tables[1].linkKind = c.kind;
      s.tables[1].joinPartner = 0;
    };
    const std::string sql = std::string("SELECT COUNT(*) FROM ") + c.parent + " P, " + c.child + " C";
    EXPECT_EQ(Run(sql, {}, link), (Rows{{"4"}}));
  }
}

// Another program cuts SPLITS.DTA to a quarter while a scan reads it: the scan ends at the
// file's new end (the records it read stand) and the host lives on.
TEST_F(ScanTest, AFileCutShortDuringAScanEndsItThere) {
  for (int i = 0; i < 400; ++i) company.Append("AUDIT_SPLIT").Number("AMOUNT_PAID", 1);
  Open();
  Query& q = Prepare("SELECT COUNT(*), SUM(AMOUNT_PAID) FROM AUDIT_SPLIT");
  const std::string path = connection.files[FindCatalogTable("AUDIT_SPLIT")->dataFile].path();
  const std::uint32_t length = connection.files[FindCatalogTable("AUDIT_SPLIT")->dataFile].record_length();
  q.ex->signals.callback = [&] {
    if (counters[progress::kFirstTableRead].load() == 200) {
      ASSERT_EQ(truncate(path.c_str(), 100 * length), 0);
    }
  };
  ExecuteStatement(*q.ex);
  EXPECT_EQ(q.Fetch(), (Rows{{"200", "200"}}));
}

// An index a crash left with a zero-filled tail still serves the entries it holds: an
// equality and a range through it give the rows the records give.
TEST_F(ScanTest, AnIndexWithAZeroFilledTailServesItsEntries) {
  const std::uint16_t salesIndex = FindCatalogTable("SALES_LEDGER")->indexFile;
  std::uint32_t record = 0;
  for (const char* ref : {"A1", "B2", "C3", "D4"}) {
    company.Append("SALES_LEDGER").Text("ACCOUNT_REF", ref);
    std::array<std::byte, 9> key{};
    EncodeTextKey(ref, key);
    company.AppendToFile(salesIndex).Put(0, key).Put<std::uint32_t>(9, ++record);
  }
  for (int i = 0; i < 500; ++i) company.AppendToFile(salesIndex);
  Open();
  auto byIndex = [&](PreparedStatement& s) {
    s.tables[0].scanIndex = salesIndex;
    s.tables[0].keyConditions[0] = s.where.index;
  };
  const std::string sql = "SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE ACCOUNT_REF ";
  EXPECT_EQ(Run(sql + "= 'C3'", {}, byIndex), (Rows{{"C3"}}));
  EXPECT_EQ(Run(sql + ">= 'B2'", {}, byIndex), (Rows{{"B2"}, {"C3"}, {"D4"}}));
}

// A damaged index whose entries name one record twice (each with a key of its own) gives
// that record once: a scan through it, a range and an IN list alike.
TEST_F(ScanTest, AnIndexNamingARecordTwiceGivesItOnce) {
  const std::uint16_t salesIndex = FindCatalogTable("SALES_LEDGER")->indexFile;
  for (const char* ref : {"A1", "B2", "C3"}) company.Append("SALES_LEDGER").Text("ACCOUNT_REF", ref);
  const std::pair<const char*, std::uint32_t> entries[] = {{"A1", 1}, {"B2", 2}, {"B9", 2}, {"C3", 3}};
  for (const auto& [ref, record] : entries) {
    std::array<std::byte, 9> key{};
    EncodeTextKey(ref, key);
    company.AppendToFile(salesIndex).Put(0, key).Put<std::uint32_t>(9, record);
  }
  Open();
  auto byIndex = [&](PreparedStatement& s) {
    s.tables[0].scanIndex = salesIndex;
    s.tables[0].keyConditions[0] = s.where.index;
  };
  const std::string sql = "SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE ACCOUNT_REF ";
  EXPECT_EQ(Run(sql + ">= 'A'", {}, byIndex), (Rows{{"A1"}, {"B2"}, {"C3"}}));
  auto inList = [&](PreparedStatement& s) {
    s.tables[0].scanIndex = salesIndex;
    s.tables[0].inList = s.where.index;
  };
  EXPECT_EQ(Run(sql + "IN ('B2', 'B9', 'C3')", {}, inList), (Rows{{"B2"}, {"C3"}}));
}

TEST_F(ScanTest, RecordNumberKeyReadsOnlyThatRecord) {
  for (int i = 0; i < 5; ++i) Header(0);
  Open();
  auto plan = [](PreparedStatement& s) {
    s.tables[0].scanIndex = kRecordNumberKey;
    // The whole WHERE clause serves as the key condition, which works because it is a single
    // comparison.
    s.tables[0].keyConditions[0] = s.where.index;
  };
  Query& q = Prepare("SELECT HEADER_NUMBER FROM AUDIT_HEADER WHERE HEADER_NUMBER = 4", {}, plan);
  ExecuteStatement(*q.ex);
  EXPECT_EQ(q.Fetch(), (Rows{{"4"}}));
  // A scan in record order would have read all five headers.
  EXPECT_EQ(RecordsRead(q, 0), 1u);
  Query& upper = Prepare("SELECT HEADER_NUMBER FROM AUDIT_HEADER WHERE HEADER_NUMBER <= 2", {}, plan);
  ExecuteStatement(*upper.ex);
  EXPECT_EQ(upper.Fetch(), (Rows{{"1"}, {"2"}}));
  // The upper bound ends the scan after record 2; record 3 is not read to find that out.
  EXPECT_EQ(RecordsRead(upper, 0), 2u);
}

// Adds a hand-built index on the account reference. File order is the reverse of key order, so the
// order of the rows shows whether the index was used.
class IndexScanTest : public ScanTest {
 protected:
  void SetUp() override {
    // Twenty customers C000 ... C019 in reverse file order, and their key index.
    for (int i = 19; i >= 0; --i) {
      char ref[8];
      std::snprintf(ref, sizeof ref, "C%03d", i);
      company.Append("SALES_LEDGER").Text("ACCOUNT_REF", ref).Text("NAME", std::string("Name ") + ref);
    }
    Open();
    std::vector<std::byte> index;
    // Entries are added in the order of the calls, so the caller must supply keys in ascending
    // order.
    auto entry = [&](std::span<const std::byte> key, std::uint32_t record) {
      auto e = EncodeIndexEntry(key, record, 13);
      index.insert(index.end(), e.begin(), e.end());
    };
    for (int i = 0; i < 20; ++i) {
      char ref[8];
      std::snprintf(ref, sizeof ref, "C%03d", i);
      std::byte key[9];
      EncodeTextKey(ref, key);
      // C019 was appended first and is record 1, so customer i is record 20 - i: C005 is record 15
      // and C000 is record 20.
      entry(key, static_cast<std::uint32_t>(20 - i));
    }
    std::byte end[9];
    // The end key closes the index after the last customer and points to no real record.
    EncodeEndKey(IndexKeyType::Text, end);
    entry(end, 0xFFFFFFFF);
    std::FILE* f = std::fopen((CompanyDir() / "SALINDEX.DTA").c_str(), "wb");
    std::fwrite(index.data(), 1, index.size(), f);
    // Closing flushes the buffered bytes, so a query that opens the index finds it whole.
    std::fclose(f);
  }
  // Suits a WHERE clause that is one condition. With AND the top node is not a comparison, and its
  // operands must be set one by one.
  static void UseIndex(PreparedStatement& s) {
    s.tables[0].scanIndex = 13;
    s.tables[0].keyConditions[0] = s.where.index;
  }
};

TEST_F(IndexScanTest, EqualityOnAUniqueKeyReadsOneEntry) {
  Query& q = Prepare("SELECT NAME FROM SALES_LEDGER WHERE ACCOUNT_REF = 'C005'", {}, UseIndex);
  ExecuteStatement(*q.ex);
  EXPECT_EQ(q.Fetch(), (Rows{{"Name C005"}}));
  EXPECT_EQ(RecordsRead(q, 0), 1u);
  // A failed equality reads the next higher entry, which the condition rejects.
  Query& miss = Prepare("SELECT NAME FROM SALES_LEDGER WHERE ACCOUNT_REF = 'C0055'", {}, UseIndex);
  ExecuteStatement(*miss.ex);
  EXPECT_EQ(miss.Fetch(), Rows{});
  EXPECT_EQ(RecordsRead(miss, 0), 1u);
}

TEST_F(IndexScanTest, RangesAndLikeWalkTheIndexInKeyOrder) {
  auto range = [](PreparedStatement& s) {
    s.tables[0].scanIndex = 13;
    // The top node is the AND; each bound below it goes into its own key condition slot.
    const ExprNode& both = s.expressions[s.where.index];
    s.tables[0].keyConditions[0] = both.operand[0].index;
    s.tables[0].keyConditions[1] = both.operand[1].index;
  };
  Query& q = Prepare("SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE ACCOUNT_REF >= 'C017' AND ACCOUNT_REF <= 'C018'",
                     {}, range);
  ExecuteStatement(*q.ex);
  // In file order C018 would come first, so this order comes from the index.
  EXPECT_EQ(q.Fetch(), (Rows{{"C017"}, {"C018"}}));
  // Leaves room for one entry past the upper bound, C019, which may be read before the scan knows
  // it is done.
  EXPECT_LE(RecordsRead(q, 0), 3u);
  Query& like = Prepare("SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE ACCOUNT_REF LIKE 'C01%'", {}, UseIndex);
  ExecuteStatement(*like.ex);
  // The pattern covers C010 to C019.
  EXPECT_EQ(like.Fetch().size(), 10u);
}

TEST_F(IndexScanTest, ShortInListIsLookedUpItemByItem) {
  auto inList = [](PreparedStatement& s) {
    s.tables[0].scanIndex = 13;
    s.tables[0].inList = s.where.index;
  };
  Query& q = Prepare("SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE ACCOUNT_REF IN ('C009', 'C002', 'C099', 'C015')", {},
                     inList);
  ExecuteStatement(*q.ex);
  // Rows follow the list, neither key order nor file order. C099 has no entry and costs no read,
  // which leaves three.
  EXPECT_EQ(q.Fetch(), (Rows{{"C009"}, {"C002"}, {"C015"}}));
  EXPECT_EQ(RecordsRead(q, 0), 3u);
  // Items that build the same key (keys are in upper case) give their record once, as the
  // condition read row by row does.
  Query& same = Prepare("SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE ACCOUNT_REF IN ('C009', 'c009', 'C002', 'C009')",
                        {}, inList);
  ExecuteStatement(*same.ex);
  EXPECT_EQ(same.Fetch(), (Rows{{"C009"}, {"C002"}}));
  EXPECT_EQ(RecordsRead(same, 0), 2u);
}

TEST_F(IndexScanTest, InListItemPastABoundDoesNotEndTheOthers) {
  // The items come in list order: C015 fails the bound, and C002 after it must still be
  // joined to the second table.
  auto plan = [](PreparedStatement& s) {
    s.tables[0].scanIndex = 13;
    // The three conditions are joined by AND into a tree, so the nodes are found by operator
    // rather than by position. This relies on the query having one IN and one less-than.
    for (std::size_t i = 0; i < s.expressions.size(); ++i) {
      if (s.expressions[i].op == Op::In) s.tables[0].inList = static_cast<std::uint16_t>(i);
      if (s.expressions[i].op == Op::Less) s.tables[0].keyConditions[0] = static_cast<std::uint16_t>(i);
    }
  };
  Query& q = Prepare("SELECT S.ACCOUNT_REF, T.NAME FROM SALES_LEDGER S, SALES_LEDGER T WHERE S.ACCOUNT_REF IN "
                     "('C015', 'C002') AND S.ACCOUNT_REF < 'C015' AND T.ACCOUNT_REF = 'C000'",
                     {}, plan);
  ExecuteStatement(*q.ex);
  EXPECT_EQ(q.Fetch(), (Rows{{"C002", "Name C000"}}));
  // Both items are read: C015 is rejected by the bound, then C002 passes.
  EXPECT_EQ(RecordsRead(q, 0), 2u);
}

TEST(BuildIndexKey, TextAndNumberKeys) {
  ValueRecord text = MakeLiteral("");
  text.sqlType = kSqlVarChar;
  text.maxLength = 40;
  // The 13 bytes are the 12 characters and their terminator; the length set below leaves the
  // terminator out.
  std::memcpy(text.inlineData.data(), "abcdefghijkl", 13);
  text.length = 12;
  std::byte key[9];
  BuildIndexKey(IndexKeyType::Text, 13, text, key);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(key)), "ABCDEFGH");  // cut to the key
  BuildIndexKey(IndexKeyType::Text, 13, text, key, true);
  std::memcpy(text.inlineData.data(), "ab%c", 5);
  BuildIndexKey(IndexKeyType::Text, 13, text, key, true);
  // With the last argument true, the key is the text before the first wildcard, in upper case and
  // padded with spaces to 8 characters.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(key)), "AB      ");

  ValueRecord number = MakeLiteral("");
  number.sqlType = kSqlInteger;
  number.maxLength = 4;
  auto keyOf = [&](std::int32_t n) {
    std::memcpy(number.inlineData.data(), &n, 4);
    BuildIndexKey(IndexKeyType::Text, 13, number, key);
    return std::string(reinterpret_cast<const char*>(key));
  };
  // A number is right-aligned in seven places with a space after it, so that keys of numbers sort
  // by value.
  EXPECT_EQ(keyOf(42), "     42 ");
  // A negative number gives an empty key, which sorts before any other text.
  EXPECT_EQ(keyOf(-1), "");
  // Eight digits do not fit in seven places; the key of z's sorts above those made of digits.
  EXPECT_EQ(keyOf(10000000), "zzzzzzz ");

  std::byte u32[4];
  number.sqlType = kSqlSmallInt;
  const std::uint16_t small = 0xBEEF;
  // Fills the bytes behind the value with rubbish: copying four bytes instead of two would bring
  // 0xAA into the key.
  std::memset(number.inlineData.data(), 0xAA, 8);
  std::memcpy(number.inlineData.data(), &small, 2);
  BuildIndexKey(IndexKeyType::U32, 13, number, u32);
  EXPECT_EQ(LoadAs<std::uint32_t>(u32), 0xBEEFu);  // a shorter value in a zeroed key
}

}  // namespace
}  // namespace corvant::exec_test
