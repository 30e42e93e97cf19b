// The audit trail's amounts with their accounting signs, the outstanding and payment amounts
// of headers and splits, and the brought-forward flags and report dates.
#include "accounts/amounts.h"
#include "accounts/audit_trail.h"
#include "accounts/computations.h"
#include "accounts/computed_column.h"
#include "accounts/record_preparation.h"

namespace corvant {
namespace {

namespace tt = tran_type;
namespace hf = header_field;
namespace sf = split_field;

// The journal line of a journal table's row; 0 for every other table.
std::uint32_t LineOf(const FieldComputation& c) {
  const std::uint16_t n = c.table.table->tableNumber;
  return n == table_number::kAuditJournal || n == table_number::kAuditHistoryJournal ? c.table.subRow : 0;
}

double Sum(std::span<const std::byte> record, std::size_t a, std::size_t b) {
  return FieldDouble(record, a) + FieldDouble(record, b);
}

// Net + tax - paid as still owed: positive for invoices, negative for credits, refunds and
// payments on account; 0 for the other types.
double Outstanding(std::span<const std::byte> record, std::size_t net, std::size_t tax, std::size_t paid) {
  const double v = FieldDouble(record, net) + FieldDouble(record, tax) - FieldDouble(record, paid);
  switch (RecordType(record)) {
    case tt::kSI: case tt::kPI: return RoundAmount(v, 2);
    case tt::kSC: case tt::kSA: case tt::kPC: case tt::kPA: case tt::kSP: case tt::kPR: return RoundAmount(-v, 2);
    default: return 0;
  }
}

bool IsPaymentType(std::uint8_t type) {
  switch (type) {
    case tt::kSR: case tt::kSA: case tt::kPP: case tt::kPA: case tt::kSP: case tt::kPR: return true;
    default: return false;
  }
}

// The brought-forward flag of a date against BFCFDATE: 0 without BFCFDATE, 1 before it, else 2.
std::int64_t DateFlag(std::uint16_t date, std::uint16_t bfcf) {
  if (bfcf == 0) return 0;
  return date < bfcf ? 1 : 2;
}

// A day number, or NULL outside 1-65535 (computed in 32 bits, never wrapped).
void SetDay(FieldComputation& c, std::int32_t day) {
  if (day < 1 || day > 0xFFFF) return c.SetNull();
  c.SetNumber(day);
}

}  // namespace

bool IsSignedByType(const TableContext& table, const FieldContext& field) {
  const std::uint16_t n = table.table->tableNumber;
  const bool journal = n == table_number::kAuditJournal || n == table_number::kAuditHistoryJournal;
  return field.column->sqlType == kSqlDouble && field.column->length == sizeof(double) &&
         (field.compute == HeaderSignedAmount || (field.compute == SplitSignedAmount && !journal));
}

void SplitSignedAmount(FieldComputation& c) {
  c.SetDouble(SignedAmount(c.SourceDouble(), RecordType(c.Record()), LineOf(c)));
}

void SplitGross(FieldComputation& c) {
  c.SetDouble(SignedAmount(Sum(c.Record(), sf::kNet, sf::kTax), RecordType(c.Record()), LineOf(c)));
}

void SplitForeignGross(FieldComputation& c) {
  c.SetDouble(SignedAmount(Sum(c.Record(), sf::kForeignNet, sf::kForeignTax), RecordType(c.Record()), LineOf(c)));
}

void HeaderSignedAmount(FieldComputation& c) {
  c.SetDouble(SignedAmount(c.SourceDouble(), RecordType(c.Record()), 0));
}

void HeaderGross(FieldComputation& c) {
  c.SetDouble(SignedAmount(Sum(c.Record(), hf::kNet, hf::kTax), RecordType(c.Record()), 0));
}

void HeaderForeignGross(FieldComputation& c) {
  c.SetDouble(SignedAmount(Sum(c.Record(), hf::kForeignNet, hf::kForeignTax), RecordType(c.Record()), 0));
}

void HeaderBankAmount(FieldComputation& c) {
  c.SetDouble(BankSigned(Sum(c.Record(), hf::kNet, hf::kTax), RecordType(c.Record())));
}

void HeaderForeignBankAmount(FieldComputation& c) {
  c.SetDouble(BankSigned(Sum(c.Record(), hf::kForeignNet, hf::kForeignTax), RecordType(c.Record())));
}

void HeaderOutstanding(FieldComputation& c) { c.SetDouble(Outstanding(c.Record(), hf::kNet, hf::kTax, hf::kPaid)); }

void SplitOutstanding(FieldComputation& c) { c.SetDouble(Outstanding(c.Record(), sf::kNet, sf::kTax, sf::kPaid)); }

// A payment or refund, unless its invoice reference is "CANCEL" (any case).
void HeaderPayment(FieldComputation& c) {
  const auto header = c.Record();
  if (EqualNoCase(FieldText(header, hf::kInvRef, hf::kInvRefLength), "CANCEL") ||
      !IsPaymentType(RecordType(header))) {
    return c.SetDouble(0);
  }
  c.SetDouble(Sum(header, hf::kNet, hf::kTax));
}

// The same test on the invoice reference of the split's header, within its first 9 bytes.
void SplitPayment(FieldComputation& c) {
  const auto header = SplitHeader(c.cx, c.table);
  if (EqualNoCase(TrimTrailingBlanks(FieldText(header, hf::kInvRef, 9)), "CANCEL") ||
      !IsPaymentType(RecordType(c.Record()))) {
    return c.SetDouble(0);
  }
  c.SetDouble(Sum(c.Record(), sf::kNet, sf::kTax));
}

// An opening balance journal counts as brought forward whatever its date.
void HeaderDateFlag(FieldComputation& c) {
  const auto header = c.Record();
  const std::uint16_t bfcf = c.cx.Report().bfcfDate;
  std::int64_t flag = DateFlag(FieldU16(header, hf::kDate), bfcf);
  const std::uint8_t type = RecordType(header);
  if (flag == 2 && (type == tt::kJD || type == tt::kJC) &&
      EqualNoCase(TrimTrailingBlanks(FieldText(header, hf::kDetails, hf::kDetailsLength)), "Opening Balance")) {
    flag = 1;
  }
  c.SetNumber(flag);
}

void SplitDateFlag(FieldComputation& c) {
  c.SetNumber(DateFlag(FieldU16(c.Record(), sf::kDate), c.cx.Report().bfcfDate));
}

void ReportDateFrom(FieldComputation& c) { SetDay(c, c.cx.Report().bfcfDate); }
void ReportDateTo(FieldComputation& c) { SetDay(c, c.cx.Report().agedDate); }

void DateBroughtForward(FieldComputation& c) {
  const std::int32_t bfcf = c.cx.Report().bfcfDate;
  SetDay(c, bfcf == 0 ? 0 : bfcf - 1);
}

// Which returned CIS transaction the flag was to name is not settled: every header shows 0.
void CisReconciled(FieldComputation& c) { c.SetNumber(0); }

}  // namespace corvant
