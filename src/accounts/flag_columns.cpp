#include "accounts/computations.h"

namespace corvant {

void YesNoFlag(FieldComputation& c) { c.SetNull(); }
void YesBlankFlag(FieldComputation& c) { c.SetNull(); }
void NoComputation(FieldComputation& c) { c.SetNull(); }
void WithoutLeadingBlanks(FieldComputation& c) { c.SetNull(); }
void FirstCharacter(FieldComputation& c) { c.SetNull(); }
void EmuMember(FieldComputation& c) { c.SetNull(); }
void BaseCurrency(FieldComputation& c) { c.SetNull(); }
void LeadingNumber(FieldComputation& c) { c.SetNull(); }
void InvertedFlag(FieldComputation& c) { c.SetNull(); }
void EmployerReference(FieldComputation& c) { c.SetNull(); }
void ReconciledFlag(FieldComputation& c) { c.SetNull(); }

}  // namespace corvant
