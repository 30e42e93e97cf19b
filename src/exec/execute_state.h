// The run-time state of one prepared statement: the working context of each table, its scan
// state, the fields, the current-row and group buffers, the record-number array and the
// counters of the last execution. It is made once per prepared statement and reused by every
// execution of it; the bindings of the statement's values point into it, so it never moves.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "accounts/company_data.h"
#include "accounts/compute_context.h"
#include "accounts/row_context.h"
#include "connect/connection.h"
#include "conversion/conversion_context.h"
#include "exec/cancel.h"
#include "files/chain_guard.h"
#include "results/group_table.h"
#include "results/result_store.h"
#include "results/top_rows.h"
#include "files/file_group.h"
#include "files/index_file.h"
#include "files/index_file.h"
#include "sql/prepared_statement.h"

namespace corvant {

// How link kind 12 walks the journal of a nominal account.
enum class JournalWalk : std::uint8_t {
  OwnSplits,  // the account's chain of splits, as kinds 9 and 15
  Headers,    // a bank or control account: every audit header in turn, each with its splits
  WholeFile,  // another control-type account: every split of the file
};

class RecordFilter;

// Scan state of one table beyond its working context.
struct ScanState {
  std::uint32_t indexPosition = 0;
  std::uint32_t rangeLow = 0;
  std::uint32_t rangeHigh = 0;
  std::uint16_t inPosition = 0;
  bool useInList = false;
  bool inRange = true;
  // The key conditions of slots 0 and 1 that end the key range (=, <= and <): their nodes'
  // indices, taken from the plan once; rangeEndCount of them are set.
  std::array<std::uint16_t, 2> rangeEnds{};
  std::uint8_t rangeEndCount = 0;
  bool nullRow = false;
  std::uint16_t scanIndex = 0;          // 0 sequential, 1-32767 an index file, 32768+ record numbers
  std::uint16_t plannedScanIndex = 0;   // the plan's; scanIndex differs when the index file is missing
  std::uint32_t readThisScan = 0;
  std::uint32_t chartEnd = 0;
  ChainGuard chain;                     // the records a linked table's chain has given in this scan
  ChainGuard given;                     // the records an index scan has given in this scan
  JournalWalk journalWalk = JournalWalk::OwnSplits;  // link kind 12
  std::uint32_t journalNextHeader = 0;  // the header after the one whose splits are walked
  ChainGuard journalHeaders;            // the headers and splits a journal walk has visited
  ChainGuard journalSplits;
  std::vector<std::byte> key;           // the key buffer of the scan index
  // The index entries read ahead by a scan stepping through its index: run[runAt] on are
  // still to come; runEnded when the index ended with them.
  std::vector<IndexResult> run;
  std::size_t runAt = 0;
  bool runEnded = false;
  // A whole pass along the table's own index whose entries 1 ... orderedTo are seen to name
  // the records 1 ... orderedTo in turn reads those records in record order, the next run of
  // entries checked (orderRun of them) as the pass reaches them.
  bool recordOrder = false;
  std::uint32_t orderedTo = 0;
  std::uint32_t orderRun = 0;
  bool noRows = false;                  // a report table without a file to read
  bool firstInSet = false;              // the first table of its condition set
  const ValueRecord* filter = nullptr;  // the truth of the table's pushed-down conditions
  // Taken at the start of each pass over the table, so that a record costs no look-ups:
  std::uint32_t recordLimit = 0;        // the last record number that may be read; 0: the file's end
  bool recordRules = true;              // whether FilterRecord has anything to do for this table
  std::uint32_t copyFrom = 0;           // the bytes of a record anything reads: [copyFrom, copyEnd)
  std::uint32_t copyEnd = UINT32_MAX;
  // A table read again for each record of an earlier one (a split's header) keeps what it
  // made of its last record: read once more, the record is neither copied nor loaded again,
  // and the conditions on this table alone keep their values.
  bool reusesRecord = false;            // taken at the start of each pass
  std::uint32_t loadedRecord = 0;       // the record the fields hold; 0: none
  bool sameRecord = false;              // the current record is the one loaded last
  // The conditions of the WHERE on this table alone, tested on a record's bytes before it is
  // copied (see exec/record_filter.h): a record that fails them is read and counted, and
  // nothing else is done with it, since no row can come of it.
  std::shared_ptr<RecordFilter> recordFilter;
  bool filterPlanned = false;           // recordFilter is set for this execution
  // AUDIT_VAT: the same conditions on the split's stored columns, which every VAT row of the
  // split shares, tested once its rows are known: a split that fails them gives none of its
  // rows, which are counted as read, as the scan of each would count it, and not evaluated.
  std::shared_ptr<RecordFilter> splitFilter;
  bool rejected = false;                // the current record failed recordFilter
  // A record whose one linked record of the next table fails that table's record filter (or
  // that links to no record) gives no row either: it is read, counted and left, and so is the
  // linked record it names. The verdict of the last linked record tested is kept, for the
  // splits of one header that follow one another.
  bool innerPlanned = false;            // innerRejects is set for this execution
  bool innerRejects = false;
  std::uint16_t innerLinkOffset = 0;    // the field of d's record that names the linked record
  bool innerLinkSigned16 = false;
  std::uint32_t innerLimit = 0;         // the next table's last readable record; 0: its file's end
  std::uint32_t innerTested = 0;        // the linked record last tested, 0: none
  bool innerFailed = false;             // it failed the next table's record filter
};

// Converts parameter `index` (from 0) into the value record from the client's bound buffer;
// throws DriverError ("Fewer parameters bound than found in Statement" when it is unbound).
using ParameterBinder = std::function<void(std::uint16_t index, ValueRecord& value)>;

// What an execution reads from outside its statement.
struct ExecuteEnvironment {
  Connection* connection = nullptr;
  CompanyData* company = nullptr;
  VatModeSettings vat;
  ConversionContext conversion;
  ParameterBinder bindParameter;          // none: a statement with parameters fails (07001)
  bool useBookmarks = false;
  std::uint16_t today = 0;                // day number; 0: today's local date
  std::size_t memoryBound = kDefaultResultMemoryBytes;
};

// Where a result column's value lies whenever a row is loaded: in the current row, or for a
// value that is not taken from the rows (a literal, say) in its own value record.
struct ResultSource {
  std::int16_t sqlType = kSqlVarChar;
  const std::byte* data = nullptr;
  const std::uint32_t* indicator = nullptr;
  std::uint32_t maxLength = 0;
};

class StatementExecution {
 public:
  StatementExecution(PreparedStatement& statement, ExecuteEnvironment environment, const ResultFiles& paths,
                     CancelState& cancel, ProgressCounters& counters);
  ~StatementExecution();
  StatementExecution(const StatementExecution&) = delete;
  StatementExecution& operator=(const StatementExecution&) = delete;

  PreparedStatement& stmt;
  ExecuteEnvironment env;
  CancelState& cancel;
  ExecutionSignals signals;
  ResultStore results;
  // What an index search or walk calls while it passes over many entries: a cancel stops it.
  IndexWalkCheck indexWalkCheck;

  std::vector<TableContext> tables;
  std::vector<ScanState> scans;
  std::vector<FieldContext> fields;
  std::vector<std::vector<std::uint16_t>> fieldsOfTable;  // field indices by table
  std::vector<std::uint32_t> aggCopyLength;  // bytes each aggregation column copies
  ComputeContext computations;               // what the computed columns read, per execution

  // The current row: the data area of a first-pass (or result-column) row and, kept apart so
  // that the bound indicators are aligned, its indicators.
  std::vector<std::byte> currentRow;
  std::vector<std::uint32_t> currentIndicators;
  std::vector<std::byte> groupRow;   // the result-column row being built for a group
  std::vector<std::byte> rowBytes;   // a whole row as written to or read from a result file
  std::vector<RecordLocator> locators;
  std::vector<ResultSource> resultSources;  // one per result column, set when a result is ready

  // The groups of a grouped query while the scan runs (see exec/grouping.h).
  std::unique_ptr<GroupTable> groups;
  std::vector<std::byte> groupStart;  // the accumulators of a new group
  bool groupsFull = false;            // the table takes no more groups
  // The rows a TOP n or row limit keeps of a sorted result while the scan runs.
  std::unique_ptr<TopRows> topRows;

  std::vector<FileListEntry> fileList;
  bool filesOpen = false;

  std::uint32_t recordsSelected = 0;
  std::uint32_t resultRows = 0;
  bool executed = false;       // a result is ready to fetch
  bool finalIsResultForm = false;  // the final file holds result-column rows

  Connection& connection() { return *env.connection; }
  CompanyData& company() { return *env.company; }
  std::size_t TableCount() const { return tables.size(); }
  bool LastTable(std::size_t d) const { return d + 1 == tables.size(); }

  // Rows as the result files hold them: the current row's data then its indicators.
  std::uint32_t FirstPassRowLength() const {
    return stmt.aggRecordLength + 4 * static_cast<std::uint32_t>(stmt.aggColumns.size());
  }
  std::uint32_t ResultRowLength() const {
    return stmt.resultRecordLength + 4 * static_cast<std::uint32_t>(stmt.resultColumns.size());
  }
  // Appends the current row (first-pass form) to a result file: its data area, then its
  // indicators, which the current row keeps in the same machine order as a row does.
  void WriteCurrentRow(ResultFile& out);
  // The current row as a first-pass row in rowBytes.
  const std::byte* PackCurrentRow();
  // Loads a row into the current row: a first-pass row, or a result-column row.
  void UnpackCurrentRow(const std::byte* row, bool resultForm = false);

  // Evaluation by depth: without outer joins each expression node is evaluated once its
  // deepest table has its record, not again for every table after it (see evaluate.cpp).
  bool evaluateByDepth = false;
  std::vector<std::int16_t> nodeDepth;  // per node: its deepest table; kAnyDepth, kNoTable
  std::vector<std::int16_t> nodeTable;  // per node: the one table it reads, or kNoTable

  // Trace switches, taken once per execution.
  bool traceExecute = false;
  bool traceDataBuffer = false;
};

}  // namespace corvant
