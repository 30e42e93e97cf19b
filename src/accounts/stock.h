// Stock items, the explosion of assemblies into their components (STOCK_COMP) and stock
// transactions.
//
// Codes served: 111 ASSEMBLY_CODE, 112 COMPONENT_CODE, 113 COMPONENT_CODE_INDENT, 114
// COMPONENT_QTY, 115 COMPONENT_LEVEL (STOCK_COMP); 116 HAS_NO_COMPONENT, 118 QTY_MAKEUP, 167
// AVERAGE_COST_PRICE, 308 HAS_BOM (STOCK); 271 QUANTITY (STOCK_TRAN).
//
// Per row: NextComponentRow is the scan's repeat rule for STOCK_COMP (exec/scan.cpp
// RepeatRecord calls it in place of the plain sub-row step). STOCK's work buffer 1 (10802
// bytes) holds two stock records; STOCK_COMP's work buffer 2 (2000 bytes) is the component
// stack, its depth the level, and the multiplier the product of the quantities down to
// the current record (1.0 at the start of every execution). Chains are walked with
// WalkRecordChain (files/record_chain.h).
#pragma once

#include "accounts/compute_context.h"

namespace corvant {

// The next row of STOCK_COMP: true while the table stays on (or has moved to) a record for
// another row, false when the record is done and the scan moves on.
bool NextComponentRow(ComputeContext& cx, TableContext& comp);

void AssemblyCode(FieldComputation& c);         // 111
void ComponentCode(FieldComputation& c);        // 112
void ComponentCodeIndent(FieldComputation& c);  // 113
void ComponentQuantity(FieldComputation& c);    // 114
void ComponentLevel(FieldComputation& c);       // 115
void HasNoComponent(FieldComputation& c);       // 116
void QtyMakeupColumn(FieldComputation& c);      // 118
void AverageCostPrice(FieldComputation& c);     // 167
void StockTranQuantity(FieldComputation& c);    // 271
void HasBom(FieldComputation& c);               // 308

}  // namespace corvant
