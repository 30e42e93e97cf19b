// The file registry against hand-checked rows, and filling a connection's file table from it.
#include <gtest/gtest.h>

#include <cctype>

#include "catalog/file_registry.h"
#include "catalog/file_table_setup.h"
#include "scratch_directory.h"

namespace corvant {
namespace {

using testing::ScratchDirectory;

TEST(FileRegistry, HandCheckedRows) {
  struct Row {
    std::uint16_t id;
    const char* name;
    std::uint32_t recordLength;
    bool duplicateKeys;
    std::uint8_t keyType;
  };
  // The rows include the first id, 0, and the last id with a file, 241, as well as both values of
  // duplicateKeys and key types 0 and 1.
  const Row rows[] = {
      {0, "SETUP.DTA", 13100, false, 0},
      {17, "CATEGORY.DTA", 798, false, 0},
      {31, "ACCESS.DTA", 3974, false, 0},
      {39, "CONTINDD.DTA", 22, true, 0},
      {47, "SRVTEXT.DTA", 4, false, 0},
      {85, "PRJUNQIX.DTA", 8, false, 1},
      {112, "PCTRNPIX.DTA", 8, true, 1},
      {118, "CNTHISIX.DTA", 14, true, 0},
      {200, "VATRTNMEMO.DTA", 4, false, 1},
      {217, "CALENDAR_EVENT_MASTERID_INDEX.DTA", 9, true, 0},
      {241, "PURCHASEDA_ACCOUNT_INDEX.DTA", 13, true, 0},
  };
  ASSERT_EQ(FileRegistry().size(), kRegistryFileCount);
  for (const Row& row : rows) {
    const FileRegistryEntry* entry = FindRegistryEntry(row.id);
    // ASSERT stops the test on a null entry, since the lines below dereference it.
    ASSERT_NE(entry, nullptr) << row.id;
    EXPECT_EQ(entry->id, row.id);
    EXPECT_EQ(entry->name, row.name);
    EXPECT_EQ(entry->recordLength, row.recordLength) << row.name;
    EXPECT_EQ(entry->duplicateKeys, row.duplicateKeys) << row.name;
    EXPECT_EQ(entry->keyType, row.keyType) << row.name;
  }
  // Ids 242 and 243 have an entry but no file, while 244 is past the end and gives null. Callers
  // therefore need both the null check and HasFile.
  EXPECT_FALSE(FindRegistryEntry(242)->HasFile());
  EXPECT_FALSE(FindRegistryEntry(243)->HasFile());
  EXPECT_EQ(FindRegistryEntry(244), nullptr);
}

TEST(FileRegistry, RequiredFiles) {
  std::size_t required = 0;
  // Counts over the whole registry, so a file wrongly marked as required at a high id changes the
  // total too.
  for (const auto& entry : FileRegistry()) required += IsRequiredFile(entry.id) ? 1 : 0;
  // The total fits ids 0 to 53 without 31 and 32: 54 - 2 = 52.
  EXPECT_EQ(required, 52u);
  EXPECT_TRUE(IsRequiredFile(0));
  EXPECT_TRUE(IsRequiredFile(53));
  EXPECT_FALSE(IsRequiredFile(31));
  EXPECT_FALSE(IsRequiredFile(32));
  EXPECT_FALSE(IsRequiredFile(54));
}

TEST(WorkFileNames, SlotsPrefixesAndNumbers) {
  // Thirteen slots fit ids 244 to 256, which follow directly on the registry's last id, 243.
  ASSERT_EQ(WorkFileSlots().size(), 13u);
  EXPECT_EQ(FindWorkFileSlot(244)->prefix, "REMITT");
  // Slot 246 exists but has an empty prefix, so a slot that is found doesn't by itself yield a
  // file name.
  EXPECT_EQ(FindWorkFileSlot(246)->prefix, "");
  EXPECT_EQ(FindWorkFileSlot(253)->prefix, "VAT_RC_HEADER");
  EXPECT_EQ(FindWorkFileSlot(256)->tableNumber, 171);
  EXPECT_EQ(FindWorkFileSlot(257), nullptr);
  // Looks up the same slots by table number instead of file id: table 93 leads to file 247.
  EXPECT_EQ(FindWorkFileSlotByTable(93)->fileId, 247);

  EXPECT_EQ(WorkFilePrefix(1), "REMITT");
  EXPECT_EQ(WorkFilePrefix(12), "ECSALES_HEADER");
  EXPECT_EQ(WorkFilePrefix(16), "VATDET");
  // Numbers without a prefix give an empty string, both inside the range (3) and past it (17).
  EXPECT_EQ(WorkFilePrefix(3), "");
  EXPECT_EQ(WorkFilePrefix(17), "");

  // The number is padded with zeros to three digits but never cut, so 7 becomes 007 and 1000 keeps
  // its four digits. Chart file names have no padding.
  EXPECT_EQ(WorkFileName("REMITT", 7), "REMITT.007.VKX");
  EXPECT_EQ(WorkFileName("REMITT", 1000), "REMITT.1000.VKX");
  EXPECT_EQ(ChartFileName(3), "3.COA");
}

// A directory holding every required file (empty files will do for the presence check).
void WriteRequiredFiles(const ScratchDirectory& dir) {
  for (const auto& entry : FileRegistry()) {
    if (IsRequiredFile(entry.id)) dir.Write(entry.name);
  }
}

TEST(BuildFileTable, PathsAndLayoutsFromTheRegistry) {
  ScratchDirectory dir;
  FileTable withSlash;
  FileTable withoutSlash;
  // The directory may be given with or without a final slash. The loop below requires the same
  // path for each registry id, so no doubled or lost separator gets through.
  ASSERT_TRUE(BuildFileTable(withSlash, dir.path() + "/"));
  ASSERT_TRUE(BuildFileTable(withoutSlash, dir.path()));
  for (std::size_t id = 0; id < kRegistryFileCount; ++id) {
    EXPECT_EQ(withSlash[id].path(), withoutSlash[id].path()) << id;
  }
  EXPECT_EQ(withSlash[0].path(), dir.File("SETUP.DTA"));
  EXPECT_EQ(withSlash[0].record_length(), 13100u);
  EXPECT_EQ(withSlash[112].duplicate_keys(), true);
  // The registry's key type 1 arrives in the table as IndexKeyType::U32.
  EXPECT_EQ(withSlash[112].key_type(), IndexKeyType::U32);
  // An entry without a file keeps an empty path instead of the bare directory name.
  EXPECT_EQ(withSlash[242].path(), "");

  FileTable none;
  // An empty directory name is refused rather than taken as the current directory.
  EXPECT_FALSE(BuildFileTable(none, ""));
}

TEST(BuildFileTable, FindsNamesWrittenInAnotherCase) {
  ScratchDirectory dir;
  // The names on disk differ in case from the registry's SETUP.DTA and INVOICE.DTA. The table must
  // take the spelling found on disk, or opening would fail on a case-sensitive file system.
  dir.Write("setup.dta");
  dir.Write("Invoice.Dta");
  FileTable files;
  ASSERT_TRUE(BuildFileTable(files, dir.path()));
  EXPECT_EQ(files[0].path(), dir.File("setup.dta"));
  EXPECT_EQ(files[1].path(), dir.File("Invoice.Dta"));
  EXPECT_EQ(files[2].path(), dir.File("INVINDEX.DTA"));  // absent: the registry's spelling
}

TEST(InitVornFiles, RequiredFilesOnly) {
  ScratchDirectory dir;
  WriteRequiredFiles(dir);
  FileTable files;
  // ACCESS.DTA, QUEUE.DTA and PRLST.DTA are not needed.
  EXPECT_TRUE(InitVornFiles(files, dir.path()));

  dir.Remove("MISCWWW.DTA");
  RequiredFilesCheck check = InitVornFiles(files, dir.path());
  // The result converts to false when a file is missing and also carries the id and full path of
  // that file.
  EXPECT_FALSE(check);
  EXPECT_EQ(check.missingId, 53);
  EXPECT_EQ(check.missingPath, dir.File("MISCWWW.DTA"));

  // INVOICE.DTA has id 1 and MISCWWW.DTA, id 53, is still missing, so this shows that the lowest
  // id wins.
  dir.Remove("INVOICE.DTA");  // the first missing one is reported
  EXPECT_EQ(InitVornFiles(files, dir.path()).missingId, 1);

  EXPECT_FALSE(InitVornFiles(files, ""));
  // With no directory there is no particular file to blame, and -1 can't be mistaken for an id
  // because those start at 0.
  EXPECT_EQ(InitVornFiles(files, "").missingId, -1);
}

TEST(InitVornFiles, AcceptsLowerCaseNames) {
  ScratchDirectory dir;
  for (const auto& entry : FileRegistry()) {
    if (!IsRequiredFile(entry.id)) continue;
    // The registry's name must stay as it is, so the lower-case form is made in a copy.
    std::string lower(entry.name);
    // tolower is defined only for unsigned char values and EOF, so a plain char, which may be
    // negative, is converted first.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    dir.Write(lower);
  }
  FileTable files;
  EXPECT_TRUE(InitVornFiles(files, dir.path()));
  // The presence check also leaves the table with the spelling found on disk.
  EXPECT_EQ(files[53].path(), dir.File("miscwww.dta"));
}

}  // namespace
}  // namespace corvant
