// Stock items: their components, the quantity their components in stock can make up, their
// average cost, and the signed quantities of stock transactions.
#include "accounts/stock.h"

#include <algorithm>
#include <array>
#include <deque>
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
  explicit Makeup(ComputeContext& cx) : cx_(cx), stock_(cx.connection->files[file_id::kStock]) {}

  double Of(std::uint32_t item) {
    path_.push_back(item);
    const double m = Compute(item);
    path_.pop_back();
    return m;
  }

 private:
  double Compute(std::uint32_t item) {
    const std::span<const std::byte> view = ReadRecView(stock_, item);
    if (IgnoresStockLevel(view) || !AnySlotUsed(view)) return 0;
    // The item's slots are kept apart: the walk below reads other records of the file.
    if (slots_.size() < path_.size()) slots_.resize(path_.size());
    std::vector<std::byte>& slots = slots_[path_.size() - 1];
    slots.assign(view.begin(), view.begin() + static_cast<std::ptrdiff_t>(std::min(view.size(), sf::kComponentSlotsEnd)));
    double m = 0;
    bool counted = false;
    for (std::size_t k = 0; k < sf::kComponentSlots; ++k) {
      if (!ComponentSlotUsed(slots, k)) continue;
      double available = 0;  // a component that cannot be found has none in stock
      if (const std::uint32_t c = FindStockItem(cx_, ComponentSlotCode(slots, k)).record; c != 0) {
        const std::span<const std::byte> component = ReadRecView(stock_, c);
        if (component.empty() || IgnoresStockLevel(component)) continue;
        const double inStock = FieldDouble(component, sf::kQtyInStock);
        const double allocated = FieldDouble(component, sf::kQtyAllocated);
        available = inStock + MadeUpBelow(c) - allocated;
      }
      if (available < kAmountTolerance) available = 0;
      const double perAssembly = ComponentSlotQuantity(slots, k);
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

  ComputeContext& cx_;
  DataFile& stock_;
  std::vector<std::uint32_t> path_;
  std::deque<std::vector<std::byte>> slots_;  // by depth; growing keeps the outer ones in place
  std::unordered_map<std::uint32_t, double> known_;
};

StockItemRef ItemAt(FileTable& files, std::uint32_t record) {
  StockItemRef item;
  item.record = record;
  if (record != 0) item.assembly = ComponentSlotUsed(ReadRecView(files[file_id::kStock], record), 0);
  return item;
}

// A search of the stock index reads about log2(n) of its n entries, a pass over it all n in
// order: once an execution has searched for more codes than the pass would cost, the pass is
// made and every later look-up is answered from the cache.
std::uint32_t SearchesBeforeReadingWholeIndex(ComputeContext& cx) {
  const std::uint32_t entries = cx.RecordsOf(file_id::kStockIndex);
  std::uint32_t log2 = 1;
  while (log2 < 32 && (entries >> log2) != 0) ++log2;
  return std::max<std::uint32_t>(64, entries / log2);
}

// Every code of the stock index with the record its first usable entry names, walked as an
// index scan walks it.
void ReadWholeStockIndex(ComputeContext& cx) {
  FileTable& files = cx.connection->files;
  DataFile& index = files[file_id::kStockIndex];
  DataFile& stock = files[file_id::kStock];
  FileHold indexHold(index, FileAccess::Read, FileSharing::DenyNone);
  FileHold stockHold(stock, FileAccess::Read, FileSharing::DenyNone);
  if (!indexHold || !stockHold || index.record_length() <= 4) return;
  std::vector<std::byte> key(index.record_length() - 4, std::byte{0});
  for (IndexResult at = IndexSeek(index, key, &stock); at.record != 0; at = IndexNext(index, key, &stock)) {
    cx.stockItems.StoreIfNew(FieldText(key, 0, key.size()), ItemAt(files, at.record));
  }
  cx.stockItems.SetComplete();
}

bool IsIssue(std::uint8_t type) {  // AO, GO, MO, DO, WO
  return type == 2 || type == 4 || type == 6 || type == 9 || type == 10;
}
bool IsReceipt(std::uint8_t type) {  // AI, GI, MI, GR
  return type == 1 || type == 3 || type == 5 || type == 7;
}

}  // namespace

StockItemRef FindStockItem(ComputeContext& cx, std::string_view code) {
  StockItemCache& cache = cx.stockItems;
  if (const StockItemRef* known = cache.Find(code)) return *known;
  if (cache.Complete()) return {};
  FileTable& files = cx.connection->files;
  if (++cache.Searches() > SearchesBeforeReadingWholeIndex(cx)) {
    ReadWholeStockIndex(cx);
    const StockItemRef* known = cache.Find(code);
    return known != nullptr ? *known : StockItemRef{};
  }
  std::array<std::byte, sf::kCodeLength> key{};
  EncodeTextKey(code, key);
  return cache.Store(code, ItemAt(files, IndexLookup(files, kStockLookup, key, {}).record));
}

bool ReadsCodeAndSlots(const FieldContext& field) {
  return field.compute == AssemblyCode || field.compute == ComponentCode || field.compute == ComponentCodeIndent ||
         field.compute == ComponentQuantity || field.compute == ComponentLevel;
}

void HasNoComponent(FieldComputation& c) { c.SetNumber(AnySlotUsed(c.Record()) ? 0 : 1); }

void HasBom(FieldComputation& c) { c.SetText(AnySlotUsed(c.Record()) ? "Y" : ""); }

void QtyMakeupColumn(FieldComputation& c) {
  Makeup makeup(c.cx);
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
  WalkRecordChain(c.cx.connection->files[file_id::kStockTran], c.cx.RecordsOf(file_id::kStockTran),
                  FieldU32(stock, sf::kFirstTransaction), tf::kNext,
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
