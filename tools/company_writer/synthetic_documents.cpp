/*
 * Builds the sales documents and the stock of a synthetic company from seeded draws. Invoices are
 * streamed straight into three files in one pass: each round of the loop appends the item records
 * first and adds up their amounts, then the document record with those totals and the number of
 * its first item, then the index entry. Assemblies go into the CompanyBuilder as stock records
 * instead. The two halves meet in the part codes: both count parts from 1, and the invoices stay
 * within the smallest number of parts the stock half creates.
 */
#include "company_writer/synthetic_documents.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "company_writer/calendar_date.h"
#include "company_writer/index_writer.h"
#include "company_writer/raw_fields.h"
#include "company_writer/record_file_writer.h"
#include "company_writer/record_layout.h"
#include "company_writer/synthetic_random.h"

namespace corvant {
namespace fs = std::filesystem;
using namespace layout;

namespace {

constexpr std::uint32_t kInvoiceLength = 1962, kItemLength = 593, kInvoiceIndexLength = 12;
constexpr std::uint16_t kInvoiceIndexFile = 2;

// Document and item fields the invoices fill.
constexpr std::size_t kDocAccount = 4, kDocName = 13, kDocType = 1250, kDocForeignItemsNet = 1253,
                      kDocForeignItemsTax = 1261, kDocSettlementRate = 1269, kDocForeignCarrNet = 1285,
                      kDocForeignCarrTax = 1293, kDocItemsNet = 1309, kDocItemsTax = 1317, kDocCarrNet = 1341,
                      kDocCarrTax = 1349, kDocDate = 1365;
constexpr std::size_t kItemStockCode = 0, kItemDescription = 31, kItemQuantity = 223, kItemForeignPrice = 255,
                      kItemPrice = 263, kItemTaxRate = 316, kItemForeignFullNet = 324, kItemForeignNet = 332,
                      kItemForeignTax = 340, kItemFullNet = 356, kItemNet = 364, kItemTax = 372, kItemNominal = 380;

// The number is padded to seven digits, so Code('P', 42) gives P0000042. A longer number is not
// cut, and even ten digits fit the buffer.
std::string Code(char letter, std::uint32_t n) {
  char text[16];
  std::snprintf(text, sizeof text, "%c%07u", letter, n);
  return text;
}

struct Line {
  double net = 0;
  double tax = 0;
};

// One line of an invoice: mostly products, a text line or a message line now and then.
Line WriteLine(std::byte* item, SplitMix& rnd, std::uint32_t parts) {
  const std::uint32_t pick = rnd.Below(20);
  if (pick == 0) {  // a message line
    PutStr(item, kItemStockCode, 31, "M");
    PutStr(item, kItemDescription, 61, "Thank you for your order");
    // Zero net and tax, so a message line leaves the invoice totals as they were.
    return {};
  }
  const bool text = pick == 1;
  // A text line draws a part too and does not use it; without this draw the numbers that follow
  // would shift.
  const std::uint32_t part = 1 + rnd.Below(parts);
  PutStr(item, kItemStockCode, 31, text ? "S1" : Code('P', part));
  PutStr(item, kItemDescription, 61, text ? "Fitting on site" : "Part " + std::to_string(part));
  Put8(item, kItemKind, text ? 1 : 0);
  const double quantity = text ? 1 : 1 + rnd.Below(20);
  const double price = Money(0.5 + rnd.Below(10000) / 100.0);
  const double full = Money(quantity * price);
  // Tax is taken on the discounted net, not on the full amount: 3 at 12.50 make 37.50 in full,
  // 33.75 after the discount, and 6.75 tax at 20%.
  const double net = rnd.Below(5) == 0 ? Money(full * 0.9) : full;  // some lines are discounted
  const bool zeroRated = rnd.Below(6) == 0;
  const double tax = zeroRated ? 0 : Money(net * 0.2);
  PutF64(item, kItemQuantity, quantity);
  PutF64(item, kItemForeignPrice, price);
  PutF64(item, kItemPrice, price);
  PutF64(item, kItemTaxRate, zeroRated ? 0 : 20);
  PutF64(item, kItemForeignFullNet, full);
  PutF64(item, kItemForeignNet, net);
  PutF64(item, kItemForeignTax, tax);
  PutF64(item, kItemFullNet, full);
  PutF64(item, kItemNet, net);
  PutF64(item, kItemTax, tax);
  Put16(item, kItemTaxCode, zeroRated ? 0 : 1);
  PutStr(item, kItemNominal, 9, "4000");
  return {net, tax};
}

}  // namespace

// The invoices ask with 0 and get the floor of 1000, so the parts they sell are among those
// AddSyntheticAssemblies creates for whatever number of assemblies.
std::uint32_t SyntheticPartCount(std::uint32_t assemblies) { return std::max<std::uint32_t>(1000, assemblies); }

SyntheticInvoiceSummary WriteSyntheticInvoices(const fs::path& dir, std::uint32_t invoices, std::uint32_t customers,
                                               std::uint64_t seed, std::set<std::uint16_t>& written) {
  // The constant differs from the one in AddSyntheticAssemblies, so one seed starts the two
  // generators in different states.
  SplitMix rnd(seed ^ 0x1D0C0ull);
  const std::uint32_t parts = SyntheticPartCount(0);
  RecordFileWriter docs(dir / "INVOICE.DTA", kInvoiceLength);
  RecordFileWriter items(dir / "INVITEM.DTA", kItemLength);
  RecordFileWriter index(dir / "INVINDEX.DTA", kInvoiceIndexLength);
  items.AppendSlot();  // record 1: the item file's control record
  const std::uint16_t firstDay = DayNumber({2021, 4, 1});
  for (std::uint32_t number = 1; number <= invoices; ++number) {
    const std::uint32_t lines = 1 + rnd.Below(9);
    const std::uint32_t firstItem = items.count() + 1;
    Line total;
    for (std::uint32_t k = 0; k < lines; ++k) {
      std::byte* item = items.AppendSlot().data();
      Put32(item, kItemDocument, number);
      Put16(item, kItemNumber, static_cast<std::uint16_t>(k + 1));
      Put32(item, kItemMemo, 0xFFFFFFFFu);
      // The current slot is already counted, so count() + 1 is the record of the next line, and 0
      // ends the chain. If invoice 1 has three lines, they lie in records 2, 3 and 4 and point to
      // 3, 4 and 0.
      Put32(item, kItemNext, k + 1 < lines ? items.count() + 1 : 0);
      const Line line = WriteLine(item, rnd, parts);
      total.net += line.net;
      total.tax += line.tax;
    }
    std::byte* doc = docs.AppendSlot().data();
    Put32(doc, kDocumentNumber, number);
    // With no customers the maximum keeps Below from dividing by zero, and the invoices go to
    // C0000001.
    const std::uint32_t customer = 1 + rnd.Below(std::max<std::uint32_t>(1, customers));
    PutStr(doc, kDocAccount, 9, Code('C', customer));
    PutStr(doc, kDocName, 61, "Customer " + Code('C', customer).substr(1));
    Put8(doc, kDocType, rnd.Below(10) == 0 ? 3 : 0);  // one in ten a credit note
    const double carriage = rnd.Below(2) == 0 ? 5 : 0;
    // Both sets of fields get the same amounts, as in the items. The sums pass through Money again
    // because adding doubles can leave tiny binary errors.
    for (const auto& [net, tax, carrNet, carrTax] :
         {std::array<std::size_t, 4>{kDocForeignItemsNet, kDocForeignItemsTax, kDocForeignCarrNet, kDocForeignCarrTax},
          std::array<std::size_t, 4>{kDocItemsNet, kDocItemsTax, kDocCarrNet, kDocCarrTax}}) {
      PutF64(doc, net, Money(total.net));
      PutF64(doc, tax, Money(total.tax));
      PutF64(doc, carrNet, carriage);
      PutF64(doc, carrTax, Money(carriage * 0.2));
    }
    if (rnd.Below(4) == 0) PutF64(doc, kDocSettlementRate, 2.5);
    // Spreads the invoices over 1095 days in number order: of 1000 invoices, number 500 falls 547
    // days after the first day and the last one 1095. The product is taken in 64 bits because it
    // outgrows 32 bits from about 3.9 million invoices.
    Put16(doc, kDocDate, static_cast<std::uint16_t>(firstDay + static_cast<std::uint64_t>(number) * 1095 / invoices));
    Put32(doc, kDocumentFirstItem, firstItem);
    // Numbers ascend, and so do their right-aligned texts: the index is written in order.
    std::byte* entry = index.AppendSlot().data();
    const std::vector<std::byte> key = NumberTextIndexKey(number, kInvoiceIndexLength - 4);
    std::copy(key.begin(), key.end(), entry);
    Put32(entry, kInvoiceIndexLength - 4, number);
  }
  AppendIndexEndEntry(index, 0, kInvoiceIndexLength);
  SyntheticInvoiceSummary summary;
  summary.invoices = docs.count();
  // The control record is not an invoice line.
  summary.items = items.count() - 1;
  summary.bytes = docs.bytes_written() + items.bytes_written() + index.bytes_written();
  docs.Close();
  items.Close();
  index.Close();
  written.insert({kInvoiceFile, kInvoiceItemFile, kInvoiceIndexFile});
  return summary;
}

void AddSyntheticAssemblies(CompanyBuilder& company, std::uint32_t assemblies, std::uint64_t seed) {
  SplitMix rnd(seed ^ 0xB011ull);
  const std::uint32_t parts = SyntheticPartCount(assemblies);
  for (std::uint32_t p = 1; p <= parts; ++p) {
    Record& part = company.AddStock(Code('P', p), "Part " + std::to_string(p));
    part.SetValue("QTY_IN_STOCK", static_cast<double>(rnd.Below(500)));
    part.SetValue("LAST_PURCHASE_PRICE", Money(0.5 + rnd.Below(5000) / 100.0));
  }
  const std::uint32_t subAssemblies = assemblies / 2;
  for (std::uint32_t a = 1; a <= assemblies; ++a) {
    Record& assembly = company.AddStock(Code('A', a), "Assembly " + std::to_string(a));
    int slot = 0;
    for (; slot < 3; ++slot) company.SetComponent(assembly, slot, Code('P', 1 + rnd.Below(parts)), 1 + rnd.Below(4));
    // Sub-assemblies have the lower numbers, so the one drawn here has already been added and no
    // assembly can contain itself. Of 5 assemblies, 1 and 2 are subs, and 3 to 5 get one of them
    // in slot 3. A single assembly leaves no subs, and the second test then avoids Below(0).
    if (a > subAssemblies && subAssemblies > 0) {
      company.SetComponent(assembly, slot, Code('A', 1 + rnd.Below(subAssemblies)), 1 + rnd.Below(2));
    }
  }
}

}  // namespace corvant
