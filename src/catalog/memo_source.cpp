#include "catalog/memo_source.h"

#include "catalog/catalog.h"
#include "catalog/file_registry.h"

namespace corvant {

std::optional<MemoSource> MemoSourceOf(std::uint16_t tableNumber) {
  switch (tableNumber) {
    case table_number::kInvoiceItem:
    case table_number::kSopItem:
    case table_number::kPopItem: return MemoSource{file_id::kItemText, MemoStyle::FlaggedItemText};
    case table_number::kVatReturnReceipt: return MemoSource{file_id::kVatReturnMemo, MemoStyle::Plain};
    default: return std::nullopt;
  }
}

}  // namespace corvant
