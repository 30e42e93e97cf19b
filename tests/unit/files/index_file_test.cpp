#include "files/index_file.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "file_fixture.h"

namespace corvant {
namespace {

// Text index with entry length 13: a key area of 9 bytes (8 characters and the terminator).
constexpr std::uint32_t kTextEntry = 13;
constexpr std::size_t kTextKey = kTextEntry - 4;

class IndexFileTest : public test::FileFixture {
 protected:
  struct Row {
    std::string key;  // "" with end = true for an end entry
    std::uint32_t record;
    bool end = false;
    bool zero = false;  // every byte zero, as a crash leaves it
  };

  std::string WriteTextIndex(const std::string& name, const std::vector<Row>& rows) const {
    std::vector<std::byte> bytes;
    for (const Row& row : rows) {
      if (row.zero) {
        bytes.insert(bytes.end(), kTextEntry, std::byte{0});
        continue;
      }
      std::array<std::byte, kTextKey> key{};
      if (row.end) {
        EncodeEndKey(IndexKeyType::Text, key);
      } else {
        EncodeTextKey(row.key, key);
      }
      const std::vector<std::byte> entry = EncodeIndexEntry(key, row.record, kTextEntry);
      bytes.insert(bytes.end(), entry.begin(), entry.end());
    }
    return Write(name, bytes);
  }

  // Gives the full key area. IndexSeek writes the key it finds back into its argument, so callers
  // keep this in a variable for a seek and may pass it directly to IndexFind.
  static std::array<std::byte, kTextKey> TextKey(const std::string& text) {
    std::array<std::byte, kTextKey> key{};
    EncodeTextKey(text, key);
    return key;
  }

  static void SetupIndex(DataFile& index, const std::string& path, std::uint32_t entry, IndexKeyType type,
                         bool duplicates) {
    // Setup resets the whole file, so the layout has to be set after it or the key type and
    // duplicate flag would be lost.
    Setup(index, path, entry);
    SetFileLayout(index, entry, type, duplicates);
  }
};

TEST_F(IndexFileTest, FindsTheFirstOfEqualKeysAndSeeksTheNextHigher) {
  const std::string path =
      WriteTextIndex("ABBBD.DTA", {{"A", 10}, {"B", 20}, {"B", 21}, {"B", 22}, {"D", 40}});
  DataFile index;
  SetupIndex(index, path, kTextEntry, IndexKeyType::Text, true);

  // Entries 2, 3 and 4 all hold B. The find must land on the first of them, or stepping on with
  // IndexNext would miss records.
  const IndexResult b = IndexFind(index, TextKey("B"));
  EXPECT_EQ(b.record, 20u);
  EXPECT_EQ(b.position, 2u);
  EXPECT_EQ(index.index_position(), 2u);

  // Stepping goes through the equal keys in order, then on to D and the end.
  std::array<std::byte, kTextKey> key{};
  EXPECT_EQ(IndexNext(index, key).record, 21u);
  EXPECT_EQ(IndexNext(index, key).record, 22u);
  const IndexResult d = IndexNext(index, key);
  EXPECT_EQ(d.record, 40u);
  EXPECT_EQ(key, TextKey("D"));
  EXPECT_EQ(IndexNext(index, key).record, 0u);
  EXPECT_EQ(index.index_position(), 0u);
  EXPECT_EQ(IndexNext(index, key).record, 0u);  // the cursor is 0: nothing more

  auto bb = TextKey("BB");
  // BB sorts after the three B entries and before D, so the seek ends on entry 5.
  const IndexResult seek_bb = IndexSeek(index, bb);
  EXPECT_EQ(seek_bb.record, 40u);
  EXPECT_EQ(seek_bb.position, 5u);
  EXPECT_EQ(bb, TextKey("D"));  // the key found is copied back

  auto e = TextKey("E");
  const IndexResult seek_e = IndexSeek(index, e);
  EXPECT_EQ(seek_e.record, 0u);
  EXPECT_EQ(seek_e.position, 0u);
  // A find does not fall through to the next higher key: C is absent and gives 0, although D
  // follows.
  EXPECT_EQ(IndexFind(index, TextKey("C")).record, 0u);
  EXPECT_EQ(index.index_position(), 0u);

  auto a = TextKey("A");
  EXPECT_EQ(IndexSeek(index, a).record, 10u);
  EXPECT_EQ(index.open_count(), 0);
}

TEST_F(IndexFileTest, SearchReportsTheInsertionPosition) {
  const std::string path = WriteTextIndex("POS.DTA", {{"B", 1}, {"D", 2}, {"F", 3}});
  DataFile index;
  SetupIndex(index, path, kTextEntry, IndexKeyType::Text, false);
  struct Case {
    const char* key;
    std::uint32_t entry;
    std::uint32_t position;
  };
  // The position is one more than the number of keys below the probe. For C only B is lower, so it
  // is 2, with entry 0 because no key is equal; G lies above all three keys and gets 4, one past
  // the end.
  const Case cases[] = {{"A", 0, 1}, {"B", 1, 1}, {"C", 0, 2}, {"D", 2, 2}, {"E", 0, 3}, {"F", 3, 3}, {"G", 0, 4}};
  for (const Case& c : cases) {
    auto key = TextKey(c.key);
    const IndexSearchResult found = IndexSearch(index, key);
    EXPECT_EQ(found.entry, c.entry) << c.key;
    EXPECT_EQ(found.position, c.position) << c.key;
    EXPECT_EQ(found.count, 3u);
  }

  DataFile missing;
  SetupIndex(missing, PathOf("NOINDEX.DTA"), kTextEntry, IndexKeyType::Text, false);
  auto key = TextKey("B");
  // A missing index acts as an empty one, where any key would be inserted at position 1.
  EXPECT_EQ(IndexSearch(missing, key).position, 1u);
  EXPECT_EQ(IndexSeek(missing, key).record, 0u);
}

TEST_F(IndexFileTest, EndEntriesEndTheIndex) {
  // Key length 9: the end entries hold eight letters z.
  const std::string path =
      WriteTextIndex("END.DTA", {{"M", 1}, {"X", 2}, {"", 0, true}, {"", 0, true}});
  DataFile index;
  SetupIndex(index, path, kTextEntry, IndexKeyType::Text, false);
  auto y = TextKey("Y");
  // Y sorts above X and only end entries follow, so the seek finds nothing.
  EXPECT_EQ(IndexSeek(index, y).record, 0u);
  EXPECT_EQ(IndexFind(index, TextKey("X")).record, 2u);
  std::array<std::byte, kTextKey> key{};
  // The find left the cursor on entry 2. The step meets the end entry at 3, which returns 0 and
  // clears the cursor.
  EXPECT_EQ(IndexNext(index, key).record, 0u);
  EXPECT_EQ(index.index_position(), 0u);
}

TEST_F(IndexFileTest, NumberKeysCompareAsNumbers) {
  struct Case {
    IndexKeyType type;
    std::uint32_t entry_length;
  };
  // The entry lengths are the 4 or 2 bytes of the number plus 4 for the record number.
  for (const Case c : {Case{IndexKeyType::U32, 8}, Case{IndexKeyType::U16, 6}}) {
    std::vector<std::byte> bytes;
    // With the low byte first, 255 is FF 00 and 256 is 00 01, so a comparison byte by byte would
    // order them wrongly. 40000 is above 32767 and would turn negative in a signed 16-bit
    // comparison.
    const std::uint32_t keys[] = {2, 255, 256, 40000};
    for (std::uint32_t k : keys) {
      std::vector<std::byte> key(c.entry_length - 4);
      c.type == IndexKeyType::U32 ? EncodeU32Key(k, key) : EncodeU16Key(static_cast<std::uint16_t>(k), key);
      const auto entry = EncodeIndexEntry(key, k + 1, c.entry_length);
      bytes.insert(bytes.end(), entry.begin(), entry.end());
    }
    std::vector<std::byte> end(c.entry_length - 4);
    EncodeEndKey(c.type, end);
    // The end entry carries record 99 rather than 0, so a seek that took it for an ordinary key
    // would return 99.
    const auto end_entry = EncodeIndexEntry(end, 99, c.entry_length);
    bytes.insert(bytes.end(), end_entry.begin(), end_entry.end());

    DataFile index;
    SetupIndex(index, Write("NUM.DTA", bytes), c.entry_length, c.type, false);
    std::vector<std::byte> key(c.entry_length - 4);
    c.type == IndexKeyType::U32 ? EncodeU32Key(256, key) : EncodeU16Key(256, key);
    EXPECT_EQ(IndexFind(index, key).record, 257u);
    c.type == IndexKeyType::U32 ? EncodeU32Key(300, key) : EncodeU16Key(300, key);
    // 300 lies between 256 and 40000, so the seek returns the record stored with 40000, which is k
    // + 1 = 40001.
    EXPECT_EQ(IndexSeek(index, key).record, 40001u);
    c.type == IndexKeyType::U32 ? EncodeU32Key(50000, key) : EncodeU16Key(50000, key);
    EXPECT_EQ(IndexSeek(index, key).record, 0u);  // only the end entry lies above
  }
}

TEST_F(IndexFileTest, DoubleKeysAreEqualWithinTheTolerance) {
  std::vector<std::byte> bytes;
  // The records are ten times the keys: 5, 10 and 20.
  for (double k : {0.5, 1.0, 2.0}) {
    std::array<std::byte, 8> key{};
    EncodeDoubleKey(k, key);
    const auto entry = EncodeIndexEntry(key, static_cast<std::uint32_t>(k * 10), 12);
    bytes.insert(bytes.end(), entry.begin(), entry.end());
  }
  DataFile index;
  SetupIndex(index, Write("DBL.DTA", bytes), 12, IndexKeyType::Double, false);
  std::array<std::byte, 8> key{};
  // Differences of 0.000000001 here and 0.000000004 in the next probe still count as equal to 1.0.
  // The third probe is off by 0.00000001 and does not, so the tolerance lies between the last two.
  EncodeDoubleKey(1.000000001, key);
  EXPECT_EQ(IndexFind(index, key).record, 10u);
  EncodeDoubleKey(0.999999996, key);
  EXPECT_EQ(IndexFind(index, key).record, 10u);
  EncodeDoubleKey(1.00000001, key);
  EXPECT_EQ(IndexFind(index, key).record, 0u);
  // Outside the tolerance the probe is simply higher than 1.0, so the seek moves on to 2.0 and its
  // record 20.
  EXPECT_EQ(IndexSeek(index, key).record, 20u);

  std::array<std::byte, 8> end{};
  EncodeEndKey(IndexKeyType::Double, end);
  EXPECT_TRUE(IsIndexEndKey(IndexKeyType::Double, end));
  EXPECT_FALSE(IsIndexEndKey(IndexKeyType::Double, key));
}

TEST_F(IndexFileTest, DamagedEntriesArePassedOver) {
  // Entries naming record 0 or a record the data file does not have are skipped; an unsorted
  // index still ends every search.
  const std::string data_path = WriteRecords("DATA.DTA", 8, 3);
  const std::string index_path = WriteTextIndex(
      "BAD.DTA", {{"A", 0}, {"B", 0}, {"B", 7}, {"B", 2}, {"C", 9999}, {"D", 3}, {"A", 1}});
  DataFile data;
  DataFile index;
  Setup(data, data_path, 8);
  SetupIndex(index, index_path, kTextEntry, IndexKeyType::Text, true);

  EXPECT_EQ(IndexFind(index, TextKey("B"), &data).record, 2u);
  EXPECT_EQ(index.index_position(), 4u);
  std::array<std::byte, kTextKey> key{};
  EXPECT_EQ(IndexNext(index, key, &data).record, 3u);  // C names record 9999: skipped
  EXPECT_EQ(key, TextKey("D"));
  EXPECT_EQ(IndexNext(index, key, &data).record, 0u);  // A after D is out of key order

  std::array<std::byte, 8> record{};
  EXPECT_EQ(IndexFindRead(data, index, TextKey("D"), record).record, 3u);
  EXPECT_EQ(test::AsText(record), "CCCCCCCC");
  EXPECT_EQ(IndexFindRead(data, index, TextKey("C"), record).record, 0u);
  for (const char* probe : {"0", "A", "AA", "Z", "zzzzzzzzz"}) {
    auto k = TextKey(probe);
    IndexSeek(index, k, &data);  // ends, whatever it finds
  }

  // Entries too short to hold a record number make an empty index.
  DataFile tiny;
  SetupIndex(tiny, index_path, 4, IndexKeyType::Text, false);
  EXPECT_EQ(IndexFind(tiny, TextKey("A")).record, 0u);
}

// A crash's usual leftover, a zero-filled stretch (at the end, or inside), hides none of the
// entries around it: searches find them, seeks and steps and runs give them in key order, and
// the zeros (record 0, keys out of order) are passed over, never taken for the end.
TEST_F(IndexFileTest, AZeroFilledStretchHidesNoEntry) {
  const std::vector<Row> real = {{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}, {"E", 5}, {"F", 6}};
  const std::vector<Row> zeros(200, Row{"", 0, false, true});
  std::vector<Row> tail = real;
  tail.insert(tail.end(), zeros.begin(), zeros.end());
  std::vector<Row> hole(real.begin(), real.begin() + 2);
  hole.insert(hole.end(), zeros.begin(), zeros.end());
  hole.insert(hole.end(), real.begin() + 2, real.end());
  for (const auto& [name, rows] : {std::pair{"TAIL.DTA", tail}, std::pair{"HOLE.DTA", hole}}) {
    SCOPED_TRACE(name);
    DataFile index;
    SetupIndex(index, WriteTextIndex(name, rows), kTextEntry, IndexKeyType::Text, false);
    for (const Row& row : real) EXPECT_EQ(IndexFind(index, TextKey(row.key)).record, row.record) << row.key;
    EXPECT_EQ(IndexFind(index, TextKey("CC")).record, 0u);
    auto from = TextKey("CC");
    EXPECT_EQ(IndexSeek(index, from).record, 4u);
    auto lowest = TextKey("");
    ASSERT_EQ(IndexSeek(index, lowest).record, 1u);
    std::array<std::byte, kTextKey> key{};
    EXPECT_EQ(IndexNext(index, key).record, 2u);
    std::vector<IndexResult> out(10);
    out.resize(IndexNextRun(index, out));
    std::vector<std::uint32_t> records;
    for (const IndexResult& r : out) records.push_back(r.record);
    EXPECT_EQ(records, (std::vector<std::uint32_t>{3, 4, 5, 6}));
  }
}

// An index of a few megabytes: the search's first looks at it reach far beyond the mapping of
// a first read, and every key is still found.
TEST_F(IndexFileTest, SearchesALargeIndex) {
  constexpr std::uint32_t kEntries = 300000;
  std::vector<std::byte> bytes;
  bytes.reserve(std::size_t{kEntries} * 8);
  for (std::uint32_t k = 1; k <= kEntries; ++k) {
    std::array<std::byte, 4> key{};
    EncodeU32Key(2 * k, key);
    const auto entry = EncodeIndexEntry(key, k, 8);
    bytes.insert(bytes.end(), entry.begin(), entry.end());
  }
  DataFile index;
  SetupIndex(index, Write("LARGE.DTA", bytes), 8, IndexKeyType::U32, false);
  ASSERT_TRUE(Open(index, FileAccess::Read, FileSharing::DenyNone));
  for (std::uint32_t k : {1u, 2u, 150000u, 299999u, 300000u}) {
    std::array<std::byte, 4> key{};
    EncodeU32Key(2 * k, key);
    EXPECT_EQ(IndexFind(index, key).record, k);
  }
  Close(index);
}

// A walk over a long damaged stretch calls the caller's check, which may stop it (a cancel).
TEST_F(IndexFileTest, LongWalksCallTheCheck) {
  std::vector<Row> rows = {{"A", 1}};
  rows.insert(rows.end(), 20000, Row{"", 0, false, true});
  rows.push_back({"B", 2});
  DataFile index;
  SetupIndex(index, WriteTextIndex("LONG.DTA", rows), kTextEntry, IndexKeyType::Text, false);
  struct Stopped {};
  int checks = 0;
  const IndexWalkCheck stop = [&] {
    ++checks;
    throw Stopped{};
  };
  auto a = TextKey("A");
  ASSERT_EQ(IndexSeek(index, a, nullptr, stop).record, 1u);
  std::vector<IndexResult> out(4);
  EXPECT_THROW(IndexNextRun(index, out, nullptr, stop), Stopped);
  ASSERT_EQ(IndexSeek(index, a, nullptr, stop).record, 1u);
  std::array<std::byte, kTextKey> key{};
  EXPECT_THROW(IndexNext(index, key, nullptr, stop), Stopped);
  EXPECT_EQ(checks, 2);
  // Without a check the walk goes on to the entry after the stretch.
  ASSERT_EQ(IndexSeek(index, a).record, 1u);
  EXPECT_EQ(IndexNext(index, key).record, 2u);
}

// A run gives what steps one by one would: damaged entries passed over, the end entry ending
// it short, the cursor on the last entry given.
TEST_F(IndexFileTest, RunsGiveTheEntriesOfSteps) {
  const std::string data_path = WriteRecords("DATA.DTA", 8, 3);
  const std::string text_path =
      WriteTextIndex("RUN.DTA", {{"A", 2}, {"B", 0}, {"C", 9999}, {"D", 3}, {"E", 1}, {"", 0, true}, {"F", 2}});
  DataFile data;
  DataFile index;
  Setup(data, data_path, 8);
  SetupIndex(index, text_path, kTextEntry, IndexKeyType::Text, false);
  const auto run = [&](std::size_t size) {
    std::vector<IndexResult> out(size);
    out.resize(IndexNextRun(index, out, &data));
    std::vector<std::pair<std::uint32_t, std::uint32_t>> got;  // record, position
    for (const IndexResult& r : out) got.emplace_back(r.record, r.position);
    return got;
  };
  using Got = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
  ASSERT_EQ(IndexFind(index, TextKey("A"), &data).position, 1u);
  EXPECT_EQ(run(1), (Got{{3, 4}}));
  EXPECT_EQ(index.index_position(), 4u);
  EXPECT_EQ(run(4), (Got{{1, 5}}));  // the end entry ends it short
  EXPECT_EQ(index.index_position(), 5u);
  EXPECT_EQ(run(4), Got{});
  EXPECT_EQ(index.index_position(), 0u);
  EXPECT_EQ(run(4), Got{});  // the cursor is 0: nothing more
  EXPECT_EQ(index.open_count(), 0);

  // A number index ends at its end entry too (record 3 after it is not given).
  std::vector<std::byte> bytes;
  for (std::uint32_t k : {1u, 2u, 0xFFFFFFFFu, 3u}) {
    std::array<std::byte, 4> key{};
    EncodeU32Key(k, key);
    const auto entry = EncodeIndexEntry(key, k, 8);
    bytes.insert(bytes.end(), entry.begin(), entry.end());
  }
  SetupIndex(index, Write("NUMRUN.DTA", bytes), 8, IndexKeyType::U32, false);
  std::array<std::byte, 4> one{};
  EncodeU32Key(1, one);
  ASSERT_EQ(IndexFind(index, one).record, 1u);
  EXPECT_EQ(run(8), (Got{{2, 2}}));
}

TEST_F(IndexFileTest, LookupCodesNameTheirFiles) {
  EXPECT_EQ(LookupCodeFiles(256).data_file, 8);
  EXPECT_EQ(LookupCodeFiles(256).index_file, 13);
  EXPECT_EQ(LookupCodeFiles(279).index_file, 2);
  EXPECT_EQ(LookupCodeFiles(285).data_file, 34);
  EXPECT_EQ(LookupCodeFiles(285).index_file, 33);
  // -1 stands for no file: code 275 has no index, and code 262 has no data file.
  EXPECT_EQ(LookupCodeFiles(275).index_file, -1);
  EXPECT_EQ(LookupCodeFiles(262).data_file, -1);

  auto table = std::make_unique<FileTable>();
  // Sales ledger (8) with its index (13).
  Setup((*table)[8], WriteRecords("SALES.DTA", 8, 2), 8);
  // Entry 1 names record 2 and entry 2 names record 1, so returning the entry's position instead
  // of its record number would fail the checks below.
  SetupIndex((*table)[13], WriteTextIndex("SALINDEX.DTA", {{"ACME", 2}, {"BOLT", 1}}), kTextEntry,
             IndexKeyType::Text, false);
  std::array<std::byte, 8> record{};
  EXPECT_EQ(IndexLookup(*table, 256, TextKey("BOLT"), record).record, 1u);
  EXPECT_EQ(test::AsText(record), "AAAAAAAA");
  // An empty buffer still gets the record number, so a caller can ask whether a key exists without
  // taking the data.
  EXPECT_EQ(IndexLookup(*table, 256, TextKey("ACME"), {}).record, 2u);
  EXPECT_EQ(IndexLookup(*table, 256, TextKey("NONE"), record).record, 0u);
  // A code without an index touches no file.
  Setup((*table)[18], PathOf("ACCOUNT.DTA"), 8);
  EXPECT_EQ(IndexLookup(*table, 275, TextKey("ACME"), record).record, 0u);
  EXPECT_EQ(IndexLookup(*table, 9999, TextKey("ACME"), record).record, 0u);
  EXPECT_EQ((*table)[8].open_count(), 0);
  EXPECT_EQ((*table)[13].open_count(), 0);
}

// The entries that name the records in turn after a given one, by the rules a walk applies:
// a record left out, a key out of order, a record past the data file, an end entry each end
// the run there.
TEST_F(IndexFileTest, EntriesInRecordOrderStopWhereAWalkWouldGiveAnotherRecord) {
  DataFile data;
  Setup(data, WriteRecords("DATA.DTA", 8, 6), 8);
  const struct {
    const char* name;
    std::vector<Row> rows;
    std::uint32_t inTurn;  // from entry 2 on
  } cases[] = {
      {"every record", {{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}, {"E", 5}, {"F", 6}, {"", 0, true}}, 5},
      {"a record left out", {{"A", 1}, {"B", 2}, {"C", 4}, {"D", 5}}, 1},
      {"a key out of order", {{"A", 1}, {"B", 2}, {"C", 3}, {"B", 4}, {"E", 5}}, 2},
      {"equal keys", {{"A", 1}, {"B", 2}, {"B", 3}, {"C", 4}}, 3},
      {"a record past the file", {{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}, {"E", 5}, {"F", 6}, {"G", 7}}, 5},
      {"an end entry", {{"A", 1}, {"B", 2}, {"", 3, true}, {"C", 3}}, 1},
      {"a zero-filled entry", {{"A", 1}, {"B", 2}, {"", 0, false, true}}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataFile index;
    SetupIndex(index, WriteTextIndex("TURN.DTA", c.rows), kTextEntry, IndexKeyType::Text, true);
    EXPECT_EQ(IndexEntriesInRecordOrder(index, 2, 100, data), c.inTurn);
    EXPECT_EQ(IndexEntriesInRecordOrder(index, 2, 1, data), std::min(c.inTurn, 1u));  // at most as many as asked
  }
}

// A number index is checked a block of entries at a time: an entry that stops the run at any
// place in a block (first, within, last), or the data file ending within one, stops it there.
TEST_F(IndexFileTest, NumberEntriesInRecordOrderStopAtTheEntryThatFailsWithinABlock) {
  DataFile data;
  Setup(data, WriteRecords("DATA.DTA", 8, 30), 8);
  enum class Fault { None, RecordOutOfTurn, KeyBelow, EndEntry };
  const auto write = [&](Fault fault, std::uint32_t at) {
    std::vector<std::byte> bytes;
    for (std::uint32_t k = 1; k <= 40; ++k) {
      std::uint32_t key = 10 + k / 3, record = k;  // equal keys side by side
      if (k == at && fault == Fault::RecordOutOfTurn) record = k + 1;
      if (k == at && fault == Fault::KeyBelow) key = 9;
      if (k == at && fault == Fault::EndEntry) key = 0xFFFFFFFF;
      std::array<std::byte, 4> encoded{};
      EncodeU32Key(key, encoded);
      const auto entry = EncodeIndexEntry(encoded, record, 8);
      bytes.insert(bytes.end(), entry.begin(), entry.end());
    }
    DataFile index;
    SetupIndex(index, Write("NUMTURN.DTA", bytes), 8, IndexKeyType::U32, true);
    return index;
  };
  {
    // The data file's 30 records end the run within the fourth block from entry 2.
    DataFile index = write(Fault::None, 0);
    EXPECT_EQ(IndexEntriesInRecordOrder(index, 2, 100, data), 29u);
    EXPECT_EQ(IndexEntriesInRecordOrder(index, 2, 13, data), 13u);  // at most as many as asked
    EXPECT_EQ(IndexEntriesInRecordOrder(index, 9, 100, data), 22u);
  }
  for (Fault fault : {Fault::RecordOutOfTurn, Fault::KeyBelow, Fault::EndEntry}) {
    for (std::uint32_t at : {3u, 9u, 10u, 14u, 17u, 18u, 25u, 30u}) {
      SCOPED_TRACE(testing::Message() << "fault " << static_cast<int>(fault) << " at entry " << at);
      DataFile index = write(fault, at);
      EXPECT_EQ(IndexEntriesInRecordOrder(index, 2, 100, data), at - 2);
    }
  }
}

TEST(IndexKeys, TextKeysCompareAsUnsignedBytesUpToTheTerminator) {
  // Adds no terminator, so most of these keys end where their bytes end.
  auto key = [](std::string text) {
    std::vector<std::byte> bytes(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = static_cast<std::byte>(text[i]);
    return bytes;
  };
  EXPECT_LT(CompareIndexKeys(IndexKeyType::Text, key("ABC"), key("ABD")), 0);
  EXPECT_GT(CompareIndexKeys(IndexKeyType::Text, key("a"), key("B")), 0);       // case matters
  // As a signed byte 0xE9 would be -23 and sort below z (122); unsigned it is 233.
  EXPECT_GT(CompareIndexKeys(IndexKeyType::Text, key("\xE9"), key("z")), 0);    // unsigned bytes
  // The explicit length of 4 keeps the zero byte in the string. Comparison stops there, so the
  // differing X and Y do not count.
  EXPECT_EQ(CompareIndexKeys(IndexKeyType::Text, key(std::string("AB\0X", 4)), key(std::string("AB\0Y", 4))), 0);
  EXPECT_LT(CompareIndexKeys(IndexKeyType::Text, key("AB"), key("ABC")), 0);
  // In the second place a blank (0x20) meets B (0x42), so padding keeps the shorter key first.
  EXPECT_LT(CompareIndexKeys(IndexKeyType::Text, key("B     "), key("BB    ")), 0);  // blank-padded
}

}  // namespace
}  // namespace corvant
