// Stock items: their components, the quantity their components in stock can make up, their
// average cost, and the signed quantities of stock transactions.
#include "accounts/stock.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "accounts/amounts.h"
#include "accounts/stock_record.h"
#include "catalog/file_registry.h"
#include "files/index_file.h"
#include "files/record_chain.h"

namespace corvant {
namespace {

namespace sf = stock_field;
namespace tf = stock_tran_field;

constexpr std::uint32_t kStockLookup = 259;  // the stock file through its index by code
// Components are followed this many levels below an item, as the explosion of STOCK_COMP.
constexpr std::size_t kDeepestLevel = 99;

bool AnySlotUsed(std::span<const std::byte> stock) {
  for (std::size_t k = 0; k < sf::kComponentSlots; ++k) {
    if (ComponentSlotUsed(stock, k)) return true;
  }
  return false;
}

// What the components in stock of an item can make up, followed down through the components'
// own components. An item already on the path from the top is not followed again (a bill of
// materials may contain itself), nor one below the deepest level; each item's figure is
// worked out once per top-level item, so that shared sub-assemblies cost no more than their
// records.
class Makeup {
 public:
  explicit Makeup(FileTable& files) : files_(files), stock_(files[file_id::kStock]) {}

  double Of(std::uint32_t item) {
    path_.push_back(item);
    const double m = Compute(item);
    path_.pop_back();
    return m;
  }

 private:
  double Compute(std::uint32_t item) {
    if (IgnoresStockLevel(ReadRecView(stock_, item))) return 0;
    double m = 0;
    bool counted = false;
    for (std::size_t k = 0; k < sf::kComponentSlots; ++k) {
      // The item's record is asked for again at each slot: a component's own walk reads others.
      const std::span<const std::byte> record = ReadRecView(stock_, item);
      if (!ComponentSlotUsed(record, k)) continue;
      const std::string code(ComponentSlotCode(record, k));
      const double perAssembly = ComponentSlotQuantity(record, k);
      double available = 0;  // a component that cannot be found has none in stock
      if (const std::uint32_t c = FindStockItem(files_, code); c != 0) {
        const std::span<const std::byte> component = ReadRecView(stock_, c);
        if (component.empty()) continue;
        if (IgnoresStockLevel(component)) continue;
        const double inStock = FieldDouble(component, sf::kQtyInStock);
        const double allocated = FieldDouble(component, sf::kQtyAllocated);
        available = inStock + MadeUpBelow(c) - allocated;
      }
      if (available < kAmountTolerance) available = 0;
      const double p = perAssembly > kAmountTolerance ? available / perAssembly : 0;
      if (!counted || p < m) m = p;
      counted = true;
    }
    return m;
  }

  double MadeUpBelow(std::uint32_t component) {
    if (path_.size() > kDeepestLevel || std::find(path_.begin(), path_.end(), component) != path_.end()) return 0;
    if (const auto it = known_.find(component); it != known_.end()) return it->second;
    const double u = Of(component);
    known_.emplace(component, u);
    return u;
  }

  FileTable& files_;
  DataFile& stock_;
  std::vector<std::uint32_t> path_;
  std::unordered_map<std::uint32_t, double> known_;
};

bool IsIssue(std::uint8_t type) {  // AO, GO, MO, DO, WO
  return type == 2 || type == 4 || type == 6 || type == 9 || type == 10;
}
bool IsReceipt(std::uint8_t type) {  // AI, GI, MI, GR
  return type == 1 || type == 3 || type == 5 || type == 7;
}

}  // namespace

std::uint32_t FindStockItem(FileTable& files, std::string_view code) {
  std::array<std::byte, sf::kCodeLength> key{};
  EncodeTextKey(code, key);
  return IndexLookup(files, kStockLookup, key, {}).record;
}

void HasNoComponent(FieldComputation& c) { c.SetNumber(AnySlotUsed(c.Record()) ? 0 : 1); }

void HasBom(FieldComputation& c) { c.SetText(AnySlotUsed(c.Record()) ? "Y" : ""); }

void QtyMakeupColumn(FieldComputation& c) {
  Makeup makeup(c.cx.connection->files);
  c.SetDouble(makeup.Of(c.table.recordNumber));
}

// The value of what is in stock: the receipts' quantities still unused at their cost prices,
// over the quantity in stock.
void AverageCostPrice(FieldComputation& c) {
  const auto stock = c.Record();
  const double inStock = FieldDouble(stock, sf::kQtyInStock);
  if (!(inStock > kAmountTolerance) || IgnoresStockLevel(stock)) {
    return c.SetDouble(FieldDouble(stock, sf::kLastPurchasePrice));
  }
  double value = 0;
  WalkRecordChain(c.cx.connection->files[file_id::kStockTran], FieldU32(stock, sf::kFirstTransaction), tf::kNext,
                  [&](std::uint32_t, std::span<const std::byte> tran) {
                    if (IsReceipt(FieldU8(tran, tf::kType))) {
                      value += (FieldDouble(tran, tf::kQuantity) - FieldDouble(tran, tf::kQtyUsed)) *
                               FieldDouble(tran, tf::kCostPrice);
                    }
                    return true;
                  });
  c.SetDouble(value / inStock);
}

void StockTranQuantity(FieldComputation& c) {
  const auto tran = c.Record();
  const double q = c.SourceDouble();
  c.SetDouble(IsIssue(FieldU8(tran, tf::kType)) ? 0.0 - q : q);
}

}  // namespace corvant
