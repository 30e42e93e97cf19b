// The index files the writer keeps beside their data files, and how it writes them: entries
// of key + u32 record number in ascending key order, then one end entry holding the highest
// key of the type (L - 5 letters 'z' and a zero byte, or 0xFFFFFFFF) with record number 0.
//
// Text keys are the field's text in upper case, padded with blanks to L - 5 characters and
// terminated; a whole-number field keyed as text is written in decimal, right-aligned in 7
// characters (a negative number gives an empty key, one above 9999999 seven letters 'z').
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvant {

class RecordFileWriter;

// Where an index takes its key from in its data file's records.
enum class IndexKeySource : std::uint8_t {
  TextField,      // a NUL-terminated text field
  NumberAsText,   // a u32 field written as a 7-character right-aligned decimal text
  U32Field,       // a u32 field as an unsigned 32-bit key
};

struct IndexDefinition {
  std::uint16_t indexFile;
  std::uint16_t dataFile;
  IndexKeySource source;
  std::uint16_t offset;  // of the key field in the data record
  std::uint16_t width;   // of a text field
};

// The indexes whose keys the writer knows beyond the catalog, in index file id order.
std::span<const IndexDefinition> IndexDefinitions();
const IndexDefinition* FindIndexDefinition(std::uint16_t indexFile);
// The definition of any index a table reads its records through: one of IndexDefinitions(),
// else the one the catalog gives by the table's column keyed by that index (a text, a number
// written as text, or an unsigned 32-bit number, as the index's key type says). Nothing for
// an index whose key the catalog cannot describe (the price indexes' composite keys).
std::optional<IndexDefinition> IndexDefinitionOf(std::uint16_t indexFile, std::uint8_t keyType);

// Key encodings into a key area of keyArea bytes (entry length - 4).
std::vector<std::byte> TextIndexKey(std::string_view text, std::size_t keyArea);
std::vector<std::byte> NumberTextIndexKey(std::int64_t number, std::size_t keyArea);
std::vector<std::byte> U32IndexKey(std::uint32_t value, std::size_t keyArea);
// The end key of a key type (0 text, 1 u32).
std::vector<std::byte> EndIndexKey(std::uint8_t keyType, std::size_t keyArea);
// The key of a data record under an index definition.
std::vector<std::byte> RecordIndexKey(const IndexDefinition& def, std::span<const std::byte> record,
                                      std::size_t keyArea);

// Collects the entries of one index in memory and writes them sorted. Equal keys are refused
// unless the index allows duplicates (then they keep record-number order).
class IndexWriter {
 public:
  IndexWriter(std::string name, std::uint32_t entryLength, std::uint8_t keyType, bool duplicateKeys);

  void Add(std::span<const std::byte> key, std::uint32_t recordNumber);
  std::size_t size() const noexcept { return count_; }

  // Sorts and writes the entries and the end entry. WriterError on a duplicate key of a
  // unique index or a failed write.
  void Write(const std::filesystem::path& path);

 private:
  std::string name_;
  std::uint32_t entryLength_;
  std::uint8_t keyType_;
  bool duplicateKeys_;
  std::vector<std::byte> entries_;
  std::size_t count_ = 0;
};

// Appends the end entry to an index streamed in key order.
void AppendIndexEndEntry(RecordFileWriter& writer, std::uint8_t keyType, std::uint32_t entryLength);

}  // namespace corvant
