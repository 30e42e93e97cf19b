// The demo company: a small UK trading company with a year of trading, used by `make demo`
// and as a realistic fixture. The same calls always give the same company.
#pragma once

#include "company_writer/company_builder.h"

namespace corvant {

// Fills an empty builder with the demo company.
void BuildDemoCompany(CompanyBuilder& company);

}  // namespace corvant
