// SQLGetDiagRec and SQLGetDiagField: the records of a handle read by number, the same records
// SQLError returns (diag_records.h), left in place until the next call on the handle.
#pragma once

#include "driver/odbc_api.h"
#include "driver/text_out.h"

namespace corvant {

// state: a buffer of six characters; message: the text's buffer.
SQLRETURN GetDiagRec(SQLSMALLINT handleType, SQLHANDLE handle, SQLSMALLINT recNumber, const TextOut& state,
                     SQLINTEGER* nativeError, const TextOut& message);

// number: where a number field goes; text: the same client buffer as the destination of a
// text field (SQLSTATE, message, origins, names).
SQLRETURN GetDiagField(SQLSMALLINT handleType, SQLHANDLE handle, SQLSMALLINT recNumber, SQLSMALLINT diagIdentifier,
                       SQLPOINTER number, const TextOut& text);

}  // namespace corvant
