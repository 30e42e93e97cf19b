#include "accounts/computations.h"

namespace corvant {

void CategoryChart(FieldComputation& c) { c.SetNull(); }
void CategoryNumber(FieldComputation& c) { c.SetNull(); }
void CategoryTitle(FieldComputation& c) { c.SetNull(); }
void CategoryAssetLiability(FieldComputation& c) { c.SetNull(); }

}  // namespace corvant
