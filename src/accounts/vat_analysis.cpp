// The VAT analysis of a split as AUDIT_VAT's rows and the VAT_FLAG column: the split's facts
// gathered from its record, its header, the tax code table and the company's settings, the
// rules of vat_rules.cpp applied to them, and the rows kept in the table's analysis block.
#include "accounts/vat_analysis.h"

#include <array>
#include <cstring>

#include "accounts/audit_trail.h"
#include "accounts/record_preparation.h"
#include "accounts/vat_rules.h"
#include "enumtexts/enum_text.h"
#include "files/record_field.h"

namespace corvant {
namespace {

namespace sf = split_field;

constexpr std::size_t kSplitReconciled = 105, kSplitTaxCode = 115, kSplitDeleted = 207;
constexpr std::size_t kHeaderSuppressed = 498;
constexpr std::uint32_t kNoTaxCode = 0xFFFFFFFF;
// Tax code entry fields.
constexpr std::size_t kTaxRate = 0, kTaxVatInclude = 8, kTaxEuroSales = 9, kTaxEuroPurchase = 10, kTaxRelated = 11,
                      kTaxReverseCharge = 73, kTaxFlag77 = 77;
// Company record fields.
constexpr std::size_t kCompanyNonVatTaxCode = 5232, kCompanyFlatRatePercent = 12976;
// Control account slots of the sales and purchase tax accounts.
constexpr std::size_t kSalesTaxSlot = 2, kPurchaseTaxSlot = 3;
// CISSETUP.DTA: the control nominal account of record 1.
constexpr std::uint16_t kCisSettingsFile = 185;
constexpr std::size_t kCisControlNominal = 70, kCisControlNominalLength = 9;

std::span<const std::byte> Bytes(std::span<const std::uint8_t> data) {
  return {reinterpret_cast<const std::byte*>(data.data()), data.size()};
}

std::uint8_t ByteAt(std::span<const std::byte> record, std::size_t offset) {
  const std::span<const std::byte> b = FieldBytes(record, offset, 1);
  return b.empty() ? 0 : std::to_integer<std::uint8_t>(b[0]);
}

std::string_view CisControlNominal(ComputeContext& cx) {
  if (!cx.cisControlNominalRead) {
    const std::span<const std::byte> record = ReadRecView(cx.connection->files[kCisSettingsFile], 1);
    cx.cisControlNominal = TrimTrailingBlanks(FieldText(record, kCisControlNominal, kCisControlNominalLength));
    cx.cisControlNominalRead = true;
  }
  return cx.cisControlNominal;
}

double RateOf(const CompanyData& company, std::uint32_t code) {
  return FieldDouble(Bytes(company.TaxCodeEntry(code)), kTaxRate);
}

// A related code is used only when it names one of the 100 codes.
bool IsTaxCode(std::int32_t code) { return code >= 0 && code < static_cast<std::int32_t>(kTaxCodeCount); }

VatTaxCode TaxCodeOf(const CompanyData& company, std::uint32_t number) {
  VatTaxCode code;
  code.number = number;
  // No code, or a number past the table's 100 entries: the split has no tax code.
  if (number == kNoTaxCode || number >= kTaxCodeCount) return code;
  const std::span<const std::byte> entry = Bytes(company.TaxCodeEntry(number));
  code.present = true;
  code.vatInclude = ByteAt(entry, kTaxVatInclude);
  code.euroSales = ByteAt(entry, kTaxEuroSales);
  code.euroPurchase = ByteAt(entry, kTaxEuroPurchase);
  code.reverseCharge = FieldU32(entry, kTaxReverseCharge) != 0;
  code.flag77 = FieldU32(entry, kTaxFlag77) != 0;
  const auto related = static_cast<std::int8_t>(ByteAt(entry, kTaxRelated));
  code.relatedRate = IsTaxCode(related) ? RateOf(company, static_cast<std::uint32_t>(related)) : 0;
  code.reverseChargeRate = RateOf(company, IsTaxCode(related) ? static_cast<std::uint32_t>(related) : 1);
  return code;
}

VatCompany CompanyOf(const ComputeContext& cx) {
  const std::span<const std::byte> record = cx.CompanyRecord();
  VatCompany c;
  c.vatMode = cx.company->vatMode;
  c.vatCash = ByteAt(record, kCompanyVatCashOffset);
  c.flatRatePercent = FieldDouble(record, kCompanyFlatRatePercent);
  c.nonVatTaxCode = FieldU16(record, kCompanyNonVatTaxCode);
  return c;
}

bool SameAccount(std::string_view nominal, std::string_view account) {
  return !account.empty() && nominal == account;
}

VatSplit SplitOf(ComputeContext& cx, const TableContext& t) {
  const std::span<const std::byte> split = t.Record();
  const std::span<const std::byte> header = SplitHeader(cx, t);
  VatSplit s;
  s.type = RecordType(split);
  s.net = FieldDouble(split, sf::kNet);
  s.tax = FieldDouble(split, sf::kTax);
  s.deleted = FieldU16(split, kSplitDeleted) != 0;
  s.suppressed = FieldU16(header, kHeaderSuppressed) != 0;
  s.reconciled = ByteAt(split, kSplitReconciled) != 0;
  s.code = TaxCodeOf(*cx.company, FieldU32(split, kSplitTaxCode));
  const std::string_view nominal = TrimTrailingBlanks(FieldText(split, sf::kNominal, sf::kNominalLength));
  s.vatControl = SameAccount(nominal, cx.company->ControlAccount(kSalesTaxSlot)) ||
                 SameAccount(nominal, cx.company->ControlAccount(kPurchaseTaxSlot));
  s.cisNominal = SameAccount(nominal, CisControlNominal(cx));
  return s;
}

// The analysis block (work buffer 2 of AUDIT_VAT): the split's rows, kept from its first row
// to its last.
struct Block {
  std::uint16_t include = 0;
  std::uint16_t category = 0;
  std::uint16_t rowCount = 0;
  std::array<std::uint8_t, kMostVatRows> boxes{};
  std::array<double, kMostVatRows> amounts{};
};

void Store(TableContext& t, const Block& block) {
  std::vector<std::byte>& buffer = t.work[1];
  if (buffer.size() < sizeof block) buffer.resize(sizeof block);
  std::memcpy(buffer.data(), &block, sizeof block);
}

Block Load(const TableContext& t) {
  Block block;
  if (t.work[1].size() >= sizeof block) std::memcpy(&block, t.work[1].data(), sizeof block);
  return block;
}

// The current row of the split; nothing past its rows (a row rebuilt from a record that has
// changed since).
struct CurrentRow {
  Block block;
  bool present = false;
  std::uint16_t box = 0;
  double amount = 0;
};

CurrentRow RowOf(const FieldComputation& c) {
  CurrentRow row{Load(c.table)};
  if (c.table.subRow < row.block.rowCount) {
    row.present = true;
    row.box = row.block.boxes[c.table.subRow];
    row.amount = row.block.amounts[c.table.subRow];
  }
  return row;
}

}  // namespace

void VatRowCount(ComputeContext& cx, TableContext& vat) {
  const VatAnalysis analysis = AnalyseVat(SplitOf(cx, vat), CompanyOf(cx));
  Block block;
  block.include = analysis.include;
  block.category = analysis.category;
  block.rowCount = analysis.rowCount;
  for (std::size_t k = 0; k < analysis.rowCount; ++k) {
    block.boxes[k] = static_cast<std::uint8_t>(analysis.rows[k].boxIndex);
    block.amounts[k] = analysis.rows[k].amount;
  }
  Store(vat, block);
  vat.subRowCount = analysis.rowCount;
}

// Each row's box and amount are kept in the block since the split's first row: the columns
// read the one of the current sub-row.
void VatRowValue(ComputeContext&, TableContext&) {}

void VatFlagColumn(FieldComputation& c) {
  const char flag = VatFlag(SplitOf(c.cx, c.table), CompanyOf(c.cx));
  c.SetText(std::string_view(&flag, 1));
}

void VatRowAmount(FieldComputation& c) {
  const CurrentRow row = RowOf(c);
  if (!row.present) return c.SetNull();
  c.SetDouble(row.amount);
}

void VatRowBox(FieldComputation& c) {
  const CurrentRow row = RowOf(c);
  if (!row.present || row.box >= kVatBoxNumbers.size()) return c.SetNull();
  c.SetNumber(kVatBoxNumbers[row.box]);
}

void VatRowCategory(FieldComputation& c) { c.SetNumber(Load(c.table).category); }

void VatRowName(FieldComputation& c) {
  const CurrentRow row = RowOf(c);
  if (!row.present) return c.SetText({});
  c.SetText(VatTransactionName(c.cx.company->vatMode, row.box, row.block.category));
}

// The amount again in the column of its category (invoice, credit, bank, journal), 0 in the
// other three; a type of no category shows it in none.
void VatRowCategoryAmount(FieldComputation& c) {
  const CurrentRow row = RowOf(c);
  if (!row.present) return c.SetNull();
  const std::uint16_t slot = static_cast<std::uint16_t>(c.Code() - 206);
  c.SetDouble(row.block.category == slot + 1 ? row.amount : 0.0);
}

void VatRowInclude(FieldComputation& c) { c.SetNumber(Load(c.table).include); }

}  // namespace corvant
