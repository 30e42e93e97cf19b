/*
 * Gives columns whose value is the row's position, its record number or sub-row, with no byte of
 * the record read.
 */
#include <string>

#include "accounts/computations.h"

namespace corvant {

void RecordNumber(FieldComputation& c) { c.SetNumber(c.table.recordNumber); }
void RecordNumber16(FieldComputation& c) { c.SetNumber(static_cast<std::uint16_t>(c.table.recordNumber)); }
// Record 6 is department 5, undoing the 1 that kDepartments adds.
void DepartmentNumber(FieldComputation& c) { c.SetNumber(static_cast<std::uint16_t>(c.table.recordNumber - 1)); }
void SubRowNumber(FieldComputation& c) { c.SetNumber(c.table.subRow); }
void SubRowPlusOne(FieldComputation& c) { c.SetNumber(c.table.subRow + 1); }
void SubRowTaxCode(FieldComputation& c) { c.SetText("T" + std::to_string(c.table.subRow)); }

}  // namespace corvant
