#include "accounts/computations.h"

namespace corvant {

void JournalNominalCode(FieldComputation& c) { c.SetNull(); }
void JournalAmount(FieldComputation& c) { c.SetNull(); }

}  // namespace corvant
