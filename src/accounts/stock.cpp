#include "accounts/stock.h"

namespace corvant {

// One row per component slot until the explosion into sub-assemblies is built.
bool NextComponentRow(ComputeContext&, TableContext& comp) {
  ++comp.subRow;
  if (comp.subRow < comp.subRowCount) return true;
  comp.subRow = 0;
  return false;
}

void AssemblyCode(FieldComputation& c) { c.SetNull(); }
void ComponentCode(FieldComputation& c) { c.SetNull(); }
void ComponentCodeIndent(FieldComputation& c) { c.SetNull(); }
void ComponentQuantity(FieldComputation& c) { c.SetNull(); }
void ComponentLevel(FieldComputation& c) { c.SetNull(); }
void HasNoComponent(FieldComputation& c) { c.SetNull(); }
void QtyMakeupColumn(FieldComputation& c) { c.SetNull(); }
void AverageCostPrice(FieldComputation& c) { c.SetNull(); }
void StockTranQuantity(FieldComputation& c) { c.SetNull(); }
void HasBom(FieldComputation& c) { c.SetNull(); }

}  // namespace corvant
