// The last SELECT a statement handle prepared, kept for the next prepare of the same text: a
// client that runs one statement again and again (SQLExecDirect in a loop) parses and plans
// it once. The copy it gets is the statement preparing would give: the same text under the
// same catalog, separator, scales, index and filter settings and statement options. Nothing is
// kept while anything is traced, since preparing writes trace lines of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sql/bind_context.h"
#include "sql/prepared_statement.h"

namespace corvant {

class PreparedCache {
 public:
  // What Prepare(text, ctx, options) gives; a copy of the kept statement when it was prepared
  // from the same text and settings. keep: remember the result for the next call (false while
  // tracing, which also leaves the kept statement unused).
  PreparedStatement Prepare(std::string_view text, const BindContext& ctx, const StatementOptions& options,
                            bool keep);

  void Clear() noexcept;

 private:
  // Everything of the bind context and options that preparing reads, but the rights check,
  // which is the connection's for as long as the handle lives.
  struct Settings {
    const CatalogTable* tables = nullptr;
    std::size_t tableCount = 0;
    char separator = '_';
    std::uint16_t unitDecimals = 0;
    std::uint16_t qtyDecimals = 0;
    std::uint16_t computedScale = 0;
    bool useIndex = false;
    bool filterTable = false;
    bool strictNames = false;
    bool rightsChecked = false;
    CodePage codePage = CodePage::Windows1252();
    ClientCharset clientCharset = kPlatformClientCharset;
    std::uint32_t maxRows = 0;
    std::uint32_t cursorType = 0;
    bool operator==(const Settings&) const = default;
  };
  static Settings SettingsOf(const BindContext& ctx, const StatementOptions& options);

  std::string text_;
  Settings settings_;
  std::optional<PreparedStatement> statement_;
};

}  // namespace corvant
