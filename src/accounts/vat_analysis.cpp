// The VAT analysis of a split as AUDIT_VAT's rows and the VAT_FLAG column: the split's facts
// gathered from its record, its header, the tax code table and the company's settings, the
// rules of vat_rules.cpp applied to them, and the rows kept in the table's analysis block.
#include "accounts/vat_analysis.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "accounts/audit_trail.h"
#include "accounts/record_preparation.h"
#include "accounts/vat_rules.h"
#include "catalog/file_registry.h"
#include "enumtexts/enum_text.h"
#include "files/record_field.h"

namespace corvant {
namespace {

namespace sf = split_field;

constexpr std::size_t kSplitReconciled = 105, kSplitTaxCode = 115, kSplitDeleted = 207;
static_assert(kSplitDeleted + 2 <= kVatSplitBytes && sf::kHeader + 4 <= kVatSplitBytes && sf::kTax + 8 <= kVatSplitBytes);
constexpr std::size_t kHeaderSuppressed = 498;
constexpr std::size_t kHeadersAhead = 16;
constexpr std::uint32_t kNoTaxCode = 0xFFFFFFFF;
// Tax code entry fields.
constexpr std::size_t kTaxRate = 0, kTaxVatInclude = 8, kTaxEuroSales = 9, kTaxEuroPurchase = 10, kTaxRelated = 11,
                      kTaxReverseCharge = 73, kTaxFlag77 = 77;
// Company record fields.
constexpr std::size_t kCompanyNonVatTaxCode = 5232, kCompanyFlatRatePercent = 12976;
// Control account slots of the sales and purchase tax accounts.
constexpr std::size_t kSalesTaxSlot = 2, kPurchaseTaxSlot = 3;
// CISSETUP.DTA: the control nominal account of record 1.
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
    const std::span<const std::byte> record = ReadRecView(cx.connection->files[file_id::kCisSettings], 1);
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

// The suppression word of the header of the split whose bytes are `split` (the table's record,
// or one that VatRowsOf counts): from the header the table keeps for its columns, else read
// where it lies (a header that cannot be read suppresses nothing).
bool HeaderSuppressed(ComputeContext& cx, const TableContext& t, std::span<const std::byte> split) {
  if (t.needs.splitHeader != SplitHeaderSource::None) return FieldU16(SplitHeader(cx, t), kHeaderSuppressed) != 0;
  const std::uint16_t file = t.table->tableNumber == table_number::kAuditHistoryJournal ||
                                     t.table->tableNumber == table_number::kAuditHistorySplit
                                 ? file_id::kHistoryHeader
                                 : file_id::kHeader;
  // The splits of a header follow one another: the word of the one read last is kept.
  const std::uint32_t number = FieldU32(split, sf::kHeader);
  if (cx.vatFacts && number != 0 && number == cx.vatFacts->header && file == cx.vatFacts->headerFile) {
    return cx.vatFacts->suppressed;
  }
  const std::span<const std::byte> header = ReadRecView(cx.connection->files[file], number);
  // The headers of the splits that follow lie a few records on, about one to every two
  // splits: the word is asked for there now, so that it is in the cache when they come (a
  // hint never faults, even past the end of the file's mapping).
#if defined(__GNUC__)
  if (!header.empty()) __builtin_prefetch(header.data() + kHeadersAhead * header.size() + kHeaderSuppressed);
#endif
  const bool suppressed = FieldU16(header, kHeaderSuppressed) != 0;
  if (cx.vatFacts) {
    cx.vatFacts->headerFile = file;
    cx.vatFacts->header = header.empty() ? 0 : number;
    cx.vatFacts->suppressed = suppressed;
  }
  return suppressed;
}

VatSplit SplitOf(ComputeContext& cx, const TableContext& t, std::span<const std::byte> split, const VatCompany& company) {
  VatSplit s;
  s.type = RecordType(split);
  s.net = FieldDouble(split, sf::kNet);
  s.tax = FieldDouble(split, sf::kTax);
  s.deleted = FieldU16(split, kSplitDeleted) != 0;
  s.suppressed = HeaderSuppressed(cx, t, split);
  s.reconciled = ByteAt(split, kSplitReconciled) != 0;
  const std::uint32_t code = FieldU32(split, kSplitTaxCode);
  s.code = cx.vatFacts && code < kTaxCodeCount ? cx.vatFacts->codes[code] : TaxCodeOf(*cx.company, code);
  if (!s.code.present) return s;  // outside the return whatever its account
  // The rules look at the split's account only for journals, for flat-rate schemes and for
  // the CIS purchase credits and journals: other splits are spared the comparisons.
  const std::string_view nominal = TrimTrailingBlanks(FieldText(split, sf::kNominal, sf::kNominalLength));
  const bool journal = s.type == tran_type::kJD || s.type == tran_type::kJC;
  if (journal || company.FlatRate()) {
    s.vatControl = SameAccount(nominal, cx.company->ControlAccount(kSalesTaxSlot)) ||
                   SameAccount(nominal, cx.company->ControlAccount(kPurchaseTaxSlot));
  }
  if (journal || s.type == tran_type::kPC) s.cisNominal = SameAccount(nominal, CisControlNominal(cx));
  return s;
}

// The analysis block (work buffer 2 of AUDIT_VAT): the split's rows, kept from its first row
// to its last. The columns read the fields they need of it where they lie.
struct Block {
  std::uint16_t include = 0;
  std::uint16_t category = 0;
  std::uint16_t rowCount = 0;
  std::array<std::uint8_t, kMostVatRows> boxes{};
  std::array<double, kMostVatRows> amounts{};
};
constexpr std::size_t kBlockInclude = offsetof(Block, include), kBlockCategory = offsetof(Block, category),
                      kBlockRowCount = offsetof(Block, rowCount), kBlockBoxes = offsetof(Block, boxes),
                      kBlockAmounts = offsetof(Block, amounts);

void Store(TableContext& t, const Block& block) {
  std::vector<std::byte>& buffer = t.work[1];
  if (buffer.size() < sizeof block) buffer.resize(sizeof block);
  std::memcpy(buffer.data(), &block, sizeof block);
}

// The current row of the split; nothing past its rows (a row rebuilt from a record that has
// changed since).
struct CurrentRow {
  bool present = false;
  std::uint16_t category = 0;
  std::uint16_t box = 0;
  double amount = 0;
};

CurrentRow RowOf(const FieldComputation& c) {
  const std::span<const std::byte> block = c.table.work[1];
  const std::uint32_t k = c.table.subRow;
  CurrentRow row;
  if (block.size() < sizeof(Block) || k >= FieldU16(block, kBlockRowCount)) return row;
  row.present = true;
  row.category = FieldU16(block, kBlockCategory);
  row.box = std::to_integer<std::uint16_t>(block[kBlockBoxes + k]);
  row.amount = FieldDouble(block, kBlockAmounts + sizeof(double) * k);
  return row;
}

}  // namespace

void VatRowCount(ComputeContext& cx, TableContext& vat) {
  const VatCompany company = CompanyOf(cx);
  const VatAnalysis analysis = AnalyseVat(SplitOf(cx, vat, vat.Record(), company), company);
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

std::uint32_t VatRowsOf(ComputeContext& cx, const TableContext& vat, std::span<const std::byte> split) {
  if (!cx.vatFacts) {
    ComputeContext::VatFacts& facts = cx.vatFacts.emplace();
    facts.company = CompanyOf(cx);
    for (std::uint32_t code = 0; code < kTaxCodeCount; ++code) facts.codes[code] = TaxCodeOf(*cx.company, code);
  }
  return VatRowCountOf(SplitOf(cx, vat, split, cx.vatFacts->company), cx.vatFacts->company);
}

// Each row's box and amount are kept in the block since the split's first row: the columns
// read the one of the current sub-row.
void VatRowValue(ComputeContext&, TableContext&) {}

void VatFlagColumn(FieldComputation& c) {
  const VatCompany company = CompanyOf(c.cx);
  const char flag = VatFlag(SplitOf(c.cx, c.table, c.table.Record(), company), company);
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

void VatRowCategory(FieldComputation& c) { c.SetNumber(FieldU16(c.table.work[1], kBlockCategory)); }

void VatRowName(FieldComputation& c) {
  const CurrentRow row = RowOf(c);
  if (!row.present) return c.SetText({});
  c.SetText(VatTransactionName(c.cx.company->vatMode, row.box, row.category));
}

// The amount again in the column of its category (invoice, credit, bank, journal), 0 in the
// other three; a type of no category shows it in none.
void VatRowCategoryAmount(FieldComputation& c) {
  const CurrentRow row = RowOf(c);
  if (!row.present) return c.SetNull();
  const std::uint16_t slot = static_cast<std::uint16_t>(c.Code() - 206);
  c.SetDouble(row.category == slot + 1 ? row.amount : 0.0);
}

void VatRowInclude(FieldComputation& c) { c.SetNumber(FieldU16(c.table.work[1], kBlockInclude)); }

}  // namespace corvant
