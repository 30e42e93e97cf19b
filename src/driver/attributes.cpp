/*
 * Serves the ODBC 3 attribute calls for environments, connections and statements. Attributes with
 * a meaning of their own are handled in each function's switch; for connections and statements,
 * the others go on to the ODBC 2 option functions if their number fits an option number. The
 * rowset attributes live in the statement's rowset record, where the setter stores them and the
 * getter reads them back. Several other attributes have one fixed answer, and their setters store
 * nothing.
 */
#include "driver/attributes.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "driver/call_frame.h"
#include "driver/options.h"

namespace corvant {
namespace {

constexpr SQLULEN kOdbc380 = 380;  // SQL_OV_ODBC3_80

// ODBC passes an integer attribute in the pointer argument itself, so the pointer's bits are the
// value and nothing is dereferenced.
SQLULEN AsValue(SQLPOINTER value) { return static_cast<SQLULEN>(reinterpret_cast<std::uintptr_t>(value)); }

// Either pointer may be null, and that part is then skipped. The type of the value decides how
// many bytes are written and reported, so callers cast to the attribute's width first. The copy by
// memcpy asks no alignment of the target.
template <class T>
SQLRETURN Write(SQLPOINTER target, T value, SQLINTEGER* stringLength) {
  if (target != nullptr) std::memcpy(target, &value, sizeof value);
  if (stringLength != nullptr) *stringLength = sizeof value;
  return SQL_SUCCESS;
}

// An ODBC 2 option number, or nothing for an attribute beyond them.
bool IsOptionNumber(SQLINTEGER attribute) {
  // Both bounds guard the later cast to SQLUSMALLINT: without them 65536 would wrap to option 0
  // and -1 to option 65535.
  return attribute >= 0 && attribute <= std::numeric_limits<SQLUSMALLINT>::max();
}

}  // namespace

SQLRETURN SetEnvAttr(EnvRecord& env, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER) {
  const SQLULEN v = AsValue(value);
  switch (attribute) {
    case SQL_ATTR_ODBC_VERSION:
      // Refused before the store, so a bad value leaves the earlier version in force.
      if (v != SQL_OV_ODBC2 && v != SQL_OV_ODBC3 && v != kOdbc380) {
        return PostError(env, DiagCode::InvalidArgumentValue);
      }
      // The version is kept as the application gave it, 380 included; GetEnvAttr does the
      // reduction to 3.
      env.odbcVersion.store(static_cast<std::int32_t>(v), std::memory_order_relaxed);
      return SQL_SUCCESS;
    case SQL_ATTR_OUTPUT_NTS:
      // Every text goes out NUL-terminated.
      return v == SQL_TRUE ? SQL_SUCCESS : PostError(env, DiagCode::DriverNotCapable);
    default:
      return PostError(env, DiagCode::OptionOutOfRange);
  }
}

SQLRETURN GetEnvAttr(EnvRecord& env, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER, SQLINTEGER* stringLength) {
  switch (attribute) {
    case SQL_ATTR_ODBC_VERSION: {
      // The driver is an ODBC 3.0 one: a 3.8 application is served as a 3.0 one.
      const std::int32_t version = env.odbcVersion.load(std::memory_order_relaxed);
      const auto odbc3 = static_cast<std::int32_t>(SQL_OV_ODBC3);
      // 380 is answered as 3, while 2 is answered as 2.
      return Write(value, static_cast<SQLINTEGER>(version >= odbc3 ? odbc3 : version), stringLength);
    }
    case SQL_ATTR_OUTPUT_NTS:
      return Write(value, static_cast<SQLINTEGER>(SQL_TRUE), stringLength);
    default:
      return PostError(env, DiagCode::OptionOutOfRange);
  }
}

SQLRETURN SetConnectAttr(DbcRecord& dbc, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER) {
  if (!IsOptionNumber(attribute)) return PostError(dbc, DiagCode::DriverNotCapable);
  return SetConnectOption(dbc, static_cast<SQLUSMALLINT>(attribute), AsValue(value));
}

SQLRETURN GetConnectAttr(DbcRecord& dbc, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER,
                         SQLINTEGER* stringLength) {
  switch (attribute) {
    case SQL_ATTR_CONNECTION_DEAD:
      // Nothing lies between the driver and its files that could break a connection.
      return Write(value, static_cast<SQLUINTEGER>(SQL_CD_FALSE), stringLength);
    default:
      break;
  }
  // Tested before the cast below, which would otherwise turn a large attribute number into some
  // unrelated option.
  if (!IsOptionNumber(attribute)) return PostError(dbc, DiagCode::OptionOutOfRange);
  const SQLRETURN rc = GetConnectOption(dbc, static_cast<SQLUSMALLINT>(attribute), value);
  if (rc == SQL_SUCCESS && stringLength != nullptr) *stringLength = sizeof(SQLUINTEGER);
  return rc;
}

SQLRETURN SetStmtAttr(StmtRecord& stmt, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER) {
  const SQLULEN v = AsValue(value);
  RowsetAttributes& rowset = stmt.rowset;
  switch (attribute) {
    case SQL_ATTR_ROW_ARRAY_SIZE:
      if (v == 0) return PostError(stmt, DiagCode::InvalidArgumentValue);
      // Room for the row statuses is secured before the new size is stored, so a failure here
      // leaves the old array size in force.
      if (!stmt.rowStatus.EnsureCapacity(static_cast<std::size_t>(v))) return PostError(stmt, DiagCode::OutOfMemory);
      rowset.arraySize = v;
      return SQL_SUCCESS;
    case SQL_ATTR_ROW_STATUS_PTR:
      // Only the address is kept, here and in the two cases below: the memory stays the
      // application's and must outlive its use by the statement.
      rowset.statusPtr = static_cast<SQLUSMALLINT*>(value);
      return SQL_SUCCESS;
    case SQL_ATTR_ROWS_FETCHED_PTR:
      rowset.rowsFetchedPtr = static_cast<SQLULEN*>(value);
      return SQL_SUCCESS;
    case SQL_ATTR_FETCH_BOOKMARK_PTR:
      rowset.fetchBookmarkPtr = value;
      return SQL_SUCCESS;
    case SQL_ATTR_CURSOR_SCROLLABLE:
      // A scrollable cursor is a static one.
      return SetStmtOption(stmt, SQL_CURSOR_TYPE, v == SQL_SCROLLABLE ? SQL_CURSOR_STATIC : SQL_CURSOR_FORWARD_ONLY);
    case SQL_ATTR_CURSOR_SENSITIVITY:
      // Results are kept apart from the data: a cursor never sees later changes.
      if (v == SQL_SENSITIVE) return PostError(stmt, DiagCode::DriverNotCapable);
      // Other values are accepted without being stored; GetStmtAttr answers SQL_INSENSITIVE
      // whatever was set.
      return SQL_SUCCESS;
    case SQL_ATTR_PARAMSET_SIZE:
      // One set of parameter values per execution.
      return v == 1 ? SQL_SUCCESS : PostError(stmt, DiagCode::DriverNotCapable);
    // Only the value that GetStmtAttr reports for these two can be set.
    case SQL_ATTR_METADATA_ID:
    case SQL_ATTR_ENABLE_AUTO_IPD:
      return v == SQL_FALSE ? SQL_SUCCESS : PostError(stmt, DiagCode::DriverNotCapable);
    default:
      break;
  }
  if (!IsOptionNumber(attribute)) return PostError(stmt, DiagCode::OptionOutOfRange);
  return SetStmtOption(stmt, static_cast<SQLUSMALLINT>(attribute), v);
}

SQLRETURN GetStmtAttr(StmtRecord& stmt, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER,
                      SQLINTEGER* stringLength) {
  const RowsetAttributes& rowset = stmt.rowset;
  switch (attribute) {
    case SQL_ATTR_ROW_ARRAY_SIZE:
      return Write(value, rowset.arraySize, stringLength);
    case SQL_ATTR_ROW_STATUS_PTR:
      // The attribute's value is the address itself, so the stored pointer is written out, not the
      // statuses it points to.
      return Write(value, static_cast<SQLPOINTER>(rowset.statusPtr), stringLength);
    case SQL_ATTR_ROWS_FETCHED_PTR:
      return Write(value, static_cast<SQLPOINTER>(rowset.rowsFetchedPtr), stringLength);
    case SQL_ATTR_FETCH_BOOKMARK_PTR:
      return Write(value, rowset.fetchBookmarkPtr, stringLength);
    case SQL_ATTR_CURSOR_SCROLLABLE: {
      // Derived from the cursor type, not stored apart: any type but forward-only counts as
      // scrollable.
      const bool scrollable = stmt.options.cursorType != SQL_CURSOR_FORWARD_ONLY;
      return Write(value, static_cast<SQLULEN>(scrollable ? SQL_SCROLLABLE : SQL_NONSCROLLABLE), stringLength);
    }
    case SQL_ATTR_CURSOR_SENSITIVITY:
      return Write(value, static_cast<SQLULEN>(SQL_INSENSITIVE), stringLength);
    case SQL_ATTR_PARAMSET_SIZE:
      // The type matters: a plain 1 would write only an int's bytes and leave the rest of a wider
      // SQLULEN in the application's buffer unset.
      return Write(value, SQLULEN{1}, stringLength);
    case SQL_ATTR_METADATA_ID:
    case SQL_ATTR_ENABLE_AUTO_IPD:
      return Write(value, static_cast<SQLULEN>(SQL_FALSE), stringLength);
    default:
      break;
  }
  if (!IsOptionNumber(attribute)) return PostError(stmt, DiagCode::OptionOutOfRange);
  const SQLRETURN rc = GetStmtOption(stmt, static_cast<SQLUSMALLINT>(attribute), value);
  // The option function is given no length pointer, so the length is filled in here, and only on
  // full success.
  if (rc == SQL_SUCCESS && stringLength != nullptr) *stringLength = sizeof(SQLULEN);
  return rc;
}

}  // namespace corvant
