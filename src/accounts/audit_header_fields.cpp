#include "accounts/computations.h"

namespace corvant {

void SplitHeaderInvRef(FieldComputation& c) { c.SetNull(); }
void SplitHeaderAccountRef(FieldComputation& c) { c.SetNull(); }
void SplitHeaderBankCode(FieldComputation& c) { c.SetNull(); }
void HeaderAccountRef(FieldComputation& c) { c.SetNull(); }
void HeaderBankName(FieldComputation& c) { c.SetNull(); }
void HeaderTranNumber(FieldComputation& c) { c.SetNull(); }

}  // namespace corvant
