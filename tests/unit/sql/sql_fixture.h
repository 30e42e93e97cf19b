// A small catalog and binding context for the SQL tests: two ledgers sharing one column
// array (with a column restricted to one of them), an invoice table with every value type,
// an audit table, STOCK and STOCK_COMP, and a hidden table.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>

#include "diag/error.h"
#include "sql/bind_context.h"
#include "sql/prepare.h"

namespace corvant::test {

inline constexpr CatalogColumn kLedgerColumns[] = {
    {"ACCOUNT_REF", kSqlVarChar, 9, 0, 13, 0, 0, 0, "Account reference"},
    {"NAME", kSqlVarChar, 61, 0, 0, 0, 0, 9, "Name"},
    {"BALANCE", kSqlDouble, 8, 2, 0, 0, 0, 70, "Balance"},
    {"FLAGS", kSqlTinyInt, 1, 0, 0, 0, 0, 78, "Flags"},
    {"ACCOUNT_TYPE", kSqlSmallInt, 2, 0, 0, 0, 0, 79, "Account type"},
    {"LAST_INV_DATE", kSqlDate, 2, 0, 0, 0, 0, 81, "Last invoice date"},
    {"SUPPLIER_TERMS", kSqlVarChar, 21, 0, 0, 12, 0, 83, "Purchase ledger only"},
};

inline constexpr CatalogColumn kInvoiceColumns[] = {
    {"INVOICE_NUMBER", kSqlInteger, 4, 0, 2, 0, 0, 0, "Invoice number"},
    {"ACCOUNT_REF", kSqlVarChar, 9, 0, 0, 0, 0, 4, "Account reference"},
    {"INVOICE_DATE", kSqlDate, 2, 0, 0, 0, 0, 13, "Invoice date"},
    {"DUE_DATE", kSqlDate, 2, 0, 0, 0, 0, 15, "Due date"},
    {"ORDER_TIME", kSqlTime, 4, 0, 0, 0, 0, 17, "Order time"},
    {"POSTED_AT", kSqlTimestamp, 8, 0, 0, 0, 0, 21, "Posted at"},
    {"PRICE", kSqlDouble, 8, 101, 0, 0, 0, 29, "Unit price"},
    {"QTY", kSqlDouble, 8, 102, 0, 0, 0, 37, "Quantity"},
    {"DETAILS", kSqlVarChar, 61, 0, 0, 0, 0, 45, "Details"},
    {"NOTES", kSqlLongVarChar, 4, 0, 0, 0, 0, 106, "Notes"},
    {"PAID_FLAG", kSqlTinyInt, 1, 0, 0, 0, 41, 0, "Computed paid flag"},
};

inline constexpr CatalogColumn kAuditColumns[] = {
    {"HEADER_NUMBER", kSqlInteger, 4, 0, 0, 0, 0, 0, "Header number"},
    {"ACCOUNT_REF", kSqlVarChar, 9, 0, 0, 0, 0, 4, "Account reference"},
    {"DETAILS", kSqlVarChar, 61, 0, 0, 0, 0, 13, "Details"},
    {"NET_AMOUNT", kSqlDouble, 8, 2, 0, 0, 0, 74, "Net amount"},
};

inline constexpr CatalogColumn kStockColumns[] = {
    {"STOCK_CODE", kSqlVarChar, 31, 0, 5, 0, 0, 0, "Stock code"},
};

inline constexpr CatalogTable kTables[] = {
    {"SALES_LEDGER", 8, 13, kLedgerColumns, 200, 0, 11},
    {"PURCHASE_LEDGER", 9, 14, kLedgerColumns, 200, 0, 12},
    {"INVOICE", 1, 2, kInvoiceColumns, 200, 0, 51},
    {"AUDIT_HEADER", 12, 0, kAuditColumns, 100, 0, 21},
    {"STOCK", 4, 5, kStockColumns, 40, 0, 41},
    {"STOCK_COMP", 4, 5, kStockColumns, 40, 0, 44},
    {"SECRET_TABLE", 4, 0, kStockColumns, 40, 1, 99},
};

// A binding context over the test catalog; every table may be read unless denied.
struct TestContext {
  std::set<std::uint16_t> denied;  // table numbers without the read right
  BindContext ctx;

  void Deny(std::uint16_t tableNumber) { denied.insert(tableNumber); }

  explicit TestContext(char separator = '_') {
    ctx.tables = kTables;
    ctx.separator = separator;
    ctx.unitDecimals = 3;
    ctx.qtyDecimals = 1;
    ctx.hasRight = [this](std::uint16_t tableNumber) { return !denied.contains(tableNumber); };
  }

  // The statement as the parser builds it, before the planning stages rearrange it.
  PreparedStatement Prepare(std::string_view text, const StatementOptions& options = {}) const {
    return corvant::ParseStatement(text, ctx, options);
  }

  // The code a failing prepare throws; DiagCode::None when it succeeds. With `parseOnly`
  // the planning stages do not run.
  // The detail records of the statement's failure, joined by " | "; empty when it has none.
  std::string DetailsOf(std::string_view text) const {
    try {
      corvant::Prepare(text, ctx);
    } catch (const DriverError& e) {
      std::string joined;
      for (const std::string& detail : e.details()) joined += (joined.empty() ? "" : " | ") + detail;
      return joined;
    }
    return "(prepared)";
  }

  DiagCode ErrorOf(std::string_view text, bool parseOnly = false) const {
    try {
      if (parseOnly) {
        corvant::ParseStatement(text, ctx);
      } else {
        corvant::Prepare(text, ctx);
      }
    } catch (const DriverError& e) {
      return e.code();
    }
    return DiagCode::None;
  }
};

}  // namespace corvant::test
