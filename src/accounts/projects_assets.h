// Project transactions, the projects of purchase order items (projects_assets.cpp), and the
// depreciation of fixed assets (depreciation.cpp).
//
// Codes served: 375 QUANTITY and TAX_AMOUNT (PROJECT_ONLY_TRAN); 377 QTY_COMMITTED_TO_PROJECT,
// 378 PROJECT_REF, 379 PROJECT_NAME, 380 COST_CODE_REF (POP_ITEM); 182 DEP_NEXT (FIXED_ASSET).
#pragma once

#include <cstdint>
#include <optional>

#include "accounts/compute_context.h"

namespace corvant {

void ProjectSignedAmount(FieldComputation& c);    // 375
void QtyCommittedToProject(FieldComputation& c);  // 377
void ProjectReference(FieldComputation& c);       // 378
void ProjectName(FieldComputation& c);            // 379
void CostCodeReference(FieldComputation& c);      // 380
void DepNextColumn(FieldComputation& c);          // 182

// The next monthly depreciation of a fixed asset of that cost, method (1 straight line, 2
// reducing balance, 3 write off; any other gives 0), yearly rate in percent and net book
// value. Nothing (NULL) when a value the method uses, or the result, is not a finite number.
std::optional<double> DepNext(double cost, std::int16_t method, double rate, double book);

}  // namespace corvant
