// STOCK_COMP: the explosion of each assembly into its components at every level.
#include <algorithm>
#include <cstring>
#include <string>

#include "accounts/stock.h"
#include "accounts/stock_record.h"
#include "catalog/file_registry.h"

namespace corvant {
namespace {

constexpr std::size_t kDeepestLevel = 99;
constexpr std::size_t kWidestIndent = 22;

// The record in the buffer: the assembly the scan read, or the sub-assembly below it.
std::uint32_t BufferRecord(const TableContext& t) {
  // The scan's own record number is not touched by a descent, so it names the buffer's record only
  // while nothing has been pushed.
  return t.explosion.above.empty() ? t.recordNumber : t.explosion.bufferRecord;
}

// Guards against a cycle: a component that is also one of its own ancestors still gets its row but
// is not opened again. The same sub-assembly in two separate branches is opened in both, since a
// finished branch has left the stack.
bool BeingExploded(const TableContext& t, std::uint32_t record) {
  if (record == BufferRecord(t)) return true;
  const auto& above = t.explosion.above;
  return std::any_of(above.begin(), above.end(), [&](const auto& a) { return a.record == record; });
}

void Load(TableContext& t, std::span<const std::byte> record) {
  const std::size_t end = std::min<std::size_t>(t.record.size(), t.explosion.loadEnd);
  const std::size_t n = std::min(record.size(), end);
  std::memcpy(t.record.data(), record.data(), n);
  // Clears the tail when the file's record is shorter than the part loaded, so that no bytes of
  // the previous record are read as component slots.
  std::memset(t.record.data() + n, 0, end - n);
}

// Descends into the component of the current slot, whose record is given.
void PushComponent(TableContext& t, std::uint32_t component, std::span<const std::byte> record) {
  ComponentExplosion& x = t.explosion;
  // Only the first descent saves the code, while the buffer still holds the top-level assembly;
  // Load then overwrites it.
  if (x.above.empty()) x.assembly.assign(StockCode(t.Record()));
  x.above.push_back({BufferRecord(t), t.subRow, t.subRowCount, t.multiplier});
  // Must run before Load, as the quantity is in the parent's slot. With 2 sub-assemblies in an
  // assembly and 5 screws in each, the multiplier goes from 1 to 2 and the screws' row shows 10.
  t.multiplier *= ComponentSlotQuantity(t.Record(), t.subRow);
  Load(t, record);
  x.bufferRecord = component;
  t.subRow = 0;
  t.subRowCount = LeadingComponentSlots(t.Record());
}

// Returns to the assembly above, on the slot it was on.
void PopComponent(ComputeContext& cx, TableContext& t) {
  ComponentExplosion& x = t.explosion;
  const ComponentExplosion::Above a = x.above.back();
  x.above.pop_back();
  // The stack keeps only record numbers, so the assembly above is read from the file again.
  Load(t, ReadRecView(cx.connection->files[file_id::kStock], a.record));
  x.bufferRecord = a.record;
  t.subRow = a.subRow;
  t.subRowCount = a.subRowCount;
  t.multiplier = a.multiplier;
}

}  // namespace

// Walks depth first: a component's row comes before the rows of its own components. The slot just
// shown is opened if it is an assembly; otherwise the walk moves to the next slot, climbing as
// levels run out. False means the explosion has ended.
bool NextComponentRow(ComputeContext& cx, TableContext& t) {
  ComponentExplosion& x = t.explosion;
  if (t.subRow < t.subRowCount && x.above.size() < kDeepestLevel) {
    const StockItemRef component = FindStockItem(cx, ComponentSlotCode(t.Record(), t.subRow));
    if (component.assembly && !BeingExploded(t, component.record)) {
      PushComponent(t, component.record, ReadRecView(cx.connection->files[file_id::kStock], component.record));
      ++x.row;
      return true;
    }
  }
  while (true) {
    // After a pop this steps past the slot that was opened, so it is not opened twice.
    if (++t.subRow < t.subRowCount) {
      ++x.row;
      return true;
    }
    if (x.above.empty()) break;
    PopComponent(cx, t);
  }
  // The buffer holds the top-level assembly again here, so the position is back on its first slot.
  t.subRow = 0;
  x.row = 0;
  return false;
}

// Replays the walk from row 0, so the cost grows with the row. The buffer must already hold the
// scanned assembly, because the stack is dropped without reloading. A row past the end leaves the
// position at row 0.
void SeekComponentRow(ComputeContext& cx, TableContext& t, std::uint32_t row) {
  ComponentExplosion& x = t.explosion;
  x.above.clear();
  x.row = 0;
  t.multiplier = 1.0;
  t.subRow = 0;
  t.subRowCount = LeadingComponentSlots(t.Record());
  while (x.row < row && NextComponentRow(cx, t)) {
  }
}

void AssemblyCode(FieldComputation& c) {
  const ComponentExplosion& x = c.table.explosion;
  c.SetText(x.above.empty() ? StockCode(c.Record()) : std::string_view(x.assembly));
}

void ComponentCode(FieldComputation& c) { c.SetText(ComponentSlotCode(c.Record(), c.table.subRow)); }

void ComponentCodeIndent(FieldComputation& c) {
  // Two spaces a level: none for a direct component, 6 at level 3, and 22 from level 11 down.
  std::string text(std::min(2 * c.table.explosion.above.size(), kWidestIndent), ' ');
  text += ComponentSlotCode(c.Record(), c.table.subRow);
  c.SetText(text);
}

// Quantities multiply down the levels: how many one top-level assembly takes.
void ComponentQuantity(FieldComputation& c) {
  c.SetDouble(ComponentSlotQuantity(c.Record(), c.table.subRow) * c.table.multiplier);
}

void ComponentLevel(FieldComputation& c) { c.SetNumber(static_cast<std::int64_t>(c.table.explosion.above.size())); }

}  // namespace corvant
