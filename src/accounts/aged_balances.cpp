#include "accounts/aged_balances.h"

namespace corvant {

void AgedBalances(ComputeContext&, TableContext&) {}

void AgedBalanceColumn(FieldComputation& c) { c.SetNull(); }
void HeaderPaidStatus(FieldComputation& c) { c.SetNull(); }
void SplitPaidStatus(FieldComputation& c) { c.SetNull(); }
void HeaderBankFlag(FieldComputation& c) { c.SetNull(); }
void SplitBankFlag(FieldComputation& c) { c.SetNull(); }

}  // namespace corvant
