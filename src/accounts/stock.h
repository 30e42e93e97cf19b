// Stock items, the explosion of assemblies into their components (STOCK_COMP) and stock
// transactions.
//
// Codes served: 111 ASSEMBLY_CODE, 112 COMPONENT_CODE, 113 COMPONENT_CODE_INDENT, 114
// COMPONENT_QTY, 115 COMPONENT_LEVEL (STOCK_COMP, component_explosion.cpp); 116
// HAS_NO_COMPONENT, 118 QTY_MAKEUP, 167 AVERAGE_COST_PRICE, 308 HAS_BOM (STOCK); 271 QUANTITY
// (STOCK_TRAN) (stock.cpp).
//
// STOCK_COMP gives one row per component of an assembly at every level, depth first: a
// component's row is followed by the rows of its own components, one level deeper, down to
// level 99. A component already being exploded above the row (an assembly that contains
// itself) is listed but not exploded again, nor is one that the stock index cannot find.
// The explosion's state is the table's ComponentExplosion and multiplier (row_context.h).
#pragma once

#include <cstdint>

#include "accounts/compute_context.h"

namespace corvant {

// The scan's repeat rule for STOCK_COMP (exec/scan.cpp RepeatRecord): moves to the next row of
// the current assembly's explosion, loading a sub-assembly's record into the buffer as it
// descends and the assembly's back as it returns. True while the assembly has another row;
// false when it is done (the buffer then holds the assembly again, at level 0).
bool NextComponentRow(ComputeContext& cx, TableContext& comp);

// For a row rebuilt from its record locator: with the assembly's record in the buffer, moves
// to row `row` of its explosion (ComponentExplosion::row, which the locator keeps).
void SeekComponentRow(ComputeContext& cx, TableContext& comp, std::uint32_t row);

// Whether the field is one of STOCK_COMP's explosion columns, which read no more of the record
// in the buffer than the item's code and component slots: [0, kComponentSlotsEnd).
bool ReadsCodeAndSlots(const FieldContext& field);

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
