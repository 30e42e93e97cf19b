// The rules of the VAT return for one audit-trail split, as pure functions of what the split,
// its tax code, its header and the company's VAT settings say: whether the split takes part in
// the return, the rows it gives (each naming a box and an amount) and the VAT reconciliation
// flag. vat_analysis.cpp gathers the inputs from the records and presents the results as the
// columns of AUDIT_VAT and VAT_FLAG.
#pragma once

#include <array>
#include <cstdint>

namespace corvant {

// Box indexes 0-6 stand for the boxes 1, 2, 4, 6, 7, 8 and 9 of the return.
inline constexpr std::array<std::uint16_t, 7> kVatBoxNumbers = {1, 2, 4, 6, 7, 8, 9};
inline constexpr std::uint16_t kNoVatCategory = 255;
inline constexpr std::size_t kMostVatRows = 6;

// The tax code of a split as the rules read it; `present` is false for a split without a code
// (0xFFFFFFFF) or with a number outside the table of 100 codes.
struct VatTaxCode {
  bool present = false;
  std::uint32_t number = 0;
  std::uint8_t vatInclude = 0;
  std::uint8_t euroSales = 0;      // ES: 1 or 2 when set
  std::uint8_t euroPurchase = 0;   // EP: 1 or 2 when set
  bool reverseCharge = false;      // R73
  bool flag77 = false;             // F77
  // The rate of the related code (0 when RELATED_CODE is outside 0-99) and the rate the
  // reverse-charge rows use (the related code's, code 1's when it is outside 0-99).
  double relatedRate = 0;
  double reverseChargeRate = 0;
};

struct VatSplit {
  std::uint8_t type = 0;
  double net = 0;                  // N
  double tax = 0;                  // T
  bool deleted = false;            // the split's DELETED_FLAG
  bool suppressed = false;         // its header's suppression word
  bool reconciled = false;         // the split's VAT reconciled byte
  VatTaxCode code;
  bool vatControl = false;         // posted to the sales or purchase tax control account
  bool cisNominal = false;         // posted to the CIS control nominal account
};

struct VatCompany {
  std::uint16_t vatMode = 0;       // 0 standard, 1 and 2 cash accounting, 3 (VAT_CASH 4)
  std::uint8_t vatCash = 0;        // the company's VAT scheme byte
  double flatRatePercent = 0;
  std::uint16_t nonVatTaxCode = 0;
  bool FlatRate() const { return vatCash == 2 || vatCash == 3; }
};

// 0 invoice (SI SR PI PP SP PR), 1 credit (SC SA SD PC PA PD), 2 bank (BP BR CP CR VP VR),
// 3 journal (JD JC), kNoVatCategory for any other type.
std::uint16_t VatCategory(std::uint8_t type);

// 0 excluded, 1 included, 4 included as a CIS purchase credit.
std::uint16_t VatInclude(const VatSplit& split, const VatCompany& company);

struct VatRow {
  std::uint16_t boxIndex = 0;      // 0-6
  double amount = 0;               // signed as the return adds it up
};

// What the split contributes to the return: its rows in order (none when it is excluded).
struct VatAnalysis {
  std::uint16_t include = 0;
  std::uint16_t category = 0;      // 1 + VatCategory (kNoVatCategory + 1 for other types)
  std::uint16_t rowCount = 0;
  std::array<VatRow, kMostVatRows> rows{};
};

// The rows come from the number the split's type and tax code call for; a row for which no
// rule names a box is left out rather than repeating the row before it (which would count an
// amount twice), so every row shown carries its own box and amount.
VatAnalysis AnalyseVat(const VatSplit& split, const VatCompany& company);

// The number of rows AnalyseVat gives the split, without the rows themselves.
std::uint16_t VatRowCountOf(const VatSplit& split, const VatCompany& company);

// 'R' reconciled, 'N' not reconciled, '-' cannot be reconciled.
char VatFlag(const VatSplit& split, const VatCompany& company);

}  // namespace corvant
