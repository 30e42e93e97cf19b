// The bank reconciliation flag of the audit tables: "-" for a transaction that no bank
// account can reconcile, else "R" or "N" from the header's stored flag.
#include <string>
#include <vector>

#include "accounts/aged_balances.h"
#include "accounts/audit_trail.h"
#include "accounts/record_preparation.h"
#include "files/index_file.h"

namespace corvant {
namespace {

namespace tt = tran_type;
namespace hf = header_field;

constexpr std::size_t kHeaderStoredFlag = 111, kHeaderDeleted = 236, kHeaderSuppressed = 498;
constexpr std::size_t kBankKeyLength = 8;
constexpr std::uint32_t kNominalLookup = 258, kBankLookup = 260;
constexpr std::size_t kBankSuppressed = 535, kBankRecordLength = 1662;
constexpr std::size_t kNominalType = 91, kNominalRecordLength = 1064;
constexpr std::uint8_t kBankAccountType = 2;  // the ACCOUNT_TYPE bit of a bank's nominal account

// The bytes of the account with that key that the flag reads (the bank's suppression word,
// the nominal account's type), kept for the execution; nothing when no account has the key.
std::optional<std::string> AccountBytes(ComputeContext& cx, LookupCache::Kind kind, std::string_view key) {
  const std::uint64_t cacheKey = TextCacheKey(key);
  const std::string* found = cx.lookups.Find(kind, cacheKey);
  if (found == nullptr) {
    const bool bank = kind == LookupCache::Kind::BankSuppression;
    const std::uint32_t code = bank ? kBankLookup : kNominalLookup;
    std::string bytes;
    DataFile& index = cx.connection->files[LookupCodeFiles(code).index_file];
    std::vector<std::byte> keyBytes(index.record_length() > 4 ? index.record_length() - 4 : 0);
    if (!keyBytes.empty()) {
      EncodeTextKey(key, keyBytes);
      std::vector<std::byte> record(bank ? kBankRecordLength : kNominalRecordLength);
      if (IndexLookup(cx.connection->files, code, keyBytes, record).record != 0) {
        const std::span<const std::byte> field = FieldBytes(record, bank ? kBankSuppressed : kNominalType, bank ? 2 : 1);
        bytes.assign(reinterpret_cast<const char*>(field.data()), field.size());
      }
    }
    found = &cx.lookups.Store(kind, cacheKey, bytes);
  }
  if (found->empty()) return std::nullopt;
  return *found;
}

// Whether a bank account has the key and is in use.
bool BankInUse(ComputeContext& cx, std::string_view key) {
  const auto bytes = AccountBytes(cx, LookupCache::Kind::BankSuppression, key);
  return bytes && FieldU16(std::as_bytes(std::span(bytes->data(), bytes->size())), 0) == 0;
}

bool IsBankNominal(ComputeContext& cx, std::string_view key) {
  const auto bytes = AccountBytes(cx, LookupCache::Kind::NominalType, key);
  return bytes && !bytes->empty() && (static_cast<std::uint8_t>((*bytes)[0]) & kBankAccountType) != 0;
}

bool ReachesBank(std::uint8_t type) {
  switch (type) {
    case tt::kSR: case tt::kSA: case tt::kPP: case tt::kPA: case tt::kBP: case tt::kBR: case tt::kCP:
    case tt::kCR: case tt::kVP: case tt::kVR: case tt::kSP: case tt::kPR:
      return true;
    default:
      return false;
  }
}

char BankFlagOf(ComputeContext& cx, std::span<const std::byte> header) {
  if (FieldU16(header, kHeaderSuppressed) != 0 || FieldU16(header, kHeaderDeleted) != 0) return '-';
  // The bank code up to its terminator, at most 8 characters, blank-padded as the index keys.
  std::string key(FieldText(header, hf::kBankCode, hf::kBankCodeLength).substr(0, kBankKeyLength));
  key.resize(kBankKeyLength, ' ');
  const std::uint8_t type = RecordType(header);
  // A transaction whose bank or nominal account is not there cannot be reconciled either.
  if (ReachesBank(type)) {
    if (!BankInUse(cx, key)) return '-';
  } else if (type == tt::kJD || type == tt::kJC) {
    if (!BankInUse(cx, key) || !IsBankNominal(cx, key)) return '-';
  } else {
    return '-';
  }
  const std::span<const std::byte> stored = FieldBytes(header, kHeaderStoredFlag, 1);
  const char flag = stored.empty() ? 0 : std::to_integer<char>(stored[0]);
  return flag == 0 || flag == 'C' || flag == 'N' ? 'N' : 'R';
}

void SetFlag(FieldComputation& c, char flag) { c.SetText(std::string_view(&flag, 1)); }

}  // namespace

void HeaderBankFlag(FieldComputation& c) { SetFlag(c, BankFlagOf(c.cx, c.Record())); }

void SplitBankFlag(FieldComputation& c) { SetFlag(c, BankFlagOf(c.cx, SplitHeader(c.cx, c.table))); }

}  // namespace corvant
