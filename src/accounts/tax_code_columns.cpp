#include "accounts/computations.h"

namespace corvant {

void TaxCodeRate(FieldComputation& c) { c.SetNull(); }
void TaxCodeFlag(FieldComputation& c) { c.SetNull(); }
void TaxCodeRelatedCode(FieldComputation& c) { c.SetNull(); }
void TaxCodeRelatedRate(FieldComputation& c) { c.SetNull(); }
void TaxCodeDescription(FieldComputation& c) { c.SetNull(); }
void TaxCodeReverseCharge(FieldComputation& c) { c.SetNull(); }
void TaxCodeText(FieldComputation& c) { c.SetNull(); }

}  // namespace corvant
