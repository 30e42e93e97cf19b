/*
 * Keeps one prepared statement together with the text and settings it came from, and hands out
 * copies while both still match. A miss empties the cache first, then prepares afresh and stores
 * the result only if keeping is allowed.
 */
#include "driver/prepared_cache.h"

#include "sql/prepare.h"

namespace corvant {

PreparedCache::Settings PreparedCache::SettingsOf(const BindContext& ctx, const StatementOptions& options) {
  Settings s;
  s.tables = ctx.tables.data();
  s.tableCount = ctx.tables.size();
  s.separator = ctx.separator;
  s.unitDecimals = ctx.unitDecimals;
  s.qtyDecimals = ctx.qtyDecimals;
  s.computedScale = ctx.computedScale;
  s.useIndex = ctx.useIndex;
  s.filterTable = ctx.filterTable;
  s.strictNames = ctx.strictNames;
  s.rightsChecked = static_cast<bool>(ctx.hasRight);
  s.codePage = ctx.conversion.code_page;
  s.clientCharset = ctx.conversion.client_charset;
  s.maxRows = options.maxRows;
  s.cursorType = options.cursorType;
  return s;
}

PreparedStatement PreparedCache::Prepare(std::string_view text, const BindContext& ctx,
                                         const StatementOptions& options, bool keep) {
  const bool traced = ctx.traceField || ctx.tracePrepare;
  // Settings has no field for today, so a statement prepared with it set could not be told apart
  // later.
  keep = keep && !traced && !ctx.conversion.today;
  const Settings settings = SettingsOf(ctx, options);
  if (keep && statement_ && text == text_ && settings == settings_) return *statement_;
  Clear();
  PreparedStatement prepared = corvant::Prepare(text, ctx, options);
  if (keep) {
    text_ = text;
    settings_ = settings;
    // Stored last: a hit requires statement_, so an exception in the assignments above leaves the
    // cache empty.
    statement_ = prepared;
  }
  return prepared;
}

void PreparedCache::Clear() noexcept {
  statement_.reset();
  text_.clear();
}

}  // namespace corvant
