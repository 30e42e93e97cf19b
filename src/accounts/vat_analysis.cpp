#include "accounts/vat_analysis.h"

namespace corvant {

// One row per split until the analysis is built.
void VatRowCount(ComputeContext&, TableContext& vat) { vat.subRowCount = 1; }
void VatRowValue(ComputeContext&, TableContext&) {}

void VatFlagColumn(FieldComputation& c) { c.SetNull(); }
void VatRowAmount(FieldComputation& c) { c.SetNull(); }
void VatRowBox(FieldComputation& c) { c.SetNull(); }
void VatRowCategory(FieldComputation& c) { c.SetNull(); }
void VatRowName(FieldComputation& c) { c.SetNull(); }
void VatRowCategoryAmount(FieldComputation& c) { c.SetNull(); }
void VatRowInclude(FieldComputation& c) { c.SetNull(); }

}  // namespace corvant
