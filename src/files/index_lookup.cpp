// Direct look-ups of a record by key through a fixed table of lookup codes.
#include "files/index_file.h"

namespace corvant {
namespace {

struct LookupRow {
  std::uint32_t code;
  std::int32_t data_file;
  std::int32_t index_file;  // -1: none
};

// The ledgers, invoices, orders, fixed assets and projects with the indexes that find them.
constexpr LookupRow kLookupCodes[] = {
    {256, 8, 13},   // sales ledger
    {257, 9, 14},   // purchase ledger
    {258, 10, 15},  // nominal ledger
    {259, 4, 5},    // stock
    {260, 11, 16},  // bank
    {261, 1, 2},    // invoices
    {264, 1, 2},
    {265, 1, 2},
    {279, 1, 2},
    {267, 25, 26},  // sales orders
    {268, 28, 29},  // purchase orders
    {285, 34, 33},  // fixed assets
    {303, 83, 85},  // projects
    {304, 92, 94},  // project cost codes
    {273, 21, -1},
    {275, 18, -1},
    {278, 24, -1},
};

}  // namespace

LookupFiles LookupCodeFiles(std::uint32_t code) {
  for (const LookupRow& row : kLookupCodes) {
    if (row.code == code) return {row.data_file, row.index_file};
  }
  return {};
}

IndexResult IndexLookup(FileTable& table, std::uint32_t code, std::span<const std::byte> key,
                        std::span<std::byte> record) {
  const LookupFiles files = LookupCodeFiles(code);
  DataFile* data = table.Find(files.data_file);
  DataFile* index = table.Find(files.index_file);
  if (data == nullptr || index == nullptr) return {};
  FileHold data_hold(*data, FileAccess::Read, FileSharing::DenyNone);
  FileHold index_hold(*index, FileAccess::Read, FileSharing::DenyNone);
  if (record.empty()) return IndexFind(*index, key, data);
  return IndexFindRead(*data, *index, key, record);
}

}  // namespace corvant
