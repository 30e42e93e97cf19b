// The computations of the computed columns, by concern, each in the file named above its
// group. Each takes the field being computed (FieldComputation, accounts/compute_context.h)
// and stores its value; the codes each serves are given with it. The dispatch table that
// maps codes to these functions is in computed_column.cpp.
#pragma once

#include "accounts/compute_context.h"

namespace corvant {

// --- record_number_columns.cpp: record and sub-row numbers ---------------------------------
void RecordNumber(FieldComputation& c);       // 2: the current record number
void RecordNumber16(FieldComputation& c);     // 3: the same, 16-bit
void DepartmentNumber(FieldComputation& c);   // 4: the record number - 1 (department 0 is record 1)
void SubRowNumber(FieldComputation& c);       // 102, 161: the sub-row (tax code, period)
void SubRowPlusOne(FieldComputation& c);      // 23: CAT_TITLE.CATEGORY
void SubRowTaxCode(FieldComputation& c);      // 101: "T%d" of the sub-row

// --- chart_columns.cpp: charts of accounts ---------------------------------------------------
void CategoryChart(FieldComputation& c);           // 21: the chart the CATEGORY row comes from
void CategoryNumber(FieldComputation& c);          // 22: category 1-9 of the layout line
void CategoryTitle(FieldComputation& c);           // 24: CAT_TITLE.TITLE of the sub-row
void CategoryAssetLiability(FieldComputation& c);  // 25: lines 71-80 of categories 6 and 7

// --- company_columns.cpp: the company's settings and the financial calendar -----------------
void PeriodDescription(FieldComputation& c);   // 162
void CompactAddress(FieldComputation& c);      // 121-125: the n-th non-empty address line
void LayoutName(FieldComputation& c);          // 251
void LayoutAddress(FieldComputation& c);       // 252-256
void EndOfReport(FieldComputation& c);         // 171
void StartMonth(FieldComputation& c);          // 176
void FinancialYear(FieldComputation& c);       // 177
void ControlAccountColumn(FieldComputation& c);  // 310-324
void WithoutBraces(FieldComputation& c);       // 398
void CurrencyNumber(FieldComputation& c);      // 183

// --- tax_code_columns.cpp: the tax code table and tax code columns --------------------------
void TaxCodeRate(FieldComputation& c);          // 103
void TaxCodeFlag(FieldComputation& c);          // 104, 105, 106: VAT_INCLUDE, EURO_SALES, EURO_PURCHASE
void TaxCodeRelatedCode(FieldComputation& c);   // 107
void TaxCodeRelatedRate(FieldComputation& c);   // 108
void TaxCodeDescription(FieldComputation& c);   // 109
void TaxCodeReverseCharge(FieldComputation& c); // 392
void TaxCodeText(FieldComputation& c);          // 110: "T%d" of the u16 at the offset, 65535 empty

// --- lookup_columns.cpp: names looked up in other files --------------------------------------
void AccountStatusText(FieldComputation& c);   // 15
void DepartmentName(FieldComputation& c);      // 119
void StockCategoryName(FieldComputation& c);   // 166
void CourierName(FieldComputation& c);         // 330

// --- flag_columns.cpp: flags and simple transforms of the stored bytes ----------------------
void YesNoFlag(FieldComputation& c);            // 46: PAID_FLAG
void YesBlankFlag(FieldComputation& c);         // 53: PRINTED, POSTED
void NoComputation(FieldComputation& c);        // 54: DEPOSIT_FLAG, an empty text
void WithoutLeadingBlanks(FieldComputation& c); // 306
void FirstCharacter(FieldComputation& c);       // 307
void EmuMember(FieldComputation& c);            // 350: bit 0
void BaseCurrency(FieldComputation& c);         // 351: bit 1
void LeadingNumber(FieldComputation& c);        // 381
void InvertedFlag(FieldComputation& c);         // 389
void EmployerReference(FieldComputation& c);    // 390
void ReconciledFlag(FieldComputation& c);       // 397

// --- computed_column_texts.cpp: coded values shown as the application's texts ---------------
void CodedText(FieldComputation& c);      // 1, 5, 11-14, 131-138, 181, 203, 211-214, 373, 374,
                                          // 383-388, 391, 395, 396, 399, 400, 401
void StatementText(FieldComputation& c);  // 52: the ledger text of the split's type

// --- audit_amounts.cpp: signed amounts, outstanding and payment amounts, report dates ------
void SplitSignedAmount(FieldComputation& c);        // 59
void SplitGross(FieldComputation& c);               // 63
void SplitForeignGross(FieldComputation& c);        // 353
void HeaderSignedAmount(FieldComputation& c);       // 73
void HeaderGross(FieldComputation& c);              // 77
void HeaderForeignGross(FieldComputation& c);       // 352
void HeaderBankAmount(FieldComputation& c);         // 79
void HeaderForeignBankAmount(FieldComputation& c);  // 354
void HeaderOutstanding(FieldComputation& c);        // 66
void HeaderPayment(FieldComputation& c);            // 67
void SplitOutstanding(FieldComputation& c);         // 68
void SplitPayment(FieldComputation& c);             // 69
void HeaderDateFlag(FieldComputation& c);           // 163
void SplitDateFlag(FieldComputation& c);            // 168
void ReportDateFrom(FieldComputation& c);           // 164
void ReportDateTo(FieldComputation& c);             // 165
void DateBroughtForward(FieldComputation& c);       // 169
void CisReconciled(FieldComputation& c);            // 382

// --- audit_header_fields.cpp: a split's header fields, the header's account and bank -------
void SplitHeaderInvRef(FieldComputation& c);        // 48
void SplitHeaderAccountRef(FieldComputation& c);    // 49
void SplitHeaderBankCode(FieldComputation& c);      // 50
void HeaderAccountRef(FieldComputation& c);         // 80
void HeaderBankName(FieldComputation& c);           // 65
void HeaderTranNumber(FieldComputation& c);         // 371, 372

// --- audit_journal.cpp: the double-entry lines of AUDIT_JOURNAL, AUDIT_HISTORY_JOURNAL -----
void JournalNominalCode(FieldComputation& c);   // 31
void JournalAmount(FieldComputation& c);        // 35, 36

// --- bank_statement.cpp: BANK_STATEMENT_LINE --------------------------------------------------
void BankStatementAmount(FieldComputation& c);  // 376

}  // namespace corvant
