// Project transactions with their signs, and the projects, cost codes and committed
// quantities of purchase order items.
#include "accounts/projects_assets.h"

#include <array>
#include <cstdio>

#include "accounts/document_record.h"
#include "accounts/stock_record.h"
#include "catalog/file_registry.h"
#include "files/index_file.h"

namespace corvant {
namespace {

namespace df = document_field;
namespace itf = item_field;

constexpr std::uint32_t kProjectLookup = 303, kCostCodeLookup = 304, kPurchaseOrderLookup = 268;
constexpr std::uint16_t kOrderToItems = 2;  // the link kind from PURCHASE_ORDER to POP_ITEM
constexpr std::size_t kReference = 4, kReferenceLength = 13, kProjectName = 17, kProjectNameLength = 61;
constexpr std::size_t kCostCodeReferenceLength = 9;
constexpr std::size_t kProjectTranType = 4;

// The record of a project or cost code by its id; empty for id 0 or one that is not found.
std::span<const std::byte> ById(FileTable& files, std::uint32_t lookup, std::uint16_t dataFile, std::uint32_t id) {
  if (id == 0) return {};
  std::array<std::byte, 4> key{};
  EncodeU32Key(id, key);
  const std::uint32_t n = IndexLookup(files, lookup, key, {}).record;
  return n == 0 ? std::span<const std::byte>{} : ReadRecView(files[dataFile], n);
}

std::span<const std::byte> ProjectOf(FieldComputation& c) {
  return ById(c.cx.connection->files, kProjectLookup, file_id::kProject, FieldU32(c.Record(), itf::kProjectId));
}

// An order number as the order index keys it: right-aligned in seven characters; a negative
// number gives the empty key, one above 9999999 seven letters z.
std::array<std::byte, 8> OrderNumberKey(std::int32_t number) {
  char text[16] = "";
  if (number > 9999999) std::snprintf(text, sizeof text, "zzzzzzz");
  else if (number >= 0) std::snprintf(text, sizeof text, "%7d", static_cast<int>(number));
  std::array<std::byte, 8> key{};
  EncodeTextKey(text, key);
  return key;
}

// The item's purchase order: the partner's record when the item is read with its order, else
// the order its number names (empty when there is none).
std::span<const std::byte> OrderOf(FieldComputation& c) {
  const TableContext& t = c.table;
  if (t.linkKind == kOrderToItems && t.partner < c.cx.tables.size()) return c.cx.tables[t.partner].Record();
  FileTable& files = c.cx.connection->files;
  const auto key = OrderNumberKey(static_cast<std::int32_t>(FieldU32(t.Record(), itf::kDocument)));
  const std::uint32_t n = IndexLookup(files, kPurchaseOrderLookup, key, {}).record;
  return n == 0 ? std::span<const std::byte>{} : ReadRecView(files[file_id::kPurchaseOrder], n);
}

// A line of a stock item whose stock levels are kept (the codes M, S1, S2 and S3 are not).
bool IsStockLine(ComputeContext& cx, std::string_view code) {
  if (code == "M" || code == "S1" || code == "S2" || code == "S3") return false;
  const std::uint32_t n = FindStockItem(cx, code).record;
  if (n == 0) return false;
  const std::uint8_t ignore =
      FieldU8(ReadRecView(cx.connection->files[file_id::kStock], n), stock_field::kIgnoreStockLevel);
  return ignore != 1 && ignore != 2;
}

bool NegatesProjectAmount(std::uint8_t type) {
  switch (type) {
    case 2: case 3: case 4: case 5: case 6: case 11: case 13: case 16: case 17: case 20: return true;
    default: return false;
  }
}

}  // namespace

void ProjectSignedAmount(FieldComputation& c) {
  const double v = c.SourceDouble();
  c.SetDouble(NegatesProjectAmount(FieldU8(c.Record(), kProjectTranType)) ? 0.0 - v : v);
}

void ProjectReference(FieldComputation& c) { c.SetText(FieldText(ProjectOf(c), kReference, kReferenceLength)); }

void ProjectName(FieldComputation& c) { c.SetText(FieldText(ProjectOf(c), kProjectName, kProjectNameLength)); }

void CostCodeReference(FieldComputation& c) {
  const auto costCode = ById(c.cx.connection->files, kCostCodeLookup, file_id::kCostCode,
                             FieldU32(c.Record(), itf::kCostCodeId));
  c.SetText(FieldText(costCode, kReference, kCostCodeReferenceLength));
}

// What of the line is still to come for its project, while the order is open.
void QtyCommittedToProject(FieldComputation& c) {
  const auto item = c.Record();
  const std::string_view code = FieldText(item, itf::kStockCode, itf::kStockCodeLength);
  if (FieldU32(item, itf::kProjectId) == 0 || code == "M") return c.SetDouble(0);
  const auto order = OrderOf(c);
  if (order.empty()) return c.SetDouble(0);
  const std::uint8_t status = FieldU8(order, df::kOrderStatus);
  if (status != 2 && status != 6 && status != 7 && status != 8) return c.SetDouble(0);
  const double delivered = FieldDouble(item, itf::kQtyDelivered);
  const double q = status == 7 ? delivered : FieldDouble(item, itf::kQuantity);
  if (IsStockLine(c.cx, code)) {
    return c.SetDouble(q - delivered + FieldDouble(item, itf::kQtyAllocatedToProject));
  }
  c.SetDouble(q - FieldDouble(item, itf::kQtyUncommitted));
}

}  // namespace corvant
