/*
 * Encodes key values as fixed-width index entries and writes them out sorted, closed by an end
 * entry. A definition, taken from the fixed table or derived from the catalog, tells
 * RecordIndexKey where a record holds its key and which encoder to use. IndexWriter gathers
 * entries through Add in one flat buffer, and Write orders and streams them. The key type (0 text,
 * 1 u32) must match the encoder used, because it selects both the comparison and the end key.
 */
#include "company_writer/index_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "catalog/catalog.h"
#include "company_writer/record_file_writer.h"
#include "company_writer/writer_error.h"

namespace corvant {
namespace {

// index file, data file, key source, key field offset, text field width
constexpr IndexDefinition kIndexes[] = {
    {2, 1, IndexKeySource::NumberAsText, 0, 4},      // INVINDEX: invoice number
    {5, 4, IndexKeySource::TextField, 0, 31},        // STKINDEX: stock code
    {13, 8, IndexKeySource::TextField, 0, 9},        // SALINDEX: customer account
    {14, 9, IndexKeySource::TextField, 0, 9},        // PURINDEX: supplier account
    {15, 10, IndexKeySource::TextField, 0, 9},       // NOMINDEX: nominal account
    {16, 11, IndexKeySource::TextField, 0, 9},       // BNKINDEX: bank account
    {26, 25, IndexKeySource::NumberAsText, 0, 4},    // SAOINDEX: sales order number
    {29, 28, IndexKeySource::NumberAsText, 0, 4},    // PUOINDEX: purchase order number
    {33, 34, IndexKeySource::TextField, 0, 9},       // ASTINDEX: fixed asset reference
    {84, 83, IndexKeySource::TextField, 4, 13},      // PROJIX: project reference
    {85, 83, IndexKeySource::U32Field, 0, 4},        // PRJUNQIX: project id
    {93, 92, IndexKeySource::TextField, 4, 9},       // PCCOSTIX: cost code reference
    {94, 92, IndexKeySource::U32Field, 0, 4},        // PCCUNQIX: cost code id
    {108, 36, IndexKeySource::U32Field, 277, 4},     // SPLITIDX: split transaction number
    {133, 132, IndexKeySource::U32Field, 277, 4},    // SPLHIIDX: history split transaction number
};

// Reads little-endian whatever the host's byte order: bytes 01 02 00 00 give 513. Bounds are not
// checked, so the caller must have four bytes from offset on.
std::uint32_t ReadU32(std::span<const std::byte> bytes, std::size_t offset) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint32_t>(bytes[offset + i]);
  return v;
}

}  // namespace

std::span<const IndexDefinition> IndexDefinitions() { return kIndexes; }

// The pointer leads into the constant table, so it stays valid and nobody frees it.
const IndexDefinition* FindIndexDefinition(std::uint16_t indexFile) {
  for (const auto& def : kIndexes) {
    if (def.indexFile == indexFile) return &def;
  }
  return nullptr;
}

// The fixed table wins, and keyType is then not looked at. Otherwise the first catalog column that
// fits both the index and the key type decides.
std::optional<IndexDefinition> IndexDefinitionOf(std::uint16_t indexFile, std::uint8_t keyType) {
  if (const IndexDefinition* def = FindIndexDefinition(indexFile)) return *def;
  // The price list and price indexes join several fields into one key.
  if (indexFile == 0 || indexFile == 57 || indexFile == 59) return std::nullopt;
  for (const CatalogTable& table : CatalogTables()) {
    if (table.indexFile != indexFile || table.IsRecordNumberKeyed()) continue;
    for (const CatalogColumn& column : ColumnsOf(table)) {
      // A computed column has no stored value of its own, so there are no bytes to take a key
      // from.
      if (column.keyIndex != indexFile || column.IsComputed()) continue;
      const bool text = column.sqlType == kSqlVarChar || column.sqlType == kSqlChar;
      // The key type decides how an INTEGER is keyed: type 1 as four raw bytes, type 0 as decimal
      // text. A column that fits none of the three cases is passed over and the search goes on.
      if (keyType == 1 && column.sqlType == kSqlInteger) {
        return IndexDefinition{indexFile, table.dataFile, IndexKeySource::U32Field, column.offset, 4};
      }
      if (keyType == 0 && text) {
        return IndexDefinition{indexFile, table.dataFile, IndexKeySource::TextField, column.offset, column.length};
      }
      if (keyType == 0 && column.sqlType == kSqlInteger) {
        return IndexDefinition{indexFile, table.dataFile, IndexKeySource::NumberAsText, column.offset, 4};
      }
    }
  }
  return std::nullopt;
}

// With a key area of 6, "ab1" becomes "AB1", two blanks and a zero byte. Longer text is cut to
// keyArea - 1 characters without an error, so two long texts can end up with the same key.
std::vector<std::byte> TextIndexKey(std::string_view text, std::size_t keyArea) {
  std::vector<std::byte> key(keyArea, std::byte{0});
  if (keyArea == 0) return key;
  const std::size_t chars = keyArea - 1;
  for (std::size_t i = 0; i < chars; ++i) {
    char c = i < text.size() ? text[i] : ' ';
    // Only ASCII letters are folded, independent of the locale; other bytes go in unchanged.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    key[i] = static_cast<std::byte>(c);
  }
  return key;
}

// Right alignment makes byte order agree with numeric order: a blank sorts below the digits, so 42
// with five blanks before it comes ahead of 100 with four.
std::vector<std::byte> NumberTextIndexKey(std::int64_t number, std::size_t keyArea) {
  if (number < 0) return TextIndexKey("", keyArea);
  // Eight digits would break the alignment, so larger numbers share one key that sorts after the
  // digits. It is built by hand because TextIndexKey would turn 'z' into 'Z'.
  if (number > 9999999) {
    std::vector<std::byte> key(keyArea, std::byte{0});
    for (std::size_t i = 0; i < 7 && i + 1 < keyArea; ++i) key[i] = std::byte{'z'};
    return key;
  }
  char digits[16];
  std::snprintf(digits, sizeof digits, "%7lld", static_cast<long long>(number));
  return TextIndexKey(digits, keyArea);
}

// Low byte first: 258 becomes 02 01 00 00. A wider key area keeps zeros behind the number.
std::vector<std::byte> U32IndexKey(std::uint32_t value, std::size_t keyArea) {
  std::vector<std::byte> key(keyArea, std::byte{0});
  for (std::size_t i = 0; i < 4 && i < keyArea; ++i) key[i] = static_cast<std::byte>((value >> (8 * i)) & 0xFF);
  return key;
}

// Lower-case 'z' sorts above the digits and the upper-case letters that TextIndexKey leaves, which
// puts this key behind ordinary text keys.
std::vector<std::byte> EndIndexKey(std::uint8_t keyType, std::size_t keyArea) {
  if (keyType == 1) return U32IndexKey(0xFFFFFFFFu, keyArea);
  std::vector<std::byte> key(keyArea, std::byte{0});
  for (std::size_t i = 0; i + 1 < keyArea; ++i) key[i] = std::byte{'z'};
  return key;
}

// The record must reach to the end of the key field; nothing here checks that.
std::vector<std::byte> RecordIndexKey(const IndexDefinition& def, std::span<const std::byte> record,
                                      std::size_t keyArea) {
  switch (def.source) {
    case IndexKeySource::TextField: {
      const char* start = reinterpret_cast<const char*>(record.data() + def.offset);
      // The search stops at the field's width, so a field filled to its last byte without a
      // terminator is still read correctly.
      const void* nul = std::memchr(start, 0, def.width);
      std::size_t len = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - start) : def.width;
      return TextIndexKey(std::string_view(start, len), keyArea);
    }
    case IndexKeySource::NumberAsText:
      // The cast to a signed number matters: 0xFFFFFFFF becomes -1 and is keyed as negative, not
      // as a number above 9999999.
      return NumberTextIndexKey(static_cast<std::int32_t>(ReadU32(record, def.offset)), keyArea);
    case IndexKeySource::U32Field:
      return U32IndexKey(ReadU32(record, def.offset), keyArea);
  }
  return {};
}

IndexWriter::IndexWriter(std::string name, std::uint32_t entryLength, std::uint8_t keyType, bool duplicateKeys)
    : name_(std::move(name)), entryLength_(entryLength), keyType_(keyType), duplicateKeys_(duplicateKeys) {
  // Four bytes of an entry belong to the record number. A length of 4 or less would leave no key,
  // and the subtraction in Add and Write could wrap around.
  if (entryLength_ <= 4) throw WriterError(name_ + ": index entries of " + std::to_string(entryLength_) + " bytes");
}

// With 12-byte entries the second one starts at 12, its key fills 12 to 19 and its record number
// 20 to 23. A short key is zero-filled, a long one cut before the record number.
void IndexWriter::Add(std::span<const std::byte> key, std::uint32_t recordNumber) {
  const std::size_t keyArea = entryLength_ - 4;
  const std::size_t at = entries_.size();
  entries_.resize(at + entryLength_, std::byte{0});
  std::memcpy(entries_.data() + at, key.data(), std::min(key.size(), keyArea));
  for (int i = 0; i < 4; ++i) {
    entries_[at + keyArea + i] = static_cast<std::byte>((recordNumber >> (8 * i)) & 0xFF);
  }
  ++count_;
}

// Sorts positions instead of moving entries, and checks for duplicates before opening the output,
// so a refused index leaves the path untouched.
void IndexWriter::Write(const std::filesystem::path& path) {
  const std::size_t keyArea = entryLength_ - 4;
  const std::byte* base = entries_.data();
  auto keyOf = [&](std::size_t i) { return base + i * entryLength_; };
  // Text keys are padded and zero-filled, so comparing the whole key area as unsigned bytes
  // gives the order of the driver's text comparison; u32 keys compare as numbers.
  auto compareKeys = [&](std::size_t a, std::size_t b) -> int {
    // Raw byte comparison would misplace little-endian numbers: 256 is stored as 00 01 00 00 and
    // would come before 1.
    if (keyType_ == 1) {
      std::uint32_t x = ReadU32({keyOf(a), 4}, 0), y = ReadU32({keyOf(b), 4}, 0);
      return x < y ? -1 : x > y ? 1 : 0;
    }
    return std::memcmp(keyOf(a), keyOf(b), keyArea);
  };
  std::vector<std::size_t> order(count_);
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Stability keeps equal keys in the order of the Add calls, so duplicates come out in
  // record-number order only if they were added that way.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return compareKeys(a, b) < 0; });
  // Sorting has made equal keys neighbours, so comparing each entry with the one before finds
  // every duplicate.
  for (std::size_t i = 1; i < order.size(); ++i) {
    if (!duplicateKeys_ && compareKeys(order[i - 1], order[i]) == 0) {
      const char* text = reinterpret_cast<const char*>(keyOf(order[i]));
      std::string shown = keyType_ == 1 ? std::to_string(ReadU32({keyOf(order[i]), 4}, 0))
                                        : std::string(text, strnlen(text, keyArea));
      while (!shown.empty() && shown.back() == ' ') shown.pop_back();
      throw WriterError(name_ + ": the key \"" + shown + "\" occurs twice");
    }
  }
  // The buffer need not exceed the whole file: three entries of 12 bytes plus the end entry take
  // 48.
  RecordFileWriter out(path, entryLength_,
                       std::min(RecordFileWriter::kDefaultBufferBytes, (count_ + 1) * entryLength_));
  for (std::size_t i : order) out.Append({keyOf(i), entryLength_});
  AppendIndexEndEntry(out, keyType_, entryLength_);
  out.Close();
}

// The entry length must be the writer's own record length and more than 4. Call it once, after the
// last real entry.
void AppendIndexEndEntry(RecordFileWriter& writer, std::uint8_t keyType, std::uint32_t entryLength) {
  std::vector<std::byte> key = EndIndexKey(keyType, entryLength - 4);
  std::span<std::byte> slot = writer.AppendSlot();
  std::memcpy(slot.data(), key.data(), key.size());  // record number stays 0
}

}  // namespace corvant
