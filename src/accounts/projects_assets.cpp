#include "accounts/projects_assets.h"

namespace corvant {

void ProjectSignedAmount(FieldComputation& c) { c.SetNull(); }
void QtyCommittedToProject(FieldComputation& c) { c.SetNull(); }
void ProjectReference(FieldComputation& c) { c.SetNull(); }
void ProjectName(FieldComputation& c) { c.SetNull(); }
void CostCodeReference(FieldComputation& c) { c.SetNull(); }
void DepNextColumn(FieldComputation& c) { c.SetNull(); }

}  // namespace corvant
