// Project transactions, the projects of purchase order items, and the depreciation of fixed
// assets.
//
// Codes served: 375 QUANTITY and TAX_AMOUNT (PROJECT_ONLY_TRAN); 377 QTY_COMMITTED_TO_PROJECT,
// 378 PROJECT_REF, 379 PROJECT_NAME, 380 COST_CODE_REF (POP_ITEM); 182 DEP_NEXT (FIXED_ASSET).
// POP_ITEM's partner, when it is reached from PURCHASE_ORDER through link kind 2, is
// cx.tables[c.table.partner]; look-ups by index code use IndexLookup (files/index_file.h) on
// cx.connection->files; RoundAmount is in amounts.h.
#pragma once

#include "accounts/compute_context.h"

namespace corvant {

void ProjectSignedAmount(FieldComputation& c);    // 375
void QtyCommittedToProject(FieldComputation& c);  // 377
void ProjectReference(FieldComputation& c);       // 378
void ProjectName(FieldComputation& c);            // 379
void CostCodeReference(FieldComputation& c);      // 380
void DepNextColumn(FieldComputation& c);          // 182

}  // namespace corvant
