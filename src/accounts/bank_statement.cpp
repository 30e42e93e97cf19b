#include "accounts/computations.h"

namespace corvant {

void BankStatementAmount(FieldComputation& c) { c.SetNull(); }

}  // namespace corvant
