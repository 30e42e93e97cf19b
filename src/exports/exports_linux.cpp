// The ODBC 3 and wide entry points of the Linux library. With them unixODBC loads the driver
// as a native ODBC 3 driver and hands wide (UTF-16) calls to it unchanged. Each is a thin
// adapter through the call frame of its handle onto the function its ODBC 2 counterpart
// calls: one set of behaviour, whichever entry point a client uses. Its trace entry line has
// the form and the category of its counterpart's, under its own name ("{SQLTablesW: ",
// "{SQLColAttribute, Col=..."), so each call still starts a line of its own. The Windows DLL
// exports the ODBC 2 functions of its export definition only.
#include "driver/attributes.h"
#include "driver/call_frame.h"
#include "driver/catalog_functions.h"
#include "driver/connect_calls.h"
#include "driver/diag_calls.h"
#include "driver/diag_records.h"
#include "driver/execute.h"
#include "driver/handle_calls.h"
#include "driver/info.h"
#include "driver/odbc_api.h"
#include "driver/parameters.h"
#include "driver/prepare.h"
#include "driver/retrieval.h"
#include "driver/text_out.h"
#include "driver/transact.h"
#include "driver/wide_argument.h"

using namespace corvant;

namespace {
using C = TraceCategory;
using Unit = TextOut::Unit;

// Stands for "report no length" with the pointer type the ODBC calls use. It goes with the
// SQLSTATE buffers, whose text has a fixed length the client already knows.
SQLSMALLINT* NoLength() { return nullptr; }

// A SQLSTATE buffer: five characters and the terminator.
constexpr SQLLEN kStateSize = 6;

// SQLGetDiagRec and SQLGetDiagField read a handle's records in the turn of its connection, as
// SQLError does.
template <class Work>
SQLRETURN DiagCall(SQLSMALLINT handleType, SQLHANDLE handle, const Entry& entry, Work&& work) noexcept {
  // Turns the type and handle pair into the three pointers SQLError gets directly from its client,
  // so both generations of diagnostic calls enter the same frame in the same form.
  const DiagHandle h = DiagHandleOf(handleType, handle);
  return DiagnosticCall(h.env, h.dbc, h.stmt, entry, work);
}

// The attribute functions, shared by the narrow and the wide entry points.
SQLRETURN SetConnectAttrCall(const char* name, SQLHDBC hdbc, SQLINTEGER attribute, SQLPOINTER value,
                             SQLINTEGER length) {
  // The name is a parameter so that the narrow and the wide call each appear under their own name.
  // The true marks a setter, as on the ODBC 2 option calls.
  return DbcCall(hdbc, {name, C::SetOption, true},
                 [&](DbcRecord& d) { return SetConnectAttr(d, attribute, value, length); });
}

// No text unit is passed down, so the narrow and the wide caller get byte-for-byte the same
// answer. An attribute with a text value would need the unit carried through here first.
SQLRETURN GetConnectAttrCall(const char* name, SQLHDBC hdbc, SQLINTEGER attribute, SQLPOINTER value,
                             SQLINTEGER bufferLength, SQLINTEGER* stringLength) {
  return DbcCall(hdbc, {name, C::GetOption},
                 [&](DbcRecord& d) { return GetConnectAttr(d, attribute, value, bufferLength, stringLength); });
}

// Statement twin of SetConnectAttrCall. A value reaches SetStmtAttr as the client's pointer-sized
// argument, whether it is an integer in itself or the address of a buffer, and is not interpreted
// on the way.
SQLRETURN SetStmtAttrCall(const char* name, SQLHSTMT hstmt, SQLINTEGER attribute, SQLPOINTER value,
                          SQLINTEGER length) {
  return StmtCall(hstmt, {name, C::SetOption, true},
                  [&](StmtRecord& s) { return SetStmtAttr(s, attribute, value, length); });
}

// Statement twin of GetConnectAttrCall, with the same limit: the callee cannot tell whether a wide
// or a narrow entry point asked.
SQLRETURN GetStmtAttrCall(const char* name, SQLHSTMT hstmt, SQLINTEGER attribute, SQLPOINTER value,
                          SQLINTEGER bufferLength, SQLINTEGER* stringLength) {
  return StmtCall(hstmt, {name, C::GetOption},
                  [&](StmtRecord& s) { return GetStmtAttr(s, attribute, value, bufferLength, stringLength); });
}

}  // namespace

extern "C" {

// ---- Handles, diagnostics, attributes --------------------------------------------------

SQLRETURN SQL_API SQLAllocHandle(SQLSMALLINT HandleType, SQLHANDLE InputHandle, SQLHANDLE* OutputHandle) {
  // One entry serves every branch, so the trace names the call the client made and not the ODBC 2
  // function doing the work. The frame is then chosen by the parent: none for an environment, the
  // environment for a connection, the connection for a statement.
  const Entry entry{"SQLAllocHandle", C::Connect};
  switch (HandleType) {
    case SQL_HANDLE_ENV:
      // An environment has no parent, so InputHandle is ignored here, whatever the client put in
      // it.
      return GuardedCall(entry, [&] { return AllocEnv(OutputHandle); });
    case SQL_HANDLE_DBC:
      return EnvCall(InputHandle, entry, [&](EnvRecord& env) { return AllocConnect(env, OutputHandle); });
    case SQL_HANDLE_STMT:
      return DbcCall(InputHandle, entry, [&](DbcRecord& dbc) { return AllocStmt(dbc, OutputHandle); });
    // The refusal is posted on the connection, where the client can read it with SQLGetDiagRec.
    // OutputHandle is not written in this branch.
    case SQL_HANDLE_DESC:
      // Descriptors are not handed out: the attribute functions cover what they describe.
      return DbcCall(InputHandle, entry, [&](DbcRecord& dbc) { return PostError(dbc, DiagCode::DriverNotCapable); });
    // With an unknown type there is no telling what InputHandle points to, so it is not touched:
    // no frame is entered and no diagnostic is posted, and the client gets the bare return code.
    default:
      return SQL_ERROR;
  }
}

SQLRETURN SQL_API SQLFreeHandle(SQLSMALLINT HandleType, SQLHANDLE Handle) {
  // As in SQLAllocHandle, one entry is shared by the branches, but here the frame belongs to the
  // handle being freed, not to its parent.
  const Entry entry{"SQLFreeHandle", C::Connect};
  switch (HandleType) {
    case SQL_HANDLE_ENV:
      return EnvCall(Handle, entry, [&](EnvRecord& env) { return FreeEnv(env); });
    case SQL_HANDLE_DBC:
      // Must stay on DbcFreeCall, as in SQLFreeConnect, because the record given to the frame is
      // the one FreeConnect ends.
      return DbcFreeCall(Handle, entry, [&](DbcRecord& dbc) { return FreeConnect(dbc); });
    case SQL_HANDLE_STMT:
      // ODBC 3 has no free option for a statement handle: freeing means dropping, so SQL_DROP is
      // supplied here. Closing a cursor while keeping the handle is the job of SQLCloseCursor or
      // SQLFreeStmt.
      return StmtCall(Handle, entry, [&](StmtRecord& s) { return FreeStmt(s, SQL_DROP); });
    // SQL_HANDLE_DESC lands here too, in keeping with SQLAllocHandle, which gives out no
    // descriptors to free.
    default:
      return SQL_ERROR;
  }
}

// An integer attribute travels in the pointer itself. A client asking for ODBC 3 behaviour sets
// SQL_ATTR_ODBC_VERSION to SQL_OV_ODBC3, so Value then holds the number 3, not an address, and
// must not be dereferenced.
SQLRETURN SQL_API SQLSetEnvAttr(SQLHENV EnvironmentHandle, SQLINTEGER Attribute, SQLPOINTER Value,
                                SQLINTEGER StringLength) {
  return EnvCall(EnvironmentHandle, {"SQLSetEnvAttr", C::SetOption, true},
                 [&](EnvRecord& env) { return SetEnvAttr(env, Attribute, Value, StringLength); });
}

// Here Value is a real address that receives the attribute, in contrast to the setter, where an
// integer can stand in the pointer itself.
SQLRETURN SQL_API SQLGetEnvAttr(SQLHENV EnvironmentHandle, SQLINTEGER Attribute, SQLPOINTER Value,
                                SQLINTEGER BufferLength, SQLINTEGER* StringLength) {
  return EnvCall(EnvironmentHandle, {"SQLGetEnvAttr", C::GetOption},
                 [&](EnvRecord& env) { return GetEnvAttr(env, Attribute, Value, BufferLength, StringLength); });
}

SQLRETURN SQL_API SQLGetDiagRec(SQLSMALLINT HandleType, SQLHANDLE Handle, SQLSMALLINT RecNumber, SQLCHAR* Sqlstate,
                                SQLINTEGER* NativeError, SQLCHAR* MessageText, SQLSMALLINT BufferLength,
                                SQLSMALLINT* TextLength) {
  return DiagCall(HandleType, Handle, {"SQLGetDiagRec", C::Api}, [&] {
    // Checked before MessageText is wrapped, so a negative size never becomes a buffer length.
    // Zero passes, which lets a client ask for the length of a message alone. No record is posted,
    // since that would alter the list being read.
    if (BufferLength < 0) return SQLRETURN{SQL_ERROR};
    // The SQLSTATE gets a fixed size because the ODBC call carries none: a state such as "08003"
    // is five characters and a terminator, so the client must supply six.
    return GetDiagRec(HandleType, Handle, RecNumber, TextOut::Narrow(Sqlstate, kStateSize, NoLength()), NativeError,
                      TextOut::Narrow(MessageText, BufferLength, TextLength));
  });
}

SQLRETURN SQL_API SQLGetDiagRecW(SQLSMALLINT HandleType, SQLHANDLE Handle, SQLSMALLINT RecNumber, SQLWCHAR* Sqlstate,
                                 SQLINTEGER* NativeError, SQLWCHAR* MessageText, SQLSMALLINT BufferLength,
                                 SQLSMALLINT* TextLength) {
  return DiagCall(HandleType, Handle, {"SQLGetDiagRecW", C::Api}, [&] {
    // Same guard as in the narrow call, placed before the size is used to wrap the message buffer.
    if (BufferLength < 0) return SQLRETURN{SQL_ERROR};
    // This call counts its buffers in characters, hence WideChars. A BufferLength of 512 means 512
    // UTF-16 units, which is 1024 bytes, and kStateSize of 6 stands for 12 bytes. WideBytes here
    // would use only half of the client's buffer.
    return GetDiagRec(HandleType, Handle, RecNumber, TextOut(Unit::WideChars, Sqlstate, kStateSize, NoLength()),
                      NativeError, TextOut(Unit::WideChars, MessageText, BufferLength, TextLength));
  });
}

SQLRETURN SQL_API SQLGetDiagField(SQLSMALLINT HandleType, SQLHANDLE Handle, SQLSMALLINT RecNumber,
                                  SQLSMALLINT DiagIdentifier, SQLPOINTER DiagInfo, SQLSMALLINT BufferLength,
                                  SQLSMALLINT* StringLength) {
  return DiagCall(HandleType, Handle, {"SQLGetDiagField", C::Api}, [&] {
    // DiagInfo is handed over twice: raw for the numeric fields, which are stored at the address
    // in their own size, and as a TextOut for the text fields. There is no check for a negative
    // BufferLength as in SQLGetDiagRec, because ODBC uses negative codes such as SQL_IS_INTEGER
    // for fields that are not texts.
    return GetDiagField(HandleType, Handle, RecNumber, DiagIdentifier, DiagInfo,
                        TextOut::Narrow(DiagInfo, BufferLength, StringLength));
  });
}

SQLRETURN SQL_API SQLGetDiagFieldW(SQLSMALLINT HandleType, SQLHANDLE Handle, SQLSMALLINT RecNumber,
                                   SQLSMALLINT DiagIdentifier, SQLPOINTER DiagInfo, SQLSMALLINT BufferLength,
                                   SQLSMALLINT* StringLength) {
  return DiagCall(HandleType, Handle, {"SQLGetDiagFieldW", C::Api}, [&] {
    // Unlike SQLGetDiagRecW, the field call counts in bytes even for wide text, so the unit is
    // WideBytes: a BufferLength of 512 has room for 256 UTF-16 units including the terminator.
    // Mixing up the two units would overrun the buffer or cut the text short.
    return GetDiagField(HandleType, Handle, RecNumber, DiagIdentifier, DiagInfo,
                        TextOut(Unit::WideBytes, DiagInfo, BufferLength, StringLength));
  });
}

// No connection or statement attribute the driver takes is a text: each wide attribute
// function is its narrow one under its own name.
SQLRETURN SQL_API SQLSetConnectAttr(SQLHDBC ConnectionHandle, SQLINTEGER Attribute, SQLPOINTER Value,
                                    SQLINTEGER StringLength) {
  // Differs from the wide function below only in the name it passes, so a change in behaviour
  // belongs in SetConnectAttrCall, where both pick it up.
  return SetConnectAttrCall("SQLSetConnectAttr", ConnectionHandle, Attribute, Value, StringLength);
}

SQLRETURN SQL_API SQLSetConnectAttrW(SQLHDBC ConnectionHandle, SQLINTEGER Attribute, SQLPOINTER Value,
                                     SQLINTEGER StringLength) {
  return SetConnectAttrCall("SQLSetConnectAttrW", ConnectionHandle, Attribute, Value, StringLength);
}

SQLRETURN SQL_API SQLGetConnectAttr(SQLHDBC ConnectionHandle, SQLINTEGER Attribute, SQLPOINTER Value,
                                    SQLINTEGER BufferLength, SQLINTEGER* StringLength) {
  // BufferLength and StringLength are passed on although ODBC gives them a meaning only for texts
  // and binary values; an integer attribute is written in its own fixed size.
  return GetConnectAttrCall("SQLGetConnectAttr", ConnectionHandle, Attribute, Value, BufferLength, StringLength);
}

SQLRETURN SQL_API SQLGetConnectAttrW(SQLHDBC ConnectionHandle, SQLINTEGER Attribute, SQLPOINTER Value,
                                     SQLINTEGER BufferLength, SQLINTEGER* StringLength) {
  return GetConnectAttrCall("SQLGetConnectAttrW", ConnectionHandle, Attribute, Value, BufferLength, StringLength);
}

SQLRETURN SQL_API SQLSetStmtAttr(SQLHSTMT StatementHandle, SQLINTEGER Attribute, SQLPOINTER Value,
                                 SQLINTEGER StringLength) {
  // StringLength goes along unexamined, because ODBC lets it hold either a length or one of the
  // SQL_IS_ codes that describe the value's type.
  return SetStmtAttrCall("SQLSetStmtAttr", StatementHandle, Attribute, Value, StringLength);
}

SQLRETURN SQL_API SQLSetStmtAttrW(SQLHSTMT StatementHandle, SQLINTEGER Attribute, SQLPOINTER Value,
                                  SQLINTEGER StringLength) {
  return SetStmtAttrCall("SQLSetStmtAttrW", StatementHandle, Attribute, Value, StringLength);
}

SQLRETURN SQL_API SQLGetStmtAttr(SQLHSTMT StatementHandle, SQLINTEGER Attribute, SQLPOINTER Value,
                                 SQLINTEGER BufferLength, SQLINTEGER* StringLength) {
  return GetStmtAttrCall("SQLGetStmtAttr", StatementHandle, Attribute, Value, BufferLength, StringLength);
}

SQLRETURN SQL_API SQLGetStmtAttrW(SQLHSTMT StatementHandle, SQLINTEGER Attribute, SQLPOINTER Value,
                                  SQLINTEGER BufferLength, SQLINTEGER* StringLength) {
  return GetStmtAttrCall("SQLGetStmtAttrW", StatementHandle, Attribute, Value, BufferLength, StringLength);
}

SQLRETURN SQL_API SQLGetInfoW(SQLHDBC ConnectionHandle, SQLUSMALLINT InfoType, SQLPOINTER InfoValue,
                              SQLSMALLINT BufferLength, SQLSMALLINT* StringLength) {
  return DbcCall(ConnectionHandle, {"SQLGetInfoW", C::None}, [&](DbcRecord& d) {
    // Shares GetInfo with the narrow call; only the unit differs. Lengths are in bytes, so a
    // 10-character answer reports 20 and needs a buffer of 22 with its terminator. Numeric answers
    // keep their own size, whichever entry point asks.
    return GetInfo(d, InfoType, InfoValue, BufferLength, StringLength, Unit::WideBytes);
  });
}

SQLRETURN SQL_API SQLEndTran(SQLSMALLINT HandleType, SQLHANDLE Handle, SQLSMALLINT CompletionType) {
  const Entry entry{"SQLEndTran", C::Api};
  // Transact takes the unsigned type of the ODBC 2 call. SQL_COMMIT (0) and SQL_ROLLBACK (1) come
  // through the cast unchanged; a negative value wraps, -1 becoming 65535, and so cannot match
  // either.
  const auto completion = static_cast<SQLUSMALLINT>(CompletionType);
  // The record is left unnamed because Transact does not use it. Entering the frame still matters:
  // it ties the call to the handle the client passed, which SQLTransact does not do.
  if (HandleType == SQL_HANDLE_ENV) return EnvCall(Handle, entry, [&](EnvRecord&) { return Transact(completion); });
  return DbcCall(Handle, entry, [&](DbcRecord&) { return Transact(completion); });
}

// ---- Results ------------------------------------------------------------------------------

SQLRETURN SQL_API SQLColAttribute(SQLHSTMT StatementHandle, SQLUSMALLINT ColumnNumber, SQLUSMALLINT FieldIdentifier,
                                  SQLPOINTER CharacterAttribute, SQLSMALLINT BufferLength, SQLSMALLINT* StringLength,
                                  SQLLEN* NumericAttribute) {
  return StmtCall(StatementHandle, {.name = "SQLColAttribute", .category = C::Api, .line = "\r\n{SQLColAttribute, "}, [&](StmtRecord& s) {
    // Reaches the same ColAttributes as the ODBC 2 call, so that function is handed the field
    // codes of both generations: a column name can be asked for as SQL_COLUMN_NAME (1) or as
    // SQL_DESC_NAME (1011). A new field may need both numbers there.
    return ColAttributes(s, ColumnNumber, FieldIdentifier, TextOut::Narrow(CharacterAttribute, BufferLength, StringLength),
                         NumericAttribute);
  });
}

SQLRETURN SQL_API SQLColAttributeW(SQLHSTMT StatementHandle, SQLUSMALLINT ColumnNumber, SQLUSMALLINT FieldIdentifier,
                                   SQLPOINTER CharacterAttribute, SQLSMALLINT BufferLength, SQLSMALLINT* StringLength,
                                   SQLLEN* NumericAttribute) {
  return StmtCall(StatementHandle, {.name = "SQLColAttributeW", .category = C::Api, .line = "\r\n{SQLColAttributeW, "}, [&](StmtRecord& s) {
    // BufferLength and StringLength are byte counts here. For a four-letter heading the length is
    // 8, and the buffer needs 10 bytes to hold it with its terminator.
    return ColAttributes(s, ColumnNumber, FieldIdentifier,
                         TextOut(Unit::WideBytes, CharacterAttribute, BufferLength, StringLength), NumericAttribute);
  });
}

SQLRETURN SQL_API SQLDescribeColW(SQLHSTMT StatementHandle, SQLUSMALLINT ColumnNumber, SQLWCHAR* ColumnName,
                                  SQLSMALLINT BufferLength, SQLSMALLINT* NameLength, SQLSMALLINT* DataType,
                                  SQLULEN* ColumnSize, SQLSMALLINT* DecimalDigits, SQLSMALLINT* Nullable) {
  return StmtCall(StatementHandle, {"SQLDescribeColW", C::Api}, [&](StmtRecord& s) {
    // The name buffer is counted in characters, not in bytes as in SQLColAttributeW. BufferLength
    // goes down twice, inside the TextOut and as an argument of its own, so the two have to be
    // kept equal.
    return DescribeCol(s, ColumnNumber, TextOut(Unit::WideChars, ColumnName, BufferLength, NameLength), BufferLength,
                       DataType, ColumnSize, DecimalDigits, Nullable);
  });
}

SQLRETURN SQL_API SQLFetchScroll(SQLHSTMT StatementHandle, SQLSMALLINT FetchOrientation, SQLLEN FetchOffset) {
  // The row count and row status have no arguments here as they have in SQLExtendedFetch: in ODBC
  // 3 the client sets their addresses beforehand as statement attributes.
  return StmtCall(StatementHandle, {"SQLFetchScroll", C::Result},
                  [&](StmtRecord& s) { return FetchScroll(s, FetchOrientation, FetchOffset); });
}

SQLRETURN SQL_API SQLCloseCursor(SQLHSTMT StatementHandle) {
  // Goes to a function of its own and not to FreeStmt with SQL_CLOSE, because ODBC separates the
  // two: closing when no cursor is open is an error (24000) in this call and passes quietly in
  // SQLFreeStmt.
  return StmtCall(StatementHandle, {"SQLCloseCursor", C::Connect}, [&](StmtRecord& s) { return CloseOpenCursor(s); });
}

// ---- Parameters ---------------------------------------------------------------------------

SQLRETURN SQL_API SQLDescribeParam(SQLHSTMT StatementHandle, SQLUSMALLINT ParameterNumber, SQLSMALLINT* DataType,
                                   SQLULEN* ParameterSize, SQLSMALLINT* DecimalDigits, SQLSMALLINT* Nullable) {
  // ParameterNumber counts from 1 in ODBC, in step with ipar of SQLBindParameter, and is passed on
  // without adjustment.
  return StmtCall(StatementHandle, {"SQLDescribeParam", C::BindParam}, [&](StmtRecord& s) {
    return DescribeParam(s, ParameterNumber, DataType, ParameterSize, DecimalDigits, Nullable);
  });
}

// Drives the ODBC loop for values sent at execution: SQLExecute answers SQL_NEED_DATA, then each
// call here hands back through Value the pointer the client bound for the next parameter. With two
// such parameters it is called three times: twice to name a parameter, and once more to finish and
// run the statement.
SQLRETURN SQL_API SQLParamData(SQLHSTMT StatementHandle, SQLPOINTER* Value) {
  return StmtCall(StatementHandle, {"SQLParamData", C::BindParam}, [&](StmtRecord& s) { return ParamData(s, Value); });
}

// Supplies data for the parameter SQLParamData named last, so it has a place only between two of
// those calls. A long value may come in several pieces, and StrLen_or_Ind describes the piece at
// hand, not the whole.
SQLRETURN SQL_API SQLPutData(SQLHSTMT StatementHandle, SQLPOINTER Data, SQLLEN StrLen_or_Ind) {
  return StmtCall(StatementHandle, {"SQLPutData", C::BindParam},
                  [&](StmtRecord& s) { return PutData(s, Data, StrLen_or_Ind); });
}

// ---- Wide texts in ------------------------------------------------------------------------

SQLRETURN SQL_API SQLConnectW(SQLHDBC ConnectionHandle, SQLWCHAR* ServerName, SQLSMALLINT NameLength1,
                              SQLWCHAR* UserName, SQLSMALLINT NameLength2, SQLWCHAR* Authentication,
                              SQLSMALLINT NameLength3) {
  return DbcCall(ConnectionHandle, {"SQLConnectW", C::Connect}, [&](DbcRecord& d) {
    // The converted texts live in these locals, and Connect is given pointers into them. They
    // therefore have to stay in the same scope as the call; passing on the data of a shorter-lived
    // object would leave Connect with dangling pointers. Building them inside the lambda also
    // keeps the conversion within the call frame.
    WideArgument dsn(ServerName, NameLength1), user(UserName, NameLength2), password(Authentication, NameLength3);
    // The lengths come from the converted texts, not from the client's arguments, since a text can
    // take a different number of units once it is no longer UTF-16.
    return Connect(d, dsn.data(), dsn.length16(), user.data(), user.length16(), password.data(), password.length16());
  });
}

SQLRETURN SQL_API SQLDriverConnectW(SQLHDBC ConnectionHandle, SQLHWND WindowHandle, SQLWCHAR* InConnectionString,
                                    SQLSMALLINT StringLength1, SQLWCHAR* OutConnectionString, SQLSMALLINT BufferLength,
                                    SQLSMALLINT* StringLength2Ptr, SQLUSMALLINT DriverCompletion) {
  return DbcCall(ConnectionHandle, {"SQLDriverConnectW", C::Connect}, [&](DbcRecord& d) {
    // Only the incoming string needs converting up front; the outgoing one is turned into UTF-16
    // by its TextOut.
    WideArgument in(InConnectionString, StringLength1);
    // BufferLength and the reported length count characters in this call, hence WideChars. The
    // TextOut takes the place of the three separate output arguments SQLDriverConnect passes.
    return DriverConnect(d, WindowHandle, in.data(), in.length16(),
                         TextOut(Unit::WideChars, OutConnectionString, BufferLength, StringLength2Ptr),
                         DriverCompletion);
  });
}

SQLRETURN SQL_API SQLExecDirectW(SQLHSTMT StatementHandle, SQLWCHAR* StatementText, SQLINTEGER TextLength) {
  return StmtCall(StatementHandle, {"SQLExecDirectW", C::None}, [&](StmtRecord& s) {
    WideArgument text(StatementText, TextLength);
    // Uses length(), not the length16() of the name arguments: statement text has a 32-bit length
    // in ODBC, and a statement of 40000 bytes would not fit in 16 bits, where the limit is 32767.
    return ExecDirect(s, text.data(), text.length());
  });
}

SQLRETURN SQL_API SQLPrepareW(SQLHSTMT StatementHandle, SQLWCHAR* StatementText, SQLINTEGER TextLength) {
  // Has to enter PrepareCall as SQLPrepare does, although SQLExecDirectW, with the same arguments
  // and the same conversion, uses StmtCall.
  return PrepareCall(StatementHandle, {"SQLPrepareW", C::None}, [&](StmtRecord& s) {
    WideArgument text(StatementText, TextLength);
    // The full-width length again, for the same reason as in SQLExecDirectW. The converted text
    // lasts only until this lambda returns.
    return Prepare(s, text.data(), text.length());
  });
}

SQLRETURN SQL_API SQLTablesW(SQLHSTMT StatementHandle, SQLWCHAR* CatalogName, SQLSMALLINT NameLength1,
                             SQLWCHAR* SchemaName, SQLSMALLINT NameLength2, SQLWCHAR* TableName,
                             SQLSMALLINT NameLength3, SQLWCHAR* TableType, SQLSMALLINT NameLength4) {
  return StmtCall(StatementHandle, {.name = "SQLTablesW", .category = C::Catalog, .line = "\r\n{SQLTablesW: "}, [&](StmtRecord& s) {
    // ODBC gives a null pointer and an empty text different meanings in catalog arguments, so a
    // change to this conversion has to mind both cases separately.
    WideArgument catalog(CatalogName, NameLength1), schema(SchemaName, NameLength2), table(TableName, NameLength3),
        type(TableType, NameLength4);
    // Catalog and schema are the ODBC 3 words for what the narrow call names qualifier and owner;
    // the order of the pairs is the same in both. length16() fits the 16-bit lengths Tables shares
    // with SQLTables.
    return Tables(s, catalog.data(), catalog.length16(), schema.data(), schema.length16(), table.data(),
                  table.length16(), type.data(), type.length16());
  });
}

SQLRETURN SQL_API SQLColumnsW(SQLHSTMT StatementHandle, SQLWCHAR* CatalogName, SQLSMALLINT NameLength1,
                              SQLWCHAR* SchemaName, SQLSMALLINT NameLength2, SQLWCHAR* TableName,
                              SQLSMALLINT NameLength3, SQLWCHAR* ColumnName, SQLSMALLINT NameLength4) {
  return StmtCall(StatementHandle, {.name = "SQLColumnsW", .category = C::Catalog, .line = "\r\n{SQLColumnsW: "}, [&](StmtRecord& s) {
    WideArgument catalog(CatalogName, NameLength1), schema(SchemaName, NameLength2), table(TableName, NameLength3),
        column(ColumnName, NameLength4);
    // As in SQLTablesW, every pointer is followed by the length of the same converted text.
    // Pairing one with another's length would compile and read past the end of the shorter text.
    return Columns(s, catalog.data(), catalog.length16(), schema.data(), schema.length16(), table.data(),
                   table.length16(), column.data(), column.length16());
  });
}

SQLRETURN SQL_API SQLStatisticsW(SQLHSTMT StatementHandle, SQLWCHAR* CatalogName, SQLSMALLINT NameLength1,
                                 SQLWCHAR* SchemaName, SQLSMALLINT NameLength2, SQLWCHAR* TableName,
                                 SQLSMALLINT NameLength3, SQLUSMALLINT Unique, SQLUSMALLINT Reserved) {
  return StmtCall(StatementHandle, {.name = "SQLStatisticsW", .category = C::Catalog, .line = "\r\n{SQLStatisticsW: "}, [&](StmtRecord& s) {
    WideArgument catalog(CatalogName, NameLength1), schema(SchemaName, NameLength2), table(TableName, NameLength3);
    // Unique and Reserved are plain numbers and need no conversion. Reserved fills the place the
    // narrow call names fAccuracy, so it does have an effect on what Statistics is asked for.
    return Statistics(s, catalog.data(), catalog.length16(), schema.data(), schema.length16(), table.data(),
                      table.length16(), Unique, Reserved);
  });
}

SQLRETURN SQL_API SQLSpecialColumnsW(SQLHSTMT StatementHandle, SQLUSMALLINT IdentifierType, SQLWCHAR* CatalogName,
                                     SQLSMALLINT NameLength1, SQLWCHAR* SchemaName, SQLSMALLINT NameLength2,
                                     SQLWCHAR* TableName, SQLSMALLINT NameLength3, SQLUSMALLINT Scope,
                                     SQLUSMALLINT Nullable) {
  // IdentifierType stands ahead of the names and Scope and Nullable behind them, as in
  // SQLSpecialColumns, so both entry points give SpecialColumns the same argument order.
  return StmtCall(StatementHandle, {.name = "SQLSpecialColumnsW", .category = C::Catalog, .line = "\r\n{SQLSpecialColumnsW: "}, [&](StmtRecord& s) {
    WideArgument catalog(CatalogName, NameLength1), schema(SchemaName, NameLength2), table(TableName, NameLength3);
    return SpecialColumns(s, IdentifierType, catalog.data(), catalog.length16(), schema.data(), schema.length16(),
                          table.data(), table.length16(), Scope, Nullable);
  });
}

}  // extern "C"
