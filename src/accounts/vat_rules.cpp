/*
 * Works out, for one audit-trail split, whether it enters the VAT return, which box rows it gives
 * and which reconciliation flag it shows. The split and the company's settings are gathered into
 * Facts; Include then decides the inclusion, AmountsOf settles net and tax, RowCount says how many
 * row numbers to try, and RowOf turns a row number into a box and amount or into nothing. The
 * steps must run in that order, as the later ones read the earlier results. VatFlag is separate:
 * it uses the same facts but follows vatCash, not vatMode. Nothing is kept between calls.
 */
#include "accounts/vat_rules.h"

#include <cmath>
#include <initializer_list>
#include <optional>

#include "accounts/amounts.h"
#include "accounts/audit_trail.h"

namespace corvant {
namespace {

namespace tt = tran_type;
// RowOf gives these types no row, so a split of one of them can be included and still count no
// rows.
constexpr std::uint8_t kCC = 19, kCD = 20, kCAI = 21, kCAO = 22, kCO = 23;

// Box indexes.
constexpr std::uint16_t kBox1 = 0, kBox2 = 1, kBox4 = 2, kBox6 = 3, kBox7 = 4, kBox8 = 5, kBox9 = 6;

// A set of transaction types as a bit mask, made when compiling, so that the rules' many
// tests of a type against a list cost one bit test each.
consteval std::uint32_t Types(std::initializer_list<std::uint8_t> types) {
  std::uint32_t mask = 0;
  // A listed type of 32 or more would shift past the mask, which stops the build because the
  // function runs only at compile time.
  for (std::uint8_t t : types) mask |= std::uint32_t{1} << t;
  return mask;
}

// The bound comes first because the type is read from a record: shifting by 32 or more would be
// undefined, so such a type is in no set.
bool Is(std::uint8_t type, std::uint32_t types) { return type < 32 && ((types >> type) & 1) != 0; }

// The split's facts the rules test, named as the rules name them.
struct Facts {
  // Both are references, so the split and the company must outlive the Facts made from them.
  const VatSplit& s;
  const VatCompany& c;
  std::uint8_t type;
  std::uint8_t es, ep;
  bool r73, f77, flat, nilRelated, cisMatch;

  Facts(const VatSplit& split, const VatCompany& company)
      : s(split),
        c(company),
        type(split.type),
        es(split.code.euroSales),
        ep(split.code.euroPurchase),
        r73(split.code.reverseCharge),
        f77(split.code.flag77),
        flat(company.FlatRate()),
        // An EC purchase code whose related code carries no VAT.
        nilRelated(split.code.euroPurchase != 0 && split.code.relatedRate <= kAmountTolerance),
        cisMatch(split.type == tt::kPC && split.cisNominal) {}

  // A flat-rate scheme includes these purchases and bank payments for their EC, reverse-charge
  // or flagged codes.
  bool FlatRatePurchaseCode() const { return ep != 0 || r73 || nilRelated || f77; }
};

bool SalesSide(std::uint8_t t) {
  return Is(t, Types({tt::kSI, tt::kSR, tt::kSA, tt::kBR, tt::kCR, tt::kJC, tt::kVR, tt::kSC, tt::kSD, tt::kSP}));
}
bool PurchaseSide(std::uint8_t t) {
  return Is(t, Types({tt::kPI, tt::kPC, tt::kPP, tt::kPA, tt::kPD, tt::kBP, tt::kCP, tt::kJD, tt::kVP, tt::kPR}));
}

// Steps 3 and 4 of the inclusion: by the type's side of the ledger, then the journals.
std::uint16_t IncludeByType(const Facts& f) {
  const std::uint8_t t = f.type;
  if (Is(t, Types({tt::kSI, tt::kSC, tt::kSR, tt::kSA, tt::kSD, tt::kJC, tt::kSP}))) {
    // An EC purchase code on the sales side keeps the split out, and the test comes before the
    // flat-rate one, so it also holds for a flat-rate JC.
    if (f.ep != 0) return 0;
    if (t == tt::kJC && f.flat) return 1;
  } else if (Is(t, Types({tt::kPI, tt::kPC, tt::kPP, tt::kPA, tt::kPD, tt::kJD, tt::kPR}))) {
    // Under a flat rate an ordinary PI, PC or JD is left out; it counts only for a special code or
    // for an account that is a tax control account. This returns before the EC sales test below,
    // which therefore does not apply to these three.
    if (f.flat && Is(t, Types({tt::kJD, tt::kPI, tt::kPC}))) return f.FlatRatePurchaseCode() || f.s.vatControl ? 1 : 0;
    if (f.es != 0) return 0;
  }
  // Bank types are in neither list above, so they arrive here with their codes untested; only
  // IncludeByMode can leave them out.
  if (t != tt::kJD && t != tt::kJC) return 1;
  if (!f.s.vatControl) return 1;
  if (f.ep != 0) return 0;
  return f.es == 0 ? 1 : 0;
}

// Step 2: what each VAT accounting mode leaves out; nullopt goes on to the type's rules.
std::optional<std::uint16_t> IncludeByMode(const Facts& f) {
  const std::uint8_t t = f.type;
  constexpr std::optional<std::uint16_t> kOn;
  // False settles the matter with 0, while true only means the mode has no objection and the
  // type's rules still decide.
  auto onWhen = [](bool on) -> std::optional<std::uint16_t> {
    if (on) return std::nullopt;
    return std::uint16_t{0};
  };
  switch (f.c.vatMode) {
    case 0:
      if (Is(t, Types({tt::kSR, tt::kSA, tt::kPP, tt::kPA, tt::kSP, tt::kPR}))) return 0;
      if (Is(t, Types({tt::kBP, tt::kCP, tt::kVP}))) {
        if (f.flat) return f.FlatRatePurchaseCode() ? 1 : 0;
        return onWhen(f.es == 0);
      }
      if (Is(t, Types({tt::kBR, tt::kCR, tt::kVR}))) return onWhen(f.ep == 0);
      return kOn;
    case 1:
      if (Is(t, Types({tt::kSI, tt::kSC, tt::kSD, tt::kPI, tt::kPC, tt::kPD}))) return 0;
      return kOn;
    case 2:
      switch (t) {
        // In this mode SI and SC go on only with a reverse-charge or EC sales code, and SR only
        // with neither, so the same code never lets both the SI and its SR in. PI and PP are split
        // likewise on the EC purchase code.
        case tt::kSI: case tt::kSC: return onWhen(f.r73 || f.es != 0);
        case tt::kSR: return onWhen(!f.r73 && f.es == 0);
        case tt::kSA: case tt::kSP: return onWhen(f.es == 0);
        case tt::kSD: return onWhen(f.es != 0);
        case tt::kPC:
          // The value 4 marks a PC on the CIS nominal account. It is included, but the tests for
          // include == 1 in RowCount and PurchaseRow fail, so it gets no extra tax or EC rows.
          if (f.cisMatch) return 4;
          return onWhen(f.r73 || f.ep != 0);
        case tt::kPI: return onWhen(f.r73 || f.ep != 0);
        case tt::kPP: return onWhen(!f.r73 && f.ep == 0);
        case tt::kPA: case tt::kBR: case tt::kCR: case tt::kVR: case tt::kPR: return onWhen(f.ep == 0);
        case tt::kPD: return onWhen(f.ep != 0);
        case tt::kBP: case tt::kCP: case tt::kVP:
          if (!f.flat) return onWhen(f.es == 0);
          if (t == tt::kVP && f.r73) return 1;
          return kOn;
        default: return kOn;
      }
    case 3:
      if (Is(t, Types({tt::kSI, tt::kSC, tt::kSD, tt::kPP, tt::kPA, tt::kPD, tt::kPR}))) return 0;
      if (Is(t, Types({tt::kBP, tt::kCP, tt::kVP}))) return onWhen(f.es == 0);
      if (Is(t, Types({tt::kBR, tt::kCR, tt::kVR}))) return onWhen(f.ep == 0);
      return kOn;
    default: return kOn;
  }
}

std::uint16_t Include(const Facts& f) {
  const VatSplit& s = f.s;
  if (!s.code.present || s.code.vatInclude == 0 || s.deleted || s.suppressed) return 0;
  // This tests whether the mode decided at all, not its value: a decided 0 must end here and not
  // fall through to the type's rules.
  if (const auto byMode = IncludeByMode(f)) return *byMode;
  return IncludeByType(f);
}

// The split's net and tax as the return takes them, whether its amounts are negated, and
// whether it gives its second row even without tax.
struct Amounts {
  double net = 0;
  double tax = 0;
  bool negate = false;
  bool force = false;
};

Amounts AmountsOf(const Facts& f) {
  const VatSplit& s = f.s;
  const std::uint8_t t = f.type;
  Amounts a;
  if (SalesSide(t)) {
    a.negate = Is(t, Types({tt::kSC, tt::kSD, tt::kSP}));
    a.net = s.net;
    if (f.es != 0) {
      // An EC sale carries no tax of its own, so the second row has to be forced for its net to
      // reach box 8.
      a.force = true;
    } else if (!f.flat) {
      a.tax = s.tax;
    } else if (f.f77 || s.vatControl) {
      a.tax = s.tax;
    } else if (!f.r73) {
      // Tax stays 0 here because SalesRow works out the flat-rate VAT from the split's own net and
      // tax; without the force, the box 1 row would not be counted.
      a.force = true;
    }
  } else if (PurchaseSide(t)) {
    a.negate = Is(t, Types({tt::kPC, tt::kPD, tt::kPR}));
    a.net = s.net;
    if (f.cisMatch) {
      // A CIS purchase credit keeps its sign, unlike other PC splits, and its net stands in as the
      // tax.
      a.negate = false;
      a.tax = s.net;
    } else if (!f.nilRelated) {
      // With an EC purchase code the tax is notional, from the related code's rate: a net of 50.00
      // at 20 gives 10.00. A related rate of nil leaves it at 0.
      a.tax = f.ep != 0 ? RoundAmount(s.code.relatedRate / 100.0 * s.net, 2) : s.tax;
    }
    if (t == tt::kJD && f.flat && f.r73) a.force = true;
  }
  // Amounts within tolerance become exactly 0, because RowCount compares the tax with 0 directly.
  if (IsZeroAmount(a.tax)) a.tax = 0;
  if (IsZeroAmount(a.net)) a.net = 0;
  return a;
}

// The number of rows the split's type and tax code call for.
std::uint16_t RowCount(const Facts& f, std::uint16_t include, const Amounts& a) {
  const std::uint8_t t = f.type;
  int count = 1;
  if ((a.force || a.tax != 0) && include == 1) {
    // An EC sales code of 2 stays at one row, box 6. A flat-rate sale with code 1 gets a third,
    // for the flat-rate VAT in box 1.
    if (f.es != 2) count = 2;
    if (f.flat && f.es == 1 && Is(t, Types({tt::kJC, tt::kSI, tt::kBR, tt::kVR, tt::kCR, tt::kSC}))) ++count;
  }
  if (f.ep != 0 && include == 1) {
    // An EC purchase doubles the count: with tax, 2 becomes 4 (boxes 7, 9, 2 and 4 for code 1);
    // with a nil related rate, 1 becomes 2 (boxes 7 and 9). A flat-rate scheme drops the last one,
    // the tax reclaimed in box 4.
    count *= 2;
    if (f.flat && !f.nilRelated && f.ep == 1 && Is(t, Types({tt::kJD, tt::kPI, tt::kBP, tt::kVP, tt::kCP, tt::kPC}))) --count;
  }
  // Returning here keeps a flat-rate BP, which is also in the next list, from getting the two
  // extra rows twice.
  if (Is(t, Types({tt::kPI, tt::kPC, tt::kBP})) && f.r73) return static_cast<std::uint16_t>(count + 2);
  if (f.flat && Is(t, Types({tt::kBP, tt::kVP, tt::kCP})) && f.r73) count += 2;
  return static_cast<std::uint16_t>(count);
}

// The flat-rate VAT of a gross amount.
double FlatRateVat(double gross, double percent) {
  // The hundredth is rounded to 4 places before the percentage is applied, so the order affects
  // the pennies: 123.45 at 12.5 gives 1.2345, then 15.43.
  return RoundAmount(RoundAmount(gross / 100.0, 4) * percent, 2);
}

using Row = std::optional<VatRow>;
Row BoxRow(std::uint16_t box, double amount) { return VatRow{box, amount}; }

Row SalesRow(const Facts& f, std::uint16_t include, const Amounts& a, std::uint16_t k) {
  const VatSplit& s = f.s;
  if (f.es != 0) {
    if (include != 1) return std::nullopt;
    if (k == 0) return BoxRow(kBox6, a.net);
    if (k == 1 && f.es != 2) return BoxRow(kBox8, a.net);
    if (k == 2 && f.flat && Is(f.type, Types({tt::kJC, tt::kSI, tt::kBR, tt::kCR, tt::kVR, tt::kSC}))) {
      return BoxRow(kBox1, FlatRateVat(s.tax + a.net, f.c.flatRatePercent));
    }
    return std::nullopt;
  }
  if (k == 0) {
    // A flat-rate sale reports its gross in box 6: net 100 and tax 20 at 10 percent give 120 here
    // and 12.00 in box 1. Flagged and reverse-charge codes report the net.
    const bool gross = f.flat && !f.f77 && !f.r73 && f.ep != 2 && !s.vatControl;
    return BoxRow(kBox6, gross ? s.tax + a.net : a.net);
  }
  if (k == 1) {
    const bool flatVat = f.flat && !f.f77 && f.ep != 2 && !f.r73;
    return BoxRow(kBox1, flatVat ? FlatRateVat(s.tax + a.net, f.c.flatRatePercent) : a.tax);
  }
  return std::nullopt;
}

Row PurchaseRow(const Facts& f, std::uint16_t include, const Amounts& a, std::uint16_t k) {
  const std::uint8_t t = f.type;
  Row row;
  if (f.ep != 0) {
    if (include == 1) {
      if (k == 0) row = BoxRow(kBox7, a.net);
      else if (k == 1) row = BoxRow(f.ep == 2 ? kBox6 : kBox9, a.net);
      else if (k == 2) row = BoxRow(f.ep == 2 ? kBox1 : kBox2, a.tax);
      else if (k == 3) row = BoxRow(kBox4, a.tax);
    }
  } else {
    if (k == 0) row = BoxRow(kBox7, a.net);
    else if (k == 1) row = BoxRow(kBox4, a.tax);
  }
  // The VAT of a reverse-charge purchase is due and reclaimed at once.
  if (f.r73 && (Is(t, Types({tt::kPI, tt::kPC, tt::kBP})) || (f.flat && Is(t, Types({tt::kBP, tt::kVP, tt::kCP}))))) {
    const double vat = RoundAmount(f.s.code.reverseChargeRate * a.net / 100.0, 2);
    if (k == 0) row = BoxRow(kBox1, vat);
    else if (k == 1) row = BoxRow(kBox4, vat);
    else if (k == 2) row = BoxRow(kBox7, a.net);
  }
  return row;
}

// Row k of the split; nothing when no rule names its box. The rules that name no row (a
// journal on a tax control account, a CIS purchase on the CIS nominal account) give the first.
Row RowOf(const Facts& f, std::uint16_t include, const Amounts& a, std::uint16_t k) {
  const VatSplit& s = f.s;
  const std::uint8_t t = f.type;
  if (Is(t, Types({kCC, kCD, kCAI, kCAO, kCO}))) return std::nullopt;
  // The net of a journal on a tax control account is itself VAT, so it goes to a tax box. This
  // must precede the sales-side test, as JC is on that side too.
  if (t == tt::kJC && s.vatControl) {
    if (f.es != 0 || k != 0) return std::nullopt;
    return BoxRow(kBox1, a.net);
  }
  if (SalesSide(t)) return SalesRow(f, include, a, k);
  if (t == tt::kJD && s.vatControl) {
    if (f.es != 0) return std::nullopt;
    if (k == 0) return BoxRow(kBox4, a.net);
    if (k == 1) return BoxRow(kBox2, a.net);
    return std::nullopt;
  }
  // Only the first row is taken over here; a second goes on to PurchaseRow, which puts the CIS net
  // in box 4 unless the code says otherwise. With inclusion 4 and no reverse charge there is no
  // second row.
  if ((t == tt::kPC || t == tt::kJD) && k == 0 && f.c.vatMode != 0 && IsZeroAmount(s.tax) && s.cisNominal) {
    return BoxRow(kBox7, s.net);
  }
  if (PurchaseSide(t)) return PurchaseRow(f, include, a, k);
  return std::nullopt;
}

}  // namespace

// Categories count from 0 here, but AnalyseVat stores them one higher: an SC gives 1, is stored as
// 2 and shows its amount in the second category column, code 207.
std::uint16_t VatCategory(std::uint8_t type) {
  switch (type) {
    case tt::kSI: case tt::kSR: case tt::kPI: case tt::kPP: case tt::kSP: case tt::kPR: return 0;
    case tt::kSC: case tt::kSA: case tt::kSD: case tt::kPC: case tt::kPA: case tt::kPD: return 1;
    case tt::kBP: case tt::kBR: case tt::kCP: case tt::kCR: case tt::kVP: case tt::kVR: return 2;
    case tt::kJD: case tt::kJC: return 3;
    default: return kNoVatCategory;
  }
}

std::uint16_t VatInclude(const VatSplit& split, const VatCompany& company) {
  return Include(Facts(split, company));
}

// Must agree with AnalyseVat's row count, so a change to the loop or its limit in one belongs in
// the other too. Signs do not matter here, so negation is left out.
std::uint16_t VatRowCountOf(const VatSplit& split, const VatCompany& company) {
  const Facts f(split, company);
  const std::uint16_t include = Include(f);
  if (include == 0) return 0;
  const Amounts amounts = AmountsOf(f);
  const std::uint16_t rows = RowCount(f, include, amounts);
  std::uint16_t count = 0;
  for (std::uint16_t k = 0; k < rows && count < kMostVatRows; ++k) {
    if (RowOf(f, include, amounts, k)) ++count;
  }
  return count;
}

VatAnalysis AnalyseVat(const VatSplit& split, const VatCompany& company) {
  const Facts f(split, company);
  VatAnalysis analysis;
  analysis.include = Include(f);
  if (analysis.include == 0) return analysis;
  analysis.category = static_cast<std::uint16_t>(VatCategory(split.type) + 1);
  const Amounts amounts = AmountsOf(f);
  const std::uint16_t rows = RowCount(f, analysis.include, amounts);
  for (std::uint16_t k = 0; k < rows && analysis.rowCount < kMostVatRows; ++k) {
    Row row = RowOf(f, analysis.include, amounts, k);
    // A number without a row is skipped and the next row takes its place, so the stored rows have
    // no gaps and rowCount may be below RowCount's answer.
    if (!row) continue;
    // An SC of net 100 and tax 20 outside a flat rate thus gives -100 in box 6 and -20 in box 1.
    if (amounts.negate) row->amount = -row->amount;
    row->amount += 0.0;  // never a -0
    analysis.rows[analysis.rowCount++] = *row;
  }
  return analysis;
}

char VatFlag(const VatSplit& split, const VatCompany& company) {
  const Facts f(split, company);
  const VatSplit& s = split;
  if (s.deleted || s.suppressed || !s.code.present || s.code.vatInclude == 0) return '-';
  const char y = s.reconciled ? 'R' : 'N';
  const std::uint8_t t = f.type;
  // A range test, so it depends on the numeric order of the types from BP to VR.
  const bool bankOrJournal = t >= tt::kBP && t <= tt::kVR;
  char flag = '-';
  switch (company.vatCash) {
    case 1:
    case 3:
      if (t == tt::kSI || t == tt::kSC) flag = f.es != 0 ? y : '-';
      else if (Is(t, Types({tt::kSR, tt::kSA, tt::kPP, tt::kPA, tt::kSP, tt::kPR}))) flag = f.ep == 0 && f.es == 0 ? y : '-';
      else if (t == tt::kPI) flag = f.ep != 0 ? y : '-';
      else if (t == tt::kPC) flag = f.cisMatch || f.ep != 0 ? y : '-';
      else if (bankOrJournal) flag = y;
      break;
    case 4: {
      // The company's non-VAT code takes the flag from PI, PC and journals, but not from the bank
      // types.
      const bool nonVat = s.code.number == company.nonVatTaxCode;
      if (Is(t, Types({tt::kSR, tt::kSA, tt::kSP}))) flag = f.ep == 0 ? y : '-';
      else if (t == tt::kPI || t == tt::kPC) flag = nonVat ? '-' : y;
      else if (Is(t, Types({tt::kBP, tt::kBR, tt::kCP, tt::kCR, tt::kVP, tt::kVR}))) flag = y;
      else if (t == tt::kJD || t == tt::kJC) flag = nonVat ? '-' : y;
      break;
    }
    default:
      if (Is(t, Types({tt::kSI, tt::kSC, tt::kSD}))) flag = f.ep == 0 ? y : '-';
      else if (Is(t, Types({tt::kPI, tt::kPC, tt::kPD}))) flag = f.es == 0 ? y : '-';
      else if (bankOrJournal) flag = y;
      break;
  }
  // Comes after the switch so that it overrides every scheme: a journal on a tax control account
  // with an EC code is never flagged.
  if ((t == tt::kJD || t == tt::kJC) && s.vatControl && (f.es != 0 || f.ep != 0)) return '-';
  return flag;
}

}  // namespace corvant
