#include "accounts/computations.h"

namespace corvant {

void AccountStatusText(FieldComputation& c) { c.SetNull(); }
void DepartmentName(FieldComputation& c) { c.SetNull(); }
void StockCategoryName(FieldComputation& c) { c.SetNull(); }
void CourierName(FieldComputation& c) { c.SetNull(); }

}  // namespace corvant
