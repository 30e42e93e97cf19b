// A split's fields that live on its audit header, the account reference of a header, the name
// of its bank account and its transaction number.
#include <vector>

#include "accounts/audit_trail.h"
#include "accounts/computations.h"
#include "catalog/file_registry.h"
#include "accounts/record_preparation.h"
#include "files/index_file.h"

namespace corvant {
namespace {

namespace hf = header_field;

constexpr std::uint32_t kNominalLookup = 258;  // the nominal ledger by account reference
constexpr std::size_t kNominalNameOffset = 9;
constexpr std::size_t kNominalRecordLength = 1064;

// The account reference of a header; its bank code when the reference is empty.
std::string_view AccountRefOf(std::span<const std::byte> header) {
  const std::string_view account = FieldText(header, hf::kAccountRef, hf::kAccountRefLength);
  if (!account.empty() && account.front() != ' ') return account;
  return FieldText(header, hf::kBankCode, hf::kBankCodeLength);
}

}  // namespace

void SplitHeaderInvRef(FieldComputation& c) {
  c.SetText(FieldText(SplitHeader(c.cx, c.table), hf::kInvRef, hf::kInvRefLength));
}

void SplitHeaderAccountRef(FieldComputation& c) { c.SetText(AccountRefOf(SplitHeader(c.cx, c.table))); }

void SplitHeaderBankCode(FieldComputation& c) {
  c.SetText(FieldText(SplitHeader(c.cx, c.table), hf::kBankCode, hf::kBankCodeLength));
}

void HeaderAccountRef(FieldComputation& c) { c.SetText(AccountRefOf(c.Record())); }

// The name of the nominal account whose reference is the header's bank code.
void HeaderBankName(FieldComputation& c) {
  std::string code(FieldText(c.Record(), hf::kBankCode, 8));
  code.resize(8, ' ');
  const std::uint64_t key = TextCacheKey(code);
  if (const std::string* cached = c.cx.lookups.Find(LookupCache::Kind::BankName, key)) return c.SetText(*cached);
  std::string name;
  DataFile& index = c.cx.connection->files[LookupCodeFiles(kNominalLookup).index_file];
  std::vector<std::byte> keyBytes(index.record_length() > 4 ? index.record_length() - 4 : 0);
  if (!keyBytes.empty()) {
    EncodeTextKey(code, keyBytes);
    std::vector<std::byte> nominal(kNominalRecordLength);
    if (IndexLookup(c.cx.connection->files, kNominalLookup, keyBytes, nominal).record != 0) {
      name = FieldText(nominal, kNominalNameOffset, nominal.size() - kNominalNameOffset);
    }
  }
  c.SetText(c.cx.lookups.Store(LookupCache::Kind::BankName, key, name));
}

// The transaction number of the header's first split (0 when it cannot be read).
void HeaderTranNumber(FieldComputation& c) {
  const bool history = c.table.table->tableNumber == table_number::kAuditHistoryHeader;
  DataFile& splits = c.cx.connection->files[history ? file_id::kHistorySplit : file_id::kSplit];
  const std::span<const std::byte> split = ReadRecView(splits, FieldU32(c.Record(), hf::kFirstSplit));
  c.SetNumber(FieldU32(split, split_field::kTranNumber));
}

}  // namespace corvant
