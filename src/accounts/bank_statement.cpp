// BANK_STATEMENT_LINE.AMOUNT: the amount of a statement line is the bank amount of the
// transaction it names, or of the group of transactions that the bank saw as one.
#include <array>

#include "accounts/audit_trail.h"
#include "accounts/computations.h"
#include "catalog/file_registry.h"
#include "files/chain_guard.h"
#include "files/index_file.h"
#include "platform/profile.h"

namespace corvant {
namespace {

namespace tt = tran_type;
namespace hf = header_field;

constexpr std::size_t kSplitKeyOffset = 13;
constexpr std::size_t kGroupFlagOffset = 17;
constexpr std::uint32_t kNoSplit = 0xFFFFFFFF;

bool PaymentPair(std::uint8_t a, std::uint8_t b) {
  auto pair = [&](std::uint8_t x, std::uint8_t y) { return (a == x && b == y) || (a == y && b == x); };
  return pair(tt::kSR, tt::kSA) || pair(tt::kPP, tt::kPA);
}

std::string_view Trimmed(std::span<const std::byte> header, std::size_t offset, std::size_t length) {
  return TrimTrailingBlanks(FieldText(header, offset, length));
}

// Whether a header belongs to the group its leader starts: the same type (a receipt with a
// payment on account, a payment with a payment on account), date and reference, and the same
// account unless the application groups different accounts (its default).
bool SameGroup(std::span<const std::byte> leader, std::span<const std::byte> header, bool groupDifferentAccounts) {
  const std::uint8_t a = RecordType(leader), b = RecordType(header);
  if (a != b && !PaymentPair(a, b)) return false;
  if (FieldU16(leader, hf::kDate) != FieldU16(header, hf::kDate)) return false;
  const std::string_view refA = Trimmed(leader, hf::kInvRef, hf::kInvRefLength);
  const std::string_view refB = Trimmed(header, hf::kInvRef, hf::kInvRefLength);
  if ((refA.empty() && refB.empty()) || !EqualNoCase(refA, refB)) return false;
  if (!EqualNoCase(Trimmed(leader, hf::kAccountRef, 8), Trimmed(header, hf::kAccountRef, 8))) {
    return groupDifferentAccounts;
  }
  return true;
}

double ForeignBankAmount(std::span<const std::byte> header) {
  return BankSigned(FieldDouble(header, hf::kForeignNet) + FieldDouble(header, hf::kForeignTax), RecordType(header));
}

}  // namespace

void BankStatementAmount(FieldComputation& c) {
  const std::uint32_t splitKey = FieldU32(c.Record(), kSplitKeyOffset);
  if (splitKey == kNoSplit) return c.SetDouble(0);
  FileTable& files = c.cx.connection->files;
  DataFile& splits = files[file_id::kSplit];
  DataFile& index = files[file_id::kSplitIndex];
  std::array<std::byte, 4> key{};
  EncodeU32Key(splitKey, key);
  std::uint32_t split = 0;
  {
    FileHold held(index, FileAccess::Read, FileSharing::DenyNone);
    if (held) split = IndexFind(index, key, &splits).record;
  }
  const std::uint32_t first = FieldU32(ReadRecView(splits, split), split_field::kHeader);
  DataFile& headers = files[file_id::kHeader];
  FileHold held(headers, FileAccess::Read, FileSharing::DenyNone);
  std::array<std::byte, 669> leader{};
  const auto leaderRecord = ReadRecView(headers, first);
  if (split == 0 || leaderRecord.empty()) return c.SetDouble(0);
  std::memcpy(leader.data(), leaderRecord.data(), std::min(leader.size(), leaderRecord.size()));
  const bool grouped = FieldU16(c.Record(), kGroupFlagOffset) != 0;
  if (grouped && c.cx.groupDifferentAccounts < 0) {
    c.cx.groupDifferentAccounts = platform::ProfileInt("VOKA", "GroupDifferentAccounts", 1, "VORN.INI");
  }
  const bool differentAccounts = c.cx.groupDifferentAccounts != 0;
  double amount = 0;
  ChainGuard guard(RecordCount(headers));
  for (std::uint32_t n = first; guard.Visit(n);) {
    const auto header = ReadRecView(headers, n);
    if (header.empty() || (n != first && !SameGroup(leader, header, differentAccounts))) break;
    amount += ForeignBankAmount(header);
    if (!grouped) break;
    n = FieldU32(header, hf::kNextHeader);
  }
  c.SetDouble(amount);
}

}  // namespace corvant
