// The VAT return rules of a split over the combinations a company file rarely holds all of:
// the four VAT accounting modes, EC sales and purchase codes, reverse charge, nil-rated
// related codes, flat rate, journals on the tax control accounts, CIS purchases; and the VAT
// reconciliation flag by VAT scheme.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "accounts/vat_rules.h"

namespace corvant {
namespace {

// Values of a split's type field. CC serves as a type outside the VAT categories: its split counts
// as included yet yields no row.
constexpr std::uint8_t SI = 1, SC = 2, SR = 3, PI = 6, PC = 7, PP = 8, BP = 11, BR = 12, JD = 15, JC = 16, CC = 19;

// A code that is present and inside the return, from which the other builders start. The rate of
// 20 is set on each code, but the expected rows draw on it only where reverseCharge is on: net
// 1000 then gives VAT of 200.
VatTaxCode Code(std::uint32_t number = 1) {
  VatTaxCode c;
  c.present = true;
  c.number = number;
  c.vatInclude = 1;
  c.reverseChargeRate = 20;
  return c;
}
VatTaxCode EcSales(std::uint8_t es) {
  VatTaxCode c = Code(4);
  c.euroSales = es;
  return c;
}
// The rate is a percentage of the net: 100 at 20 gives 20, expected in box 4 and again in box 2
// for kind 1 or box 1 for kind 2. A rate of 0 drops both VAT rows.
VatTaxCode EcPurchase(std::uint8_t ep, double relatedRate) {
  VatTaxCode c = Code(8);
  c.euroPurchase = ep;
  c.relatedRate = relatedRate;
  return c;
}
VatTaxCode ReverseCharge() {
  VatTaxCode c = Code(20);
  c.reverseCharge = true;
  return c;
}

// Amounts are given positive for credits too, since the analysis itself applies the sign: a sales
// credit of 100 is expected as -100 in box 6. Flags keep their defaults until With sets one.
VatSplit Split(std::uint8_t type, double net, double tax, VatTaxCode code = Code()) {
  VatSplit s;
  s.type = type;
  s.net = net;
  s.tax = tax;
  s.code = code;
  return s;
}

// flatPercent matters in the cases with vatCash 2, where it applies to the gross: 12.5 percent of
// 117.5 is 14.6875, expected as 14.69.
VatCompany Scheme(std::uint8_t vatCash, std::uint16_t mode, double flatPercent = 0) {
  VatCompany c;
  c.vatCash = vatCash;
  c.vatMode = mode;
  c.flatRatePercent = flatPercent;
  return c;
}
const VatCompany kStandard = Scheme(0, 0);

using Rows = std::vector<std::pair<int, double>>;  // (box number, amount)

// A row stores an index into kVatBoxNumbers, not the box number itself. Entries past rowCount are
// not read. The order is kept and later compared, so rows in another order fail the test even when
// the amounts agree.
Rows RowsOf(const VatAnalysis& a) {
  Rows rows;
  for (std::size_t k = 0; k < a.rowCount; ++k) rows.emplace_back(kVatBoxNumbers[a.rows[k].boxIndex], a.rows[k].amount);
  return rows;
}

// include is a number rather than a bool because the CIS purchase credit expects 4, where the
// other splits expect 0 or 1.
struct Case {
  const char* name;
  VatSplit split;
  VatCompany company;
  int include;
  Rows rows;
};

// Works on a copy, so a split shared by several cases stays as it was. The pointer to member lets
// one helper set whichever flag a case names.
VatSplit With(VatSplit s, bool VatSplit::*flag) {
  s.*flag = true;
  return s;
}

TEST(VatRules, RowsOfEachKindOfSplit) {
  VatTaxCode excluded = Code(9);
  excluded.vatInclude = 0;
  const Case cases[] = {
      {"sales invoice with tax", Split(SI, 100, 17.5), kStandard, 1, {{6, 100}, {1, 17.5}}},
      {"sales invoice without tax", Split(SI, 100, 0), kStandard, 1, {{6, 100}}},
      {"sales credit, negated", Split(SC, 100, 17.5), kStandard, 1, {{6, -100}, {1, -17.5}}},
      {"purchase credit, negated", Split(PC, 100, 17.5), kStandard, 1, {{7, -100}, {4, -17.5}}},
      {"bank receipt", Split(BR, 40, 8), kStandard, 1, {{6, 40}, {1, 8}}},
      {"code outside the return", Split(SI, 100, 17.5, excluded), kStandard, 0, {}},
      {"no code", Split(SI, 100, 17.5, VatTaxCode{}), kStandard, 0, {}},
      {"deleted split", With(Split(SI, 100, 17.5), &VatSplit::deleted), kStandard, 0, {}},
      {"suppressed header", With(Split(SI, 100, 17.5), &VatSplit::suppressed), kStandard, 0, {}},
      {"receipt under standard accounting", Split(SR, 117.5, 0), kStandard, 0, {}},
      {"flat rate: gross sales and the flat-rate VAT", Split(SI, 100, 17.5), Scheme(2, 0, 12.5), 1,
       {{6, 117.5}, {1, 14.69}}},
      {"EC sale", Split(SI, 100, 0, EcSales(1)), kStandard, 1, {{6, 100}, {8, 100}}},
      {"EC sale of the second kind: no box 8", Split(SI, 100, 0, EcSales(2)), kStandard, 1, {{6, 100}}},
      {"EC sale under flat rate", Split(SI, 100, 0, EcSales(1)), Scheme(2, 0, 10), 1, {{6, 100}, {8, 100}, {1, 10}}},
      // The VAT of an EC acquisition comes from the related code's rate, not the invoice.
      {"EC purchase", Split(PI, 100, 0, EcPurchase(1, 20)), kStandard, 1, {{7, 100}, {9, 100}, {2, 20}, {4, 20}}},
      {"EC purchase of the second kind", Split(PI, 100, 0, EcPurchase(2, 20)), kStandard, 1,
       {{7, 100}, {6, 100}, {1, 20}, {4, 20}}},
      {"EC purchase at a nil rate", Split(PI, 100, 0, EcPurchase(1, 0)), kStandard, 1, {{7, 100}, {9, 100}}},
      {"reverse charge", Split(PI, 1000, 0, ReverseCharge()), kStandard, 1, {{1, 200}, {4, 200}, {7, 1000}}},
      // With tax on the invoice as well the count calls for a fourth row that no rule names.
      {"reverse charge with tax", Split(PI, 1000, 200, ReverseCharge()), kStandard, 1,
       {{1, 200}, {4, 200}, {7, 1000}}},
      {"journal credit", Split(JC, 50, 0), kStandard, 1, {{6, 50}}},
      {"journal debit to the tax control account", With(Split(JD, 30, 0), &VatSplit::vatControl), kStandard, 1,
       {{4, 30}}},
      {"journal credit to the tax control account", With(Split(JC, 30, 0), &VatSplit::vatControl), kStandard, 1,
       {{1, 30}}},
      {"a type of no category gives no row", Split(CC, 10, 0), kStandard, 1, {}},
      {"cash accounting: no invoice", Split(SI, 100, 17.5), Scheme(1, 2), 0, {}},
      {"cash accounting: the receipt", Split(SR, 100, 17.5), Scheme(1, 2), 1, {{6, 100}, {1, 17.5}}},
      {"cash accounting: the payment", Split(PP, 100, 17.5), Scheme(1, 1), 1, {{7, 100}, {4, 17.5}}},
      {"cash accounting: an EC sale invoice", Split(SI, 100, 0, EcSales(1)), Scheme(1, 2), 1, {{6, 100}, {8, 100}}},
      {"VAT_CASH 4: no invoice", Split(SI, 100, 17.5), Scheme(4, 3), 0, {}},
      {"VAT_CASH 4: the receipt", Split(SR, 100, 17.5), Scheme(4, 3), 1, {{6, 100}, {1, 17.5}}},
      {"VAT_CASH 4: an EC bank payment", Split(BP, 100, 0, EcSales(1)), Scheme(4, 3), 0, {}},
      // A subcontractor's credit on the CIS nominal account: its net, not negated.
      {"CIS purchase credit", With(Split(PC, 100, 0), &VatSplit::cisNominal), Scheme(1, 2), 4, {{7, 100}}},
  };
  for (const Case& c : cases) {
    // The amounts are compared as exact doubles, so the flat-rate VAT passes only if the analysis
    // has rounded it to two places; 14.6875 would fail against 14.69.
    const VatAnalysis a = AnalyseVat(c.split, c.company);
    EXPECT_EQ(a.include, c.include) << c.name;
    // VatInclude and VatRowCountOf each answer part of the question on their own, and must agree
    // with the full analysis for each case.
    EXPECT_EQ(VatInclude(c.split, c.company), c.include) << c.name;
    EXPECT_EQ(RowsOf(a), c.rows) << c.name;
    EXPECT_EQ(VatRowCountOf(c.split, c.company), a.rowCount) << c.name;
  }
}

TEST(VatRules, CategoryOfEachType) {
  EXPECT_EQ(AnalyseVat(Split(SI, 1, 0), kStandard).category, 1);
  EXPECT_EQ(AnalyseVat(Split(SC, 1, 0), kStandard).category, 2);
  EXPECT_EQ(AnalyseVat(Split(BR, 1, 0), kStandard).category, 3);
  EXPECT_EQ(AnalyseVat(Split(JC, 1, 0), kStandard).category, 4);
  EXPECT_EQ(VatCategory(CC), kNoVatCategory);
}

// Three results are expected: N for a split that belongs to the reconciliation and is not yet
// reconciled, R for one that is, and - for one that has no place in it. The scheme decides: a
// plain invoice gives N under standard accounting but - under cash accounting, where an EC sale
// invoice still gives N.
TEST(VatRules, ReconciliationFlagByScheme) {
  // Used again below with the deleted and suppressed flags added, to show that either one outranks
  // reconciled and turns R into -.
  VatSplit reconciled = With(Split(SI, 100, 17.5), &VatSplit::reconciled);
  VatTaxCode excluded = Code();
  excluded.vatInclude = 0;
  VatCompany vatCash4 = Scheme(4, 3);
  // Matches the number of Code(9) in the purchase case below, which therefore gives -, while the
  // purchase on the default code 1 gives N.
  vatCash4.nonVatTaxCode = 9;
  struct FlagCase {
    const char* name;
    VatSplit split;
    VatCompany company;
    char flag;
  };
  const FlagCase cases[] = {
      {"invoice, not reconciled", Split(SI, 100, 17.5), kStandard, 'N'},
      {"invoice, reconciled", reconciled, kStandard, 'R'},
      {"code outside the return", Split(SI, 100, 17.5, excluded), kStandard, '-'},
      {"no code", Split(SI, 100, 17.5, VatTaxCode{}), kStandard, '-'},
      {"deleted", With(reconciled, &VatSplit::deleted), kStandard, '-'},
      {"suppressed header", With(reconciled, &VatSplit::suppressed), kStandard, '-'},
      {"receipt", Split(SR, 100, 0), kStandard, '-'},
      {"EC purchase code on a sale", Split(SI, 100, 0, EcPurchase(1, 20)), kStandard, '-'},
      {"bank payment", Split(BP, 100, 0), kStandard, 'N'},
      {"cash accounting: an invoice", Split(SI, 100, 17.5), Scheme(1, 2), '-'},
      {"cash accounting: an EC sale", Split(SI, 100, 0, EcSales(1)), Scheme(1, 2), 'N'},
      {"cash accounting: a receipt", Split(SR, 100, 0), Scheme(3, 2), 'N'},
      {"cash accounting: a CIS credit", With(Split(PC, 100, 0), &VatSplit::cisNominal), Scheme(1, 2), 'N'},
      {"VAT_CASH 4: a purchase on the non-VAT code", Split(PI, 100, 0, Code(9)), vatCash4, '-'},
      {"VAT_CASH 4: a purchase", Split(PI, 100, 17.5), vatCash4, 'N'},
      {"VAT_CASH 4: a journal", Split(JD, 100, 0), vatCash4, 'N'},
      {"journal to the tax control account on an EC code",
       With(Split(JD, 100, 0, EcSales(1)), &VatSplit::vatControl), kStandard, '-'},
  };
  for (const FlagCase& c : cases) EXPECT_EQ(VatFlag(c.split, c.company), c.flag) << c.name;
}

}  // namespace
}  // namespace corvant
