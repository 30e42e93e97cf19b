#include "accounts/computations.h"

namespace corvant {

void SplitSignedAmount(FieldComputation& c) { c.SetNull(); }
void SplitGross(FieldComputation& c) { c.SetNull(); }
void SplitForeignGross(FieldComputation& c) { c.SetNull(); }
void HeaderSignedAmount(FieldComputation& c) { c.SetNull(); }
void HeaderGross(FieldComputation& c) { c.SetNull(); }
void HeaderForeignGross(FieldComputation& c) { c.SetNull(); }
void HeaderBankAmount(FieldComputation& c) { c.SetNull(); }
void HeaderForeignBankAmount(FieldComputation& c) { c.SetNull(); }
void HeaderOutstanding(FieldComputation& c) { c.SetNull(); }
void HeaderPayment(FieldComputation& c) { c.SetNull(); }
void SplitOutstanding(FieldComputation& c) { c.SetNull(); }
void SplitPayment(FieldComputation& c) { c.SetNull(); }
void HeaderDateFlag(FieldComputation& c) { c.SetNull(); }
void SplitDateFlag(FieldComputation& c) { c.SetNull(); }
void ReportDateFrom(FieldComputation& c) { c.SetNull(); }
void ReportDateTo(FieldComputation& c) { c.SetNull(); }
void DateBroughtForward(FieldComputation& c) { c.SetNull(); }
void CisReconciled(FieldComputation& c) { c.SetNull(); }

}  // namespace corvant
