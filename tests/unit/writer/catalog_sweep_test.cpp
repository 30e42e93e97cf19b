// Every stored column of every table can be set through the catalog and reads back where
// the catalog puts it: a sweep over the whole catalog, one record per table.
#include <cstring>

#include "catalog/catalog.h"
#include "company_writer/company_builder.h"
#include "company_writer/writer_error.h"
#include "writer_test_support.h"

namespace corvant {
namespace {

// A value of the column's type that fits it.
FieldValue SampleFor(const CatalogColumn& column) {
  switch (column.sqlType) {
    case kSqlVarChar: return std::string(std::min<std::size_t>(column.length - 1, 3), 'Q');
    case kSqlChar:
    case kSqlBinary: return std::string("Q");
    case kSqlDouble:
    case kSqlTimestamp: return 2.5;
    case kSqlDate: return CalendarDate{2010, 1, 1};
    default: return std::int64_t{1};
  }
}

TEST(CatalogSweep, EveryStoredColumnOfEveryTableCanBeSet) {
  int tables = 0, columns = 0;
  for (const CatalogTable& table : CatalogTables()) {
    Record record(table);
    for (const CatalogColumn& column : ColumnsOf(table)) {
      if (column.IsComputed()) {
        EXPECT_THROW(record.SetValue(column.name, SampleFor(column)), WriterError) << table.name << "." << column.name;
        continue;
      }
      ASSERT_NO_THROW(record.SetValue(column.name, SampleFor(column))) << table.name << "." << column.name;
      ++columns;
      // The value's first byte lands at the column's offset.
      const auto bytes = record.bytes();
      switch (column.sqlType) {
        case kSqlVarChar:
          if (column.length > 1) {
            EXPECT_EQ(static_cast<char>(bytes[column.offset]), 'Q') << table.name << "." << column.name;
          }
          break;
        case kSqlDate:
          EXPECT_EQ(record.U16(column.offset), 14611) << table.name << "." << column.name;
          break;
        case kSqlDouble:
          EXPECT_EQ(record.Double(column.offset), 2.5) << table.name << "." << column.name;
          break;
        default:
          break;
      }
    }
    ++tables;
  }
  EXPECT_EQ(tables, 101);
  EXPECT_GT(columns, 2000);
}

TEST(CatalogSweep, RecordsHaveTheLengthOfTheirFile) {
  CompanyBuilder company;
  Record& method = company.Append("PAYMENT_METHOD");  // a 154-byte buffer over 60-byte records
  EXPECT_EQ(method.size(), 60u);
  EXPECT_EQ(company.Append("SALES_LEDGER").size(), 3683u);
}

TEST(CatalogSweep, NewRecordsAreAllZeroBytes) {
  CompanyBuilder company;
  for (const char* table : {"SALES_LEDGER", "AUDIT_HEADER", "STOCK", "INVOICE", "FIXED_ASSET"}) {
    const Record& r = company.Append(table);
    EXPECT_TRUE(std::all_of(r.bytes().begin(), r.bytes().end(), [](std::byte b) { return b == std::byte{0}; })) << table;
  }
}

}  // namespace
}  // namespace corvant
