// The working memory of each table of a statement: the current record, the work buffers of
// the tables whose computed columns need them, their state words and the scratch values; and
// of each field: where its value is read and its length indicator. Prepared at the start of
// every execution; buffers are allocated once and reused by later executions.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "accounts/company_data.h"
#include "catalog/catalog.h"
#include "catalog/work_files.h"
#include "connect/connection.h"
#include "files/data_file.h"

namespace corvant {

inline constexpr std::uint16_t kNotLinked = 0xFFFF;
inline constexpr std::size_t kFieldValueSize = 131;
inline constexpr std::uint32_t kNullValue = 0xFFFFFFFF;  // a field's length indicator for NULL

class FieldComputation;
// One computation of a computed column (accounts/computed_column.h).
using Computation = void (*)(FieldComputation&);

// The bytes of its table's record a computation reads, so that a scan copies no more of each
// record than its fields read.
enum class RecordBytes : std::uint8_t {
  Whole,          // any byte of the record
  Source,         // the column's own bytes
  TypeAndSource,  // the type byte at offset 0 and the column's own bytes
};

// Where the computed columns of a split table find the split's audit header.
enum class SplitHeaderSource : std::uint8_t {
  None,     // no used field and no table rule reads it
  Partner,  // the split is reached from its header in the same statement: the partner's record
  OwnRead,  // read into work buffer 1 at each split's first row
};

// What each record of a table needs prepared before its computed fields are computed; set
// from the computations the statement's fields use (PrepareComputedField) and the table's own
// rules, so that nothing is prepared for a column nobody asked for.
struct RecordNeeds {
  SplitHeaderSource splitHeader = SplitHeaderSource::None;
  bool agedBalances = false;     // AUDIT_HEADER, AUDIT_SPLIT: the aged balances block (work buffer 2)
  bool vatAnalysis = false;      // AUDIT_VAT: the VAT rows of each split (work buffer 2)
  bool documentTotals = false;   // INVOICE, SALES_ORDER, PURCHASE_ORDER: the totals (work buffer 2)
  bool taxRateAnalysis = false;  // the same: the tax-rate analysis of the items (work buffer 3)
};

// The work buffers a table needs (0: none) and what else it resets.
struct WorkBufferPlan {
  std::array<std::uint16_t, 3> sizes{};
  bool resetsMemo = false;
  bool resetsMultiplier = false;
  bool storesReportDates = false;
};
WorkBufferPlan WorkBuffersOf(const CatalogTable& table);

// STOCK_COMP: where the explosion of the current assembly into its components stands
// (accounts/component_explosion.cpp). The record buffer holds the assembly or sub-assembly whose slot the
// row lists; each assembly above it keeps the slot it was on.
struct ComponentExplosion {
  struct Above {
    std::uint32_t record = 0;  // in STOCK.DTA
    std::uint32_t subRow = 0;
    std::uint32_t subRowCount = 0;
    double multiplier = 1.0;
  };
  std::vector<Above> above;        // its size is the row's level
  std::uint32_t bufferRecord = 0;  // the record in the buffer below level 0
  std::uint32_t row = 0;           // the row's place in its assembly's explosion, from 0
  std::string assembly;            // the code of the assembly at level 0
  // The bytes of a sub-assembly's record loaded into the buffer, [0, loadEnd): those the
  // statement reads of each record (set by the scan), else all of it.
  std::uint32_t loadEnd = UINT32_MAX;
};

struct TableContext {
  const CatalogTable* table = nullptr;
  std::uint16_t linkKind = kNotLinked;  // from the plan
  std::uint16_t partner = 0xFFFF;

  std::vector<std::byte> record;          // the current record
  std::uint32_t recordNumber = 0;
  std::uint32_t subRow = 0;
  std::uint32_t subRowCount = 0;           // 0 or 1: one row
  std::array<std::vector<std::byte>, 3> work;
  std::array<std::uint16_t, 3> state{};
  DataFile memo;                           // private record for memo texts
  std::uint32_t itemMemoOffset = 0;  // item tables: the text item's memo offset (its locator's sub-row)
  std::uint32_t chartLayoutOf = 0;   // chart lines: the chart record whose layout file is open
  double multiplier = 1.0;
  ComponentExplosion explosion;            // STOCK_COMP
  std::uint32_t recordsRead = 0;           // for the whole execution
  std::int8_t itemKind = 0;                // item tables: kind of the current item
  ReportTableContext report;               // report tables: work-file and chart state
  RecordNeeds needs;                       // what each record gets prepared
  std::uint32_t splitHeaderNumber = 0;     // the header record work buffer 1 holds, 0: none

  std::span<const std::byte> Record() const { return record; }
};

struct FieldContext {
  std::uint16_t table = 0;
  const CatalogColumn* column = nullptr;
  const std::byte* source = nullptr;  // the column's bytes in the record buffer
  std::byte* value = nullptr;         // where its value is read: the record or `own`
  std::vector<std::byte> own;         // computed value storage
  std::uint32_t length = 0;           // length indicator, 0xFFFFFFFF = NULL
  bool password = false;              // a stored password: read as an empty text, never NULL
  Computation compute = nullptr;      // a computed column's computation, set at preparation
  RecordBytes reads = RecordBytes::Whole;  // what the computation reads of the record
};

// The number of rows `records` records stand for, for the scan's progress total.
std::uint32_t RowsPerRecord(const CatalogTable& table, std::uint32_t records);

// Switches a computed field to its own storage, gives it its computation and notes in its
// table's state words and record needs what must be prepared for each record.
void PrepareComputedField(TableContext& table, FieldContext& field);

// Sets up every table's working memory, refreshes the company data and points every field at
// its storage. Throws DriverError ("Cannot open data file" when the control accounts are
// needed and NOMINAL.DTA cannot be opened); std::bad_alloc when memory runs out.
void PrepareTableContexts(std::span<TableContext> tables, std::span<FieldContext> fields, Connection& connection,
                          CompanyData& company, const VatModeSettings& vat, std::uint16_t today);

}  // namespace corvant
