// Aged balances of audit headers and splits, their paid status and the bank reconciliation
// flag of the audit tables.
//
// Codes served: 81-83 and 91-98 AGED_BALANCE ... AGED_CUM_90, 360-370 FOREIGN_AGED_BALANCE ...
// FOREIGN_AGED_CUM_90 (AUDIT_HEADER, AUDIT_SPLIT); 47 PAID_STATUS of the headers, 56
// PAID_STATUS of the split tables; 45 BANK_FLAG of the headers, 51 BANK_FLAG of the split
// tables (the flag of the split's audit header).
//
// Per record: AgedBalances runs for each record of AUDIT_HEADER and AUDIT_SPLIT when a column
// the statement uses needs the block (table.needs.agedBalances; the dispatch table marks the
// aged columns and PAID_STATUS of those two tables). The block is the table's work buffer 2
// (228 bytes); PrepareTableContexts stores the ageing date (AGEDDATE, or today) and the
// payment date (PYMTDATE) at its start. The split's audit header, for code 51, is
// SplitHeader(cx, table) (record_preparation.h); RoundAmount is in amounts.h.
#pragma once

#include "accounts/compute_context.h"

namespace corvant {

// Fills the aged balances block of the table's current record.
void AgedBalances(ComputeContext& cx, TableContext& table);

void AgedBalanceColumn(FieldComputation& c);  // 81-83, 91-98, 360-370
void HeaderPaidStatus(FieldComputation& c);   // 47
void SplitPaidStatus(FieldComputation& c);    // 56
void HeaderBankFlag(FieldComputation& c);     // 45
void SplitBankFlag(FieldComputation& c);      // 51

}  // namespace corvant
