// Building a binding context from a connection.
#include "driver/connection_binding.h"

#include "connect/logon.h"
#include "diag/trace.h"
#include "files/record_field.h"

namespace corvant {
namespace {

// The company record is viewed as raw bytes, and offset counts bytes from its start.
std::uint16_t CompanyU16(const Connection& connection, std::size_t offset) {
  return FieldU16(std::as_bytes(std::span(connection.companyRecord)), offset);
}

// The category is tested once, when the context is built: one that is off gives an empty trace
// function, and turning it on later does not reach a context already made.
TraceLine TraceIf(const DebugSettings& settings, TraceCategory category) {
  if (!settings.On(category)) return nullptr;
  return [](std::string_view text) { TraceWrite(text); };
}

}  // namespace

BindContext BindContextFor(const Connection& connection, const DebugSettings& settings) {
  BindContext ctx;
  ctx.tables = connection.tables;
  ctx.separator = connection.separator;
  ctx.hasRight = TableRightsCheck(connection);
  ctx.unitDecimals = CompanyU16(connection, kCompanyUnitDecimalOffset);
  ctx.qtyDecimals = CompanyU16(connection, kCompanyQtyDecimalOffset);
  ctx.computedScale = connection.expressionScale;
  ctx.useIndex = connection.useIndexes;
  ctx.strictNames = connection.strictNames;
  ctx.filterTable = settings.FilterTable();
  // A code page number that Find does not know falls back to Windows-1252, so the context has a
  // code page for converting text in either case.
  ctx.conversion.code_page = CodePage::Find(connection.codePage).value_or(CodePage::Windows1252());
  ctx.traceField = TraceIf(settings, TraceCategory::Field);
  ctx.tracePrepare = TraceIf(settings, TraceCategory::Prepare);
  return ctx;
}

}  // namespace corvant
