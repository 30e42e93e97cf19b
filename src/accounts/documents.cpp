// The sales and purchase documents: credit notes shown negated, the document totals, and the
// analysis of a document's items by tax rate.
#include "accounts/documents.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "accounts/amounts.h"
#include "accounts/document_record.h"
#include "catalog/file_registry.h"
#include "files/record_chain.h"

namespace corvant {
namespace {

namespace df = document_field;
namespace itf = item_field;
namespace tn = table_number;

constexpr std::size_t kTotals = 14;
constexpr std::size_t kRateSlots = 5;
using Totals = std::array<double, kTotals>;
// The five rates, then their five nets, then their five taxes.
using RateAnalysis = std::array<double, 3 * kRateSlots>;

// The amounts of a credit note shown negated; the settlement discount rate and the prepaid
// amounts keep their stored signs.
constexpr std::size_t kCreditNoteAmounts[] = {df::kForeignItemsNet, df::kForeignItemsTax, df::kForeignCarrNet,
                                              df::kForeignCarrTax,  df::kCustDiscRate,    df::kItemsNet,
                                              df::kItemsTax,        df::kCarrNet,         df::kCarrTax};

// The column (by code) each document total is delivered in, in the order they are computed.
constexpr std::uint16_t kTotalCodes[kTotals] = {142, 143, 146, 147, 148, 144, 145, 150, 151, 152, 153, 154, 155, 156};

template <class T>
void StoreIn(std::vector<std::byte>& buffer, const T& values) {
  if (buffer.size() >= sizeof values) std::memcpy(buffer.data(), &values, sizeof values);
}

template <class T>
T LoadFrom(const std::vector<std::byte>& buffer) {
  T values{};
  if (buffer.size() >= sizeof values) std::memcpy(&values, buffer.data(), sizeof values);
  return values;
}

// Where a document holds the items' and the carriage's net and tax of one currency.
struct CurrencyAmounts {
  std::size_t itemsNet, itemsTax, carrNet, carrTax;
};

// The seven totals of one currency, from totals[at] on: the items' gross, the carriage's
// gross, net, tax, the invoice total, the settlement discount and the total after it.
void AddCurrencyTotals(std::span<const std::byte> doc, CurrencyAmounts c, Totals& totals, std::size_t at) {
  const auto field = [&](std::size_t offset) { return FieldDouble(doc, offset); };
  const auto round = [](double x) { return RoundAmount(x, 2); };
  double* d = totals.data() + at;
  d[0] = round(field(c.itemsNet) + field(c.itemsTax));
  d[1] = round(field(c.carrNet) + field(c.carrTax));
  d[2] = round(field(c.carrNet) + field(c.itemsNet));
  d[3] = round(field(c.carrTax) + field(c.itemsTax));
  d[4] = round(d[3] + d[2]);
  // The settlement discount is taken on the items' net alone, never on the carriage.
  d[5] = round(field(c.itemsNet) * field(df::kSettlementDiscRate) / 100);
  d[6] = round(d[4] - d[5]);
}

Totals DocumentTotals(std::span<const std::byte> doc) {
  Totals d{};
  AddCurrencyTotals(doc, {df::kForeignItemsNet, df::kForeignItemsTax, df::kForeignCarrNet, df::kForeignCarrTax}, d, 0);
  AddCurrencyTotals(doc, {df::kItemsNet, df::kItemsTax, df::kCarrNet, df::kCarrTax}, d, 7);
  return d;
}

// Adds one item at rate r to the analysis, which keeps the five highest rates in descending
// order: a lower rate moves down a slot, an equal one adds up, and a free slot (net 0) is
// taken; an item that no slot takes is left out.
void AddTaxRate(RateAnalysis& a, double r, double net, double tax) {
  double* rates = a.data();
  double* nets = rates + kRateSlots;
  double* taxes = nets + kRateSlots;
  for (std::size_t i = 0; i < kRateSlots; ++i) {
    if (rates[i] < r) {
      for (std::size_t j = kRateSlots - 1; j > i; --j) {
        rates[j] = rates[j - 1];
        nets[j] = nets[j - 1];
        taxes[j] = taxes[j - 1];
      }
    } else if (rates[i] == r) {
      nets[i] += net;
      taxes[i] += tax;
      return;
    } else if (nets[i] != 0) {
      continue;
    }
    rates[i] = r;
    nets[i] = net;
    taxes[i] = tax;
    return;
  }
}

std::uint16_t ItemFileOf(std::uint16_t documentTable) {
  switch (documentTable) {
    case tn::kInvoice: return file_id::kInvoiceItem;
    case tn::kSalesOrder: return file_id::kSalesOrderItem;
    default: return file_id::kPurchaseOrderItem;
  }
}

// Every item of the document's chain counts, message lines included; an item whose tax code
// names no entry of the tax code table (-1, or outside 0-99) has no rate and is left out.
RateAnalysis TaxRateAnalysis(ComputeContext& cx, const TableContext& t) {
  RateAnalysis a{};
  const auto doc = t.Record();
  const double sign = t.table->tableNumber == tn::kInvoice && IsCreditNote(doc) ? -1.0 : 1.0;
  const std::uint16_t itemFile = ItemFileOf(t.table->tableNumber);
  DataFile& items = cx.connection->files[itemFile];
  WalkRecordChain(items, cx.RecordsOf(itemFile), FieldU32(doc, df::kFirstItem), itf::kNext,
                  [&](std::uint32_t, std::span<const std::byte> item) {
    const std::int16_t code = ItemTaxCode(item);
    if (code < 0 || static_cast<std::size_t>(code) >= kTaxCodeCount) return true;
    const double rate = FieldDouble(std::as_bytes(cx.company->TaxCodeEntry(static_cast<std::size_t>(code))), 0);
    const double net = FieldDouble(item, itf::kNet) - FieldDouble(item, itf::kNegotiationDiscNetBase);
    AddTaxRate(a, rate, sign * net, sign * FieldDouble(item, itf::kTax));
    return true;
  });
  return a;
}

}  // namespace

void PrepareDocument(ComputeContext& cx, TableContext& t) {
  if (t.table->tableNumber == tn::kInvoice && IsCreditNote(t.Record())) {
    for (std::size_t offset : kCreditNoteAmounts) NegateStoredAmount(t.record, offset);
  }
  if (t.needs.documentTotals) StoreIn(t.work[1], DocumentTotals(t.Record()));
  if (t.needs.taxRateAnalysis) StoreIn(t.work[2], TaxRateAnalysis(cx, t));
}

void DocumentTotal(FieldComputation& c) {
  const auto* at = std::find(std::begin(kTotalCodes), std::end(kTotalCodes), c.Code());
  if (at == std::end(kTotalCodes)) return c.SetNull();
  c.SetDouble(LoadFrom<Totals>(c.table.work[1])[static_cast<std::size_t>(at - std::begin(kTotalCodes))]);
}

// TAX_RATE_1-5 (281-285), NET_AMOUNT_1-5 (291-295), TAX_AMOUNT_1-5 (301-305), as computed.
void TaxRateAnalysisColumn(FieldComputation& c) {
  const std::uint16_t code = c.Code();
  const std::size_t group = (code - 281u) / 10;
  const std::size_t slot = (code - 281u) % 10;
  if (group > 2 || slot >= kRateSlots) return c.SetNull();
  c.SetDouble(LoadFrom<RateAnalysis>(c.table.work[2])[group * kRateSlots + slot]);
}

}  // namespace corvant
