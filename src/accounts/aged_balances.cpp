// The aged-debt analysis of an audit header or split: what is still owed on it at the payment
// date, in the age bucket its date falls in as seen from the ageing date, in home and foreign
// currency, with the cumulative totals; and the paid status that follows from it.
#include "accounts/aged_balances.h"

#include <array>
#include <cstring>

#include "accounts/amounts.h"
#include "accounts/audit_trail.h"
#include "accounts/aged_rules.h"
#include "catalog/file_registry.h"
#include "files/record_chain.h"

namespace corvant {
namespace {

namespace tt = tran_type;
namespace hf = header_field;
namespace sf = split_field;

// The aged balances block (work buffer 2 of AUDIT_HEADER and AUDIT_SPLIT): the two dates,
// then four runs of 7 doubles.
constexpr std::size_t kAgeingDate = 0, kPaymentDate = 2;
constexpr std::size_t kHomeBuckets = 4, kHomeCumulative = 60, kForeignBuckets = 116, kForeignCumulative = 172;
constexpr std::size_t kBlockSize = 228;

// Audit header and split fields besides those of audit_trail.h.
constexpr std::size_t kHeaderForeignPaid = 192, kHeaderDisputed = 317;
constexpr std::size_t kSplitForeignPaid = 159, kSplitFirstUsage = 187, kSplitDisputed = 210;
// Allocations (USAGE.DTA).
constexpr std::size_t kUsageDate = 126, kUsageAmount = 128, kUsageForeignAmount = 136, kUsageNext = 168;

// The fields of a header or a split the analysis reads.
struct Layout {
  std::size_t date, net, tax, paid, foreignNet, foreignTax, foreignPaid, disputed;
};
constexpr Layout kHeaderLayout{hf::kDate, hf::kNet, hf::kTax, hf::kPaid, hf::kForeignNet, hf::kForeignTax,
                               kHeaderForeignPaid, kHeaderDisputed};
constexpr Layout kSplitLayout{sf::kDate, sf::kNet, sf::kTax, sf::kPaid, sf::kForeignNet, sf::kForeignTax,
                              kSplitForeignPaid, kSplitDisputed};

bool IsHeaderTable(const TableContext& t) {
  const std::uint16_t n = t.table->tableNumber;
  return n == table_number::kAuditHeader || n == table_number::kAuditHistoryHeader;
}

// What is owed in each currency; index 0 home, 1 foreign.
using Owed = std::array<double, 2>;

// The amounts less the split's allocations dated on or before the payment date; an
// allocation dated later is still owed.
void LessAllocationsTo(Owed& owed, ComputeContext& cx, std::span<const std::byte> split, std::uint16_t paymentDate) {
  WalkRecordChain(cx.connection->files[file_id::kUsage], cx.RecordsOf(file_id::kUsage), FieldU32(split, kSplitFirstUsage),
                  kUsageNext,
                  [&](std::uint32_t, std::span<const std::byte> usage) {
                    if (FieldU16(usage, kUsageDate) <= paymentDate) {
                      owed[0] = RoundAmount(owed[0] - FieldDouble(usage, kUsageAmount), 2);
                      owed[1] = RoundAmount(owed[1] - FieldDouble(usage, kUsageForeignAmount), 2);
                    }
                    return true;
                  });
}

// The amounts still owed on the record: as of the payment date when there is one (a header
// through the allocations of each of its splits), else net + tax less the amount paid.
Owed OwedOn(ComputeContext& cx, std::span<const std::byte> record, const Layout& at, bool header,
            std::uint16_t paymentDate) {
  Owed owed{RoundAmount(FieldDouble(record, at.net) + FieldDouble(record, at.tax), 2),
            RoundAmount(FieldDouble(record, at.foreignNet) + FieldDouble(record, at.foreignTax), 2)};
  if (paymentDate == 0) {
    owed[0] = RoundAmount(owed[0] - FieldDouble(record, at.paid), 2);
    owed[1] = RoundAmount(owed[1] - FieldDouble(record, at.foreignPaid), 2);
  } else if (!header) {
    LessAllocationsTo(owed, cx, record, paymentDate);
  } else {
    WalkRecordChain(cx.connection->files[file_id::kSplit], cx.RecordsOf(file_id::kSplit),
                    FieldU32(record, hf::kFirstSplit), sf::kNextSplit,
                    [&](std::uint32_t, std::span<const std::byte> split) {
                      LessAllocationsTo(owed, cx, split, paymentDate);
                      return true;
                    });
  }
  return owed;
}

// Adds what the record owes to its bucket and to bucket 0, in each currency.
void AgedItem(ComputeContext& cx, std::span<const std::byte> record, const Layout& at, bool header,
              std::uint16_t ageingDate, std::uint16_t paymentDate, std::array<AgedBuckets, 2>& buckets) {
  const std::uint8_t type = RecordType(record);
  const AgedLedger ledger = LedgerOf(type);
  if (ledger == AgedLedger::None) return;
  const std::uint16_t date = FieldU16(record, at.date);
  // A payment on account dated after the payment date was not yet made.
  if ((type == tt::kSA || type == tt::kPA) && paymentDate != 0 && date > paymentDate) return;
  const Owed owed = OwedOn(cx, record, at, header, paymentDate);
  const int bucket = AgeBucket(AgeingOf(cx.CompanyRecord(), ledger), ageingDate, date);
  for (std::size_t currency = 0; currency < 2; ++currency) {
    double a = owed[currency];
    if (IsZeroAmount(a)) continue;
    if (!IncreasesBalance(type)) a = -a;
    AgedBuckets& b = buckets[currency];
    b[bucket] = RoundAmount(b[bucket] + a, 2);
    b[0] = RoundAmount(b[0] + a, 2);
  }
}

// The cumulative totals: from each period on to the oldest (indexes 2-5).
AgedBuckets Cumulative(const AgedBuckets& b) {
  AgedBuckets c{};
  c[5] = b[6] + b[5];
  c[4] = c[5] + b[4];
  c[3] = c[4] + b[3];
  c[2] = c[3] + b[2];
  return c;
}

void StoreRun(std::vector<std::byte>& block, std::size_t offset, const AgedBuckets& values) {
  std::memcpy(block.data() + offset, values.data(), sizeof values);
}

double LoadValue(const std::vector<std::byte>& block, std::size_t offset, std::size_t index) {
  return FieldDouble(block, offset + 8 * index);
}

// Where a code's value lies in the block: the run and the index in it.
struct BlockSlot {
  std::size_t run;
  std::size_t index;
};

std::optional<BlockSlot> SlotOf(std::uint16_t code) {
  if (code >= 81 && code <= 83) return BlockSlot{kHomeBuckets, code - 81u};
  if (code >= 91 && code <= 94) return BlockSlot{kHomeBuckets, code - 91u + 3};
  if (code >= 95 && code <= 98) return BlockSlot{kHomeCumulative, code - 95u + 2};
  if (code >= 360 && code <= 362) return BlockSlot{kForeignBuckets, code - 360u};
  if (code >= 363 && code <= 366) return BlockSlot{kForeignBuckets, code - 363u + 3};
  if (code >= 367 && code <= 370) return BlockSlot{kForeignCumulative, code - 367u + 2};
  return std::nullopt;
}

// "d" for a disputed record, then the paid status of what it still owes: on AUDIT_HEADER and
// AUDIT_SPLIT the aged balance (so the payment date applies), elsewhere net + tax - paid.
void PaidStatusColumn(FieldComputation& c, const Layout& at) {
  const std::span<const std::byte> record = c.Record();
  const double net = FieldDouble(record, at.net);
  const double tax = FieldDouble(record, at.tax);
  const double owed = c.table.needs.agedBalances && c.table.work[1].size() >= kBlockSize
                          ? LoadValue(c.table.work[1], kHomeBuckets, 0)
                          : net + tax - FieldDouble(record, at.paid);
  std::string text = FieldU16(record, at.disputed) != 0 ? "d" : "";
  text += PaidStatus(RecordType(record), owed, net, tax);
  c.SetText(text);
}

}  // namespace

void AgedBalances(ComputeContext& cx, TableContext& t) {
  std::vector<std::byte>& block = t.work[1];
  if (block.size() < kBlockSize) return;
  const bool header = IsHeaderTable(t);
  std::array<AgedBuckets, 2> buckets{};
  AgedItem(cx, t.Record(), header ? kHeaderLayout : kSplitLayout, header, FieldU16(block, kAgeingDate),
           FieldU16(block, kPaymentDate), buckets);
  StoreRun(block, kHomeBuckets, buckets[0]);
  StoreRun(block, kHomeCumulative, Cumulative(buckets[0]));
  StoreRun(block, kForeignBuckets, buckets[1]);
  StoreRun(block, kForeignCumulative, Cumulative(buckets[1]));
}

void AgedBalanceColumn(FieldComputation& c) {
  const std::optional<BlockSlot> slot = SlotOf(c.Code());
  if (!slot || c.table.work[1].size() < kBlockSize) return c.SetNull();
  c.SetDouble(LoadValue(c.table.work[1], slot->run, slot->index));
}

void HeaderPaidStatus(FieldComputation& c) { PaidStatusColumn(c, kHeaderLayout); }
void SplitPaidStatus(FieldComputation& c) { PaidStatusColumn(c, kSplitLayout); }

}  // namespace corvant
