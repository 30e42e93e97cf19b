// The lines of the double-entry journal (AUDIT_JOURNAL, AUDIT_HISTORY_JOURNAL): each split
// stands for one to three lines, the table's sub-rows, whose signed amounts add up to 0.
#include "accounts/audit_trail.h"
#include "accounts/computations.h"
#include "accounts/record_preparation.h"

namespace corvant {
namespace {

namespace tt = tran_type;
namespace sf = split_field;

// Where a line's nominal code comes from.
enum class LineAccount { Own, Bank, Debtors, Creditors, SalesTax, PurchaseTax };

struct LineAccounts {
  LineAccount line0, line1, line2;
};

LineAccounts AccountsOf(std::uint8_t type) {
  using A = LineAccount;
  switch (type) {
    case tt::kSI: case tt::kSC: return {A::Debtors, A::Own, A::SalesTax};
    case tt::kSR: case tt::kSA: case tt::kSD: case tt::kSP: return {A::Debtors, A::Own, A::Own};
    case tt::kPI: case tt::kPC: return {A::Creditors, A::Own, A::PurchaseTax};
    case tt::kPP: case tt::kPA: case tt::kPD: case tt::kPR: return {A::Creditors, A::Own, A::Own};
    case tt::kBP: case tt::kCP: case tt::kVP: return {A::Bank, A::Own, A::PurchaseTax};
    case tt::kBR: case tt::kCR: case tt::kVR: return {A::Bank, A::Own, A::SalesTax};
    default: return {A::Own, A::Own, A::Own};
  }
}

}  // namespace

void JournalNominalCode(FieldComputation& c) {
  const auto split = c.Record();
  const LineAccounts accounts = AccountsOf(RecordType(split));
  const std::uint32_t line = c.table.subRow;
  const LineAccount account = line == 0 ? accounts.line0 : line == 1 ? accounts.line1 : accounts.line2;
  const CompanyData& company = *c.cx.company;
  switch (account) {
    case LineAccount::Own: return c.SetText(FieldText(split, sf::kNominal, sf::kNominalLength));
    case LineAccount::Bank:
      return c.SetText(FieldText(SplitHeader(c.cx, c.table), header_field::kBankCode, header_field::kBankCodeLength));
    case LineAccount::Debtors: return c.SetText(company.ControlAccount(0));
    case LineAccount::Creditors: return c.SetText(company.ControlAccount(1));
    case LineAccount::SalesTax: return c.SetText(company.ControlAccount(2));
    case LineAccount::PurchaseTax: return c.SetText(company.ControlAccount(3));
  }
}

// Code 35 the home amounts, 36 the foreign ones: line 0 net + tax, line 1 the net of a
// three-line split (else net + tax), line 2 the tax; signed so that the lines add up to 0.
void JournalAmount(FieldComputation& c) {
  const auto split = c.Record();
  const bool foreign = c.Code() == 36;
  const double net = FieldDouble(split, foreign ? sf::kForeignNet : sf::kNet);
  const double tax = FieldDouble(split, foreign ? sf::kForeignTax : sf::kTax);
  const std::uint8_t type = RecordType(split);
  const std::uint32_t line = c.table.subRow;
  double amount = net + tax;
  if (line == 1 && JournalLineCount(type) == 3) amount = net;
  if (line == 2) amount = tax;
  c.SetDouble(SignedAmount(amount, type, line));
}

}  // namespace corvant
