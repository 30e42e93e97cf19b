// Index files as the writer leaves them: entries in ascending key order with the key
// encodings of their type, one end entry, deleted records left out, and keys the driver's
// searches find.
#include "catalog/file_table_setup.h"
#include "company_writer/company_builder.h"
#include "company_writer/index_writer.h"
#include "files/index_file.h"
#include "writer_test_support.h"

#include <cctype>

namespace corvant {
namespace {
using namespace writer_test;

std::string Key(const std::vector<unsigned char>& entry, std::size_t keyArea) {
  return std::string(entry.begin(), entry.begin() + static_cast<std::ptrdiff_t>(keyArea));
}

TEST(IndexFiles, TextKeysAreUpperCaseBlankPaddedSortedAndEnded) {
  ScratchDir scratch;
  CompanyBuilder company;
  for (const char* code : {"walker", "ADAMS", "ZETA", "adams2", "Bee"}) company.AddCustomer(code, code);
  company.AddCustomer("GONE", "Deleted").MarkDeleted();
  company.Write(scratch / "co");
  auto all = ReadAll(scratch / "co" / "SALINDEX.DTA");
  ASSERT_EQ(all.size(), 6u * 13);
  // key area 9 bytes: 8 characters padded with blanks, a zero; then the record number.
  const std::pair<std::string, std::uint32_t> expected[] = {
      {std::string("ADAMS   ") + '\0', 2}, {std::string("ADAMS2  ") + '\0', 4}, {std::string("BEE     ") + '\0', 5},
      {std::string("WALKER  ") + '\0', 1}, {std::string("ZETA    ") + '\0', 3}, {std::string("zzzzzzzz") + '\0', 0},
  };
  for (std::size_t i = 0; i < 6; ++i) {
    auto entry = RecordAt(scratch / "co" / "SALINDEX.DTA", 13, i + 1);
    EXPECT_EQ(Key(entry, 9), expected[i].first) << i;
    EXPECT_EQ(U32At(entry, 9), expected[i].second) << i;
  }
}

TEST(IndexFiles, NumberKeysAreRightAlignedTextAndU32KeysAreBinary) {
  ScratchDir scratch;
  CompanyBuilder company;
  company.AddDocument(DocumentKind::Invoice, 120);
  company.AddDocument(DocumentKind::Invoice, 7);
  company.AddDocument(DocumentKind::Invoice, 45);
  company.AddProject(9, "p-two", "Second");
  company.AddProject(3, "P-ONE", "First");
  company.Write(scratch / "co");
  // INVINDEX.DTA: 12-byte entries, "%7d" then a zero.
  EXPECT_EQ(Key(RecordAt(scratch / "co" / "INVINDEX.DTA", 12, 1), 8), std::string("      7") + '\0');
  EXPECT_EQ(U32At(RecordAt(scratch / "co" / "INVINDEX.DTA", 12, 1), 8), 2u);
  EXPECT_EQ(Key(RecordAt(scratch / "co" / "INVINDEX.DTA", 12, 3), 8), std::string("    120") + '\0');
  EXPECT_EQ(Key(RecordAt(scratch / "co" / "INVINDEX.DTA", 12, 4), 8), std::string("zzzzzzz") + '\0');
  // PRJUNQIX.DTA: u32 project ids, end entry 0xFFFFFFFF.
  EXPECT_EQ(U32At(RecordAt(scratch / "co" / "PRJUNQIX.DTA", 8, 1), 0), 3u);
  EXPECT_EQ(U32At(RecordAt(scratch / "co" / "PRJUNQIX.DTA", 8, 1), 4), 2u);
  EXPECT_EQ(U32At(RecordAt(scratch / "co" / "PRJUNQIX.DTA", 8, 2), 0), 9u);
  EXPECT_EQ(U32At(RecordAt(scratch / "co" / "PRJUNQIX.DTA", 8, 3), 0), 0xFFFFFFFFu);
  // PROJIX.DTA: 12 characters of the reference.
  EXPECT_EQ(Key(RecordAt(scratch / "co" / "PROJIX.DTA", 17, 2), 13), std::string("P-TWO       ") + '\0');

  FileTable files;
  ASSERT_TRUE(InitVornFiles(files, (scratch / "co").string()));
  std::vector<std::byte> key(8);
  EncodeTextKey("     45", key);
  EXPECT_EQ(IndexFind(files[2], key, &files[1]).record, 3u);
  EncodeTextKey("    121", key);
  EXPECT_EQ(IndexSeek(files[2], key, &files[1]).record, 0u);  // the end entry ends the index
  std::vector<std::byte> id(4);
  EncodeU32Key(9, id);
  EXPECT_EQ(IndexFind(files[85], id, &files[83]).record, 1u);
}

TEST(IndexFiles, EncodersCutAndClampAsTheDriverDoes) {
  auto text = [](std::vector<std::byte> k) { return std::string(reinterpret_cast<const char*>(k.data()), k.size()); };
  EXPECT_EQ(text(TextIndexKey("abcdefghijk", 9)), std::string("ABCDEFGH") + '\0');
  EXPECT_EQ(text(NumberTextIndexKey(-5, 8)), std::string("       ") + '\0');
  EXPECT_EQ(text(NumberTextIndexKey(10000000, 8)), std::string("zzzzzzz") + '\0');
  EXPECT_EQ(text(NumberTextIndexKey(9999999, 8)), std::string("9999999") + '\0');
}

TEST(IndexFiles, StoredKeysCompareEqualToTheDriversSearchKeys) {
  // The driver builds search keys upper-cased and blank-padded; the stored keys must match
  // them byte for byte for every key width the writer maintains.
  for (std::size_t keyArea : {std::size_t{8}, std::size_t{9}, std::size_t{13}, std::size_t{31}}) {
    for (const char* text : {"", "A", "A001", "ZZ TOP", "12345678901234567890123456789012"}) {
      std::string upper(text);
      for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      std::vector<std::byte> search(keyArea);
      EncodeTextKey(upper, search);
      const auto stored = TextIndexKey(text, keyArea);
      EXPECT_EQ(CompareIndexKeys(IndexKeyType::Text, stored, search), 0) << keyArea << " " << text;
    }
  }
  std::vector<std::byte> end(9);
  EncodeEndKey(IndexKeyType::Text, end);
  EXPECT_TRUE(IsIndexEndKey(IndexKeyType::Text, EndIndexKey(0, 9)));
  EXPECT_TRUE(IsIndexEndKey(IndexKeyType::U32, EndIndexKey(1, 4)));
  EXPECT_EQ(CompareIndexKeys(IndexKeyType::Text, end, EndIndexKey(0, 9)), 0);
}

}  // namespace
}  // namespace corvant
