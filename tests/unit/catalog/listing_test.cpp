// What corvant-catalog prints: the catalog and the registry as tab-separated text.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "catalog/catalog_listing.h"

namespace corvant {
namespace {

std::string CatalogText() {
  std::ostringstream out;
  WriteCatalogListing(out);
  return out.str();
}

std::string FilesText() {
  std::ostringstream out;
  WriteFileListing(out);
  return out.str();
}

// Matches whole lines only, because the text must hold a newline on both sides of the line. The
// first line has no newline before it and so can't be found this way; the tests compare the header
// separately.
bool HasLine(const std::string& text, const std::string& line) {
  return text.find("\n" + line + "\n") != std::string::npos;
}

TEST(CatalogListing, HeaderAndKnownLines) {
  const std::string text = CatalogText();
  // The text up to the first newline is the header alone, so an extra or reordered column fails
  // here.
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "table\ttable_number\tdata_file\tindex_file\trecord_length\tcolumn\tsql_type\tlength"
            "\tscale\toffset\tcode\tkey\towner\tdescription");
  EXPECT_TRUE(HasLine(text,
      "AUDIT_HEADER\t21\t12\t0\t669\tAGED_30\t8\t8\t2\t160\t91\t0\t0\t"
      "Gross in 1st period (eg 30-59 days)"));
  // Scale 102 as stored, not resolved.
  EXPECT_TRUE(HasLine(text,
      "STOCK\t41\t4\t5\t5401\tQTY_MAKEUP\t8\t8\t102\t5324\t118\t0\t0\t"
      "Makeup from quantity in stock (ignore quantity on order)"));
  // Columns of a shared array show their owner; other tables do not list them.
  EXPECT_NE(text.find("\nSALES_LEDGER\t11\t8\t13\t3683\tACCOUNT_REF\t12\t9\t0\t0\t0\t13\t11\t"),
            std::string::npos);
  // The same shared column under PURCHASE_LEDGER must be absent, which shows that an array is
  // listed once, under its owner.
  EXPECT_EQ(text.find("\nPURCHASE_LEDGER\t12\t9\t14\t3683\tACCOUNT_REF\t12\t9\t0\t0\t0\t13\t"),
            std::string::npos);
  // The index file number 32769 must appear as an unsigned value; read as a signed 16-bit number
  // it would print as -32767.
  EXPECT_NE(text.find("\nCURRENCY\t124\t20\t32769\t114\tNUMBER\t5\t2\t0\t0\t2\t32769\t0\t"),
            std::string::npos);

  std::size_t lines = 0;
  // Counting newlines equals counting lines only because each line, the last included, ends in
  // one.
  for (char c : text) lines += c == '\n' ? 1 : 0;
  EXPECT_EQ(lines, 1u + 2696u);  // the header and the columns of the table list's figures
  // Both searches run from the end and must stop at the same position, so the last REMITTANCE line
  // is the one for RECORD_DELETED.
  EXPECT_EQ(text.rfind("\nREMITTANCE\t"), text.rfind("\nREMITTANCE\t91\t244\t0\t729\tRECORD_DELETED\t"));
}

TEST(CatalogListing, Files) {
  const std::string text = FilesText();
  EXPECT_EQ(text.substr(0, text.find('\n')), "id\tname\trecord_length\tduplicate_keys\tkey_type");
  EXPECT_TRUE(HasLine(text, "0\tSETUP.DTA\t13100\t0\t0"));
  EXPECT_TRUE(HasLine(text, "112\tPCTRNPIX.DTA\t8\t1\t1"));
  // Id 241 closes the listing. Ids 242 and 243 are in the registry but have no file, so they get
  // no line.
  EXPECT_TRUE(text.ends_with("\n241\tPURCHASEDA_ACCOUNT_INDEX.DTA\t13\t1\t0\n"));
  EXPECT_EQ(text.find("\n242\t"), std::string::npos);
}

// The tool prints exactly these listings.
std::string RunCommand(const std::string& command) {
  std::string output;
  // popen hands the command to the shell, which is why the callers put the tool's path in single
  // quotes.
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  std::array<char, 65536> chunk;
  // fread may return less than a full chunk from a pipe, so the loop appends what arrived and
  // stops at a count of zero.
  std::size_t n;
  while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) output.append(chunk.data(), n);
  ::pclose(pipe);
  return output;
}

TEST(CatalogTool, PrintsTheListings) {
  const std::string tool = CORVANT_BINARY_DIR "/corvant-catalog";
  // The tool is a separate program, so a build without it skips this test instead of failing it.
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "corvant-catalog is not built";
  EXPECT_EQ(RunCommand("'" + tool + "'"), CatalogText());
  EXPECT_EQ(RunCommand("'" + tool + "' --files"), FilesText());
  // An unknown option must give a nonzero exit status. Its standard error is discarded to keep the
  // test output readable.
  EXPECT_NE(std::system(("'" + tool + "' --bogus 2>/dev/null").c_str()), 0);
}

}  // namespace
}  // namespace corvant
