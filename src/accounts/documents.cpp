#include "accounts/documents.h"

namespace corvant {

void PrepareDocument(ComputeContext&, TableContext&) {}
void PrepareDocumentItem(ComputeContext&, TableContext&) {}

void ItemServiceFlag(FieldComputation& c) { c.SetNull(); }
void ItemDescription(FieldComputation& c) { c.SetNull(); }
void ItemStoredField(FieldComputation& c) { c.SetNull(); }
void ItemText(FieldComputation& c) { c.SetNull(); }
void ItemForeignGross(FieldComputation& c) { c.SetNull(); }
void ItemGross(FieldComputation& c) { c.SetNull(); }
void ItemForeignDiscountAmount(FieldComputation& c) { c.SetNull(); }
void ItemDiscountRate(FieldComputation& c) { c.SetNull(); }
void ItemDiscountAmount(FieldComputation& c) { c.SetNull(); }
void DocumentTotal(FieldComputation& c) { c.SetNull(); }
void TaxRateAnalysisColumn(FieldComputation& c) { c.SetNull(); }

}  // namespace corvant
