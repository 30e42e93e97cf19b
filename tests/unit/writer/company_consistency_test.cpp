// Whole companies checked link by link: the demo company and synthetic companies must hold
// every chain the driver follows, each record exactly once and without loops, with amounts
// paid that match their usages. Offsets are those of the record layouts, written out here.
#include <map>
#include <set>

#include "company_writer/company_builder.h"
#include "company_writer/demo_company.h"
#include "company_writer/synthetic_company.h"
#include "writer_test_support.h"

namespace corvant {
namespace {
using namespace writer_test;

// A file of fixed-length records held in memory.
struct Records {
  Records(const std::filesystem::path& path, std::size_t recordLength) : bytes(ReadAll(path)), length(recordLength) {
    EXPECT_EQ(bytes.size() % length, 0u) << path;
  }
  std::size_t count() const { return bytes.size() / length; }
  std::vector<unsigned char> at(std::size_t n) const { return {bytes.begin() + static_cast<std::ptrdiff_t>((n - 1) * length),
                                                               bytes.begin() + static_cast<std::ptrdiff_t>(n * length)}; }
  std::vector<unsigned char> bytes;
  std::size_t length;
};

bool IsSales(int t) { return (t >= 1 && t <= 5) || t == 24; }
bool IsPurchase(int t) { return (t >= 6 && t <= 10) || t == 25; }

void CheckCompany(const std::filesystem::path& dir) {
  const Records headers(dir / "HEADER.DTA", 669), splits(dir / "SPLITS.DTA", 388), usages(dir / "USAGE.DTA", 218);
  const Records sales(dir / "SALES.DTA", 3683), purchases(dir / "PURCHASE.DTA", 3683), nominals(dir / "NOMINAL.DTA", 1064);
  const auto control = RecordAt(dir / "ACCOUNT.DTA", 10467, 1);
  EXPECT_EQ(U32At(control, 72), headers.count());
  EXPECT_EQ(U32At(control, 80), splits.count());

  // Header -> first split -> next split; split -> header; each split in one header.
  std::vector<int> splitSeen(splits.count() + 1, 0);
  for (std::size_t h = 1; h <= headers.count(); ++h) {
    auto hr = headers.at(h);
    EXPECT_EQ(U32At(hr, 224), h == headers.count() ? 0u : h + 1) << "header " << h;
    std::uint32_t n = 0;
    double net = 0;
    for (std::uint32_t s = U32At(hr, 204); s != 0; s = U32At(splits.at(s), 179)) {
      ASSERT_LE(s, splits.count()) << "header " << h;
      ASSERT_EQ(splitSeen[s]++, 0) << "split " << s << " reached twice";
      EXPECT_EQ(U32At(splits.at(s), 175), h);
      EXPECT_EQ(splits.at(s)[0], hr[0]);
      net += DoubleAt(splits.at(s), 119);
      ++n;
    }
    EXPECT_GE(n, 1u) << "header " << h;
    EXPECT_EQ(U32At(hr, 212), n) << "header " << h;
    EXPECT_NEAR(DoubleAt(hr, 152), net, 0.005) << "header " << h;
  }
  for (std::size_t s = 1; s <= splits.count(); ++s) ASSERT_EQ(splitSeen[s], 1) << "split " << s;

  // Ledger account -> first header -> next header of the account: each ledger header once.
  std::vector<int> headerSeen(headers.count() + 1, 0);
  auto walkLedger = [&](const Records& ledger, bool salesLedger) {
    for (std::size_t a = 1; a <= ledger.count(); ++a) {
      const std::string code = TextAt(ledger.at(a), 0, 9);
      std::uint32_t previous = 0;
      for (std::uint32_t h = U32At(ledger.at(a), 3532); h != 0; h = U32At(headers.at(h), 216)) {
        ASSERT_LE(h, headers.count());
        ASSERT_GT(h, previous) << "the chain of " << code << " goes back";
        previous = h;
        ++headerSeen[h];
        EXPECT_EQ(TextAt(headers.at(h), 1, 9), code);
        EXPECT_TRUE(salesLedger ? IsSales(headers.at(h)[0]) : IsPurchase(headers.at(h)[0]));
      }
    }
  };
  walkLedger(sales, true);
  walkLedger(purchases, false);
  for (std::size_t h = 1; h <= headers.count(); ++h) {
    const int t = headers.at(h)[0];
    EXPECT_EQ(headerSeen[h], IsSales(t) || IsPurchase(t) ? 1 : 0) << "header " << h;
  }

  // Nominal account -> first split -> next split of the account: every split once.
  std::fill(splitSeen.begin(), splitSeen.end(), 0);
  for (std::size_t a = 1; a <= nominals.count(); ++a) {
    const std::string code = TextAt(nominals.at(a), 0, 9);
    std::uint32_t previous = 0;
    for (std::uint32_t s = U32At(nominals.at(a), 1027); s != 0; s = U32At(splits.at(s), 195)) {
      ASSERT_LE(s, splits.count());
      ASSERT_GT(s, previous);
      previous = s;
      ++splitSeen[s];
      EXPECT_EQ(TextAt(splits.at(s), 1, 9), code);
    }
  }
  for (std::size_t s = 1; s <= splits.count(); ++s) ASSERT_EQ(splitSeen[s], 1) << "split " << s;

  // Split -> first usage -> next usage: usages of the split, adding up to its amount paid;
  // each usage in one chain, and its cross reference names a split with a usage back.
  std::vector<int> usageSeen(usages.count() + 1, 0);
  for (std::size_t s = 1; s <= splits.count(); ++s) {
    double paid = 0;
    for (std::uint32_t u = U32At(splits.at(s), 187); u != 0; u = U32At(usages.at(u), 168)) {
      ASSERT_LE(u, usages.count());
      ASSERT_EQ(usageSeen[u]++, 0) << "usage " << u;
      EXPECT_EQ(U32At(usages.at(u), 164), s);
      const std::uint32_t other = U32At(usages.at(u), 160);
      ASSERT_GE(other, 1u);
      ASSERT_LE(other, splits.count());
      paid += DoubleAt(usages.at(u), 128);
    }
    EXPECT_NEAR(DoubleAt(splits.at(s), 135), paid, 0.005) << "split " << s;
  }
  for (std::size_t u = 1; u <= usages.count(); ++u) ASSERT_EQ(usageSeen[u], 1) << "usage " << u;

  // The split index: every transaction number in order, then the end entry.
  const Records index(dir / "SPLITIDX.DTA", 8);
  ASSERT_EQ(index.count(), splits.count() + 1);
  std::uint32_t last = 0;
  for (std::size_t e = 1; e <= splits.count(); ++e) {
    const auto entry = index.at(e);
    EXPECT_GT(U32At(entry, 0), last);
    last = U32At(entry, 0);
    EXPECT_EQ(U32At(splits.at(U32At(entry, 4)), 277), last);
  }
  EXPECT_EQ(U32At(index.at(index.count()), 0), 0xFFFFFFFFu);

  // The balances are double entry: the nominal ledger adds up to zero, and the debtors and
  // creditors control accounts hold what the customers and suppliers owe.
  double trial = 0, debtors = 0, creditors = 0, owed = 0, owing = 0;
  const std::uint32_t debtorsAccount = U32At(control, 0), creditorsAccount = U32At(control, 4);
  for (std::size_t a = 1; a <= nominals.count(); ++a) trial += DoubleAt(nominals.at(a), 679);
  if (debtorsAccount != 0) debtors = DoubleAt(nominals.at(debtorsAccount), 679);
  if (creditorsAccount != 0) creditors = DoubleAt(nominals.at(creditorsAccount), 679);
  for (std::size_t a = 1; a <= sales.count(); ++a) owed += DoubleAt(sales.at(a), 3176);
  for (std::size_t a = 1; a <= purchases.count(); ++a) owing += DoubleAt(purchases.at(a), 3176);
  EXPECT_NEAR(trial, 0, 0.01);
  EXPECT_NEAR(debtors, owed, 0.01);
  EXPECT_NEAR(creditors, -owing, 0.01);
}

TEST(CompanyConsistency, TheDemoCompanyHoldsEveryChain) {
  ScratchDir scratch;
  CompanyBuilder company;
  BuildDemoCompany(company);
  company.Write(scratch / "demo");
  CheckCompany(scratch / "demo");
  // Some invoices are part paid, some disputed, some unpaid.
  const Records splits(scratch / "demo" / "SPLITS.DTA", 388);
  int partPaid = 0, unpaid = 0, disputed = 0;
  for (std::size_t s = 1; s <= splits.count(); ++s) {
    auto r = splits.at(s);
    if (r[0] != 1) continue;
    const double gross = DoubleAt(r, 119) + DoubleAt(r, 127), paid = DoubleAt(r, 135);
    if (paid == 0) ++unpaid;
    else if (paid < gross - 0.005) ++partPaid;
    if (U16At(r, 210) != 0) ++disputed;
  }
  EXPECT_GT(partPaid, 0);
  EXPECT_GT(unpaid, 0);
  EXPECT_GT(disputed, 0);
  // Bank entries up to December are reconciled ("R" in the header's bank flag), later ones
  // are not; the first two VAT quarters are reconciled.
  const Records headers(scratch / "demo" / "HEADER.DTA", 669);
  int reconciled = 0, open = 0;
  for (std::size_t h = 1; h <= headers.count(); ++h) {
    auto r = headers.at(h);
    if (TextAt(r, 10, 9).empty()) continue;
    (r[111] == 'R' ? reconciled : open)++;
    EXPECT_EQ(r[111] == 'R', U16At(r, 148) < 20090) << "header " << h;  // 2025-01-01
  }
  EXPECT_GT(reconciled, 0);
  EXPECT_GT(open, 0);
  EXPECT_EQ(splits.at(1)[105], 1);  // the opening balance, April 2024
  // The year before lies in the audit history.
  EXPECT_EQ(std::filesystem::file_size(scratch / "demo" / "HEADERHI.DTH"), 3u * 669);
  // The demo is the same every time.
  CompanyBuilder again;
  BuildDemoCompany(again);
  again.Write(scratch / "again");
  for (const auto& entry : std::filesystem::directory_iterator(scratch / "demo")) {
    EXPECT_EQ(ReadAll(entry.path()), ReadAll(scratch / "again" / entry.path().filename())) << entry.path().filename();
  }
}

TEST(CompanyConsistency, SyntheticCompaniesHoldEveryChainAndRepeatExactly) {
  ScratchDir scratch;
  SyntheticOptions options;
  options.splits = 20000;
  options.seed = 7;
  SyntheticSummary summary = WriteSyntheticCompany(scratch / "a", options);
  EXPECT_EQ(summary.splits, 20000u);
  EXPECT_EQ(std::filesystem::file_size(scratch / "a" / "SPLITS.DTA"), 20000u * 388);
  EXPECT_EQ(std::filesystem::file_size(scratch / "a" / "HEADER.DTA"), std::uintmax_t{summary.headers} * 669);
  CheckCompany(scratch / "a");
  WriteSyntheticCompany(scratch / "b", options);
  options.seed = 8;
  WriteSyntheticCompany(scratch / "c", options);
  for (const char* file : {"HEADER.DTA", "SPLITS.DTA", "USAGE.DTA", "SALES.DTA", "NOMINAL.DTA", "SPLITIDX.DTA"}) {
    EXPECT_EQ(ReadAll(scratch / "a" / file), ReadAll(scratch / "b" / file)) << file;
  }
  EXPECT_NE(ReadAll(scratch / "a" / "SPLITS.DTA"), ReadAll(scratch / "c" / "SPLITS.DTA"));
  // A small ring sends most links back to records already on the file: the same bytes.
  options.seed = 7;
  options.bufferBytes = 16 * 1024;
  WriteSyntheticCompany(scratch / "d", options);
  for (const char* file : {"HEADER.DTA", "SPLITS.DTA", "USAGE.DTA", "SPLITIDX.DTA"}) {
    EXPECT_EQ(ReadAll(scratch / "a" / file), ReadAll(scratch / "d" / file)) << file;
  }
}

// Invoice -> first line -> next line: each line once, of its invoice, its nets adding up to
// the invoice's; the invoice index in number order; every component of an assembly a stock
// item, and a sub-assembly holding parts alone.
TEST(CompanyConsistency, SyntheticInvoicesAndAssembliesHoldTheirChains) {
  ScratchDir scratch;
  SyntheticOptions options;
  options.splits = 100;
  options.invoices = 300;
  options.assemblies = 40;
  const SyntheticSummary summary = WriteSyntheticCompany(scratch / "docs", options);
  const std::filesystem::path dir = scratch / "docs";
  const Records invoices(dir / "INVOICE.DTA", 1962), items(dir / "INVITEM.DTA", 593), index(dir / "INVINDEX.DTA", 12);
  ASSERT_EQ(invoices.count(), 300u);
  ASSERT_EQ(items.count(), summary.items + 1u);  // record 1 is the control record
  std::vector<int> seen(items.count() + 1, 0);
  for (std::size_t i = 1; i <= invoices.count(); ++i) {
    const auto doc = invoices.at(i);
    EXPECT_EQ(U32At(doc, 0), i);
    double net = 0;
    for (std::uint32_t n = U32At(doc, 1383); n != 0; n = U32At(items.at(n), 398)) {
      ASSERT_GE(n, 2u);
      ASSERT_LE(n, items.count());
      ASSERT_EQ(seen[n]++, 0) << "line " << n;
      EXPECT_EQ(U32At(items.at(n), 305), i);
      net += DoubleAt(items.at(n), 364);
    }
    EXPECT_NEAR(DoubleAt(doc, 1309), net, 0.005) << "invoice " << i;
    EXPECT_EQ(DoubleAt(doc, 1309), DoubleAt(doc, 1253));
    const auto entry = index.at(i);
    EXPECT_EQ(TextAt(entry, 0, 8), std::string(7 - std::to_string(i).size(), ' ') + std::to_string(i));
    EXPECT_EQ(U32At(entry, 8), i);
  }
  for (std::size_t n = 2; n <= items.count(); ++n) ASSERT_EQ(seen[n], 1) << "line " << n;
  EXPECT_EQ(U32At(index.at(index.count()), 8), 0u);  // the end entry

  const Records stock(dir / "STOCK.DTA", 5401);
  std::map<std::string, std::size_t> byCode;
  for (std::size_t n = 1; n <= stock.count(); ++n) byCode[TextAt(stock.at(n), 0, 31)] = n;
  EXPECT_EQ(summary.stockItems, stock.count());
  std::size_t assemblies = 0;
  for (std::size_t n = 1; n <= stock.count(); ++n) {
    const auto item = stock.at(n);
    if (item[153] == 0) continue;
    ++assemblies;
    for (std::size_t k = 0; k < 50 && item[153 + 31 * k] != 0; ++k) {
      const std::string code = TextAt(item, 153 + 31 * k, 31);
      ASSERT_TRUE(byCode.contains(code)) << code;
      const auto component = stock.at(byCode[code]);
      // A sub-assembly's components are parts.
      for (std::size_t j = 0; j < 50 && component[153 + 31 * j] != 0; ++j) {
        EXPECT_EQ(component[153 + 31 * j], 'P') << code;
      }
    }
  }
  EXPECT_EQ(assemblies, 40u);
}

TEST(CompanyConsistency, ASingleSplitCompanyIsWhole) {
  ScratchDir scratch;
  SyntheticOptions options;
  options.splits = 1;
  EXPECT_EQ(WriteSyntheticCompany(scratch / "one", options).headers, 1u);
  CheckCompany(scratch / "one");
}

}  // namespace
}  // namespace corvant
