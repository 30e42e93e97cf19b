// Connection strings of SQLDriverConnect in the standard ODBC form: attributes separated
// by ";", each "keyword=value", keywords in any case, a value in braces when it holds ";"
// or "}" ("}}" inside braces stands for one "}"). Only the start of an attribute can hold
// a keyword, so a password that contains "DIR=" stays the password.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvant {

// The nine keys the driver reads, in the order of the out string.
enum class ConnKey : std::uint8_t { Driver, Dsn, Uid, Pwd, Dir, Ufid, AgedDate, BfcfDate, PymtDate };
inline constexpr std::size_t kConnKeyCount = 9;

// Longest value kept for a key; longer values are cut there.
inline constexpr std::size_t kMaxConnValue = 259;

// Keyword of a key as the out string spells it, with its "=": "Driver=", "DSN=", ...
std::string_view ConnKeyword(ConnKey key);

// One attribute as it stands in the text.
struct ConnAttribute {
  std::string keyword;   // without "=" and surrounding blanks; empty for a bare word
  std::string value;     // braces removed, "}}" turned into "}"
  std::size_t begin;     // where the attribute starts in the text
  std::size_t end;       // just past its ";" (or the end of the text)
  bool hasEquals;        // false for text without "="
  bool braced = false;   // the value was given in braces
};

// Splits the text (up to its first NUL) into attributes.
std::vector<ConnAttribute> SplitConnectionString(std::string_view text);

struct ConnectionString {
  std::array<std::string, kConnKeyCount> values;  // empty when not given
  std::array<bool, kConnKeyCount> locked{};       // the prompt may not change these
  std::array<bool, kConnKeyCount> braced{};       // given in braces: the out string keeps them
  bool driverOnly = false;                        // Driver= given and DSN= not
  // Data source keys given in the string (CodePage=1252, UseIndex=No, ...), keyword as
  // written; they replace the data source's own values, or stand for them without one.
  std::vector<std::pair<std::string, std::string>> dataSourceKeys;

  const std::string& Value(ConnKey key) const { return values[static_cast<std::size_t>(key)]; }
  std::string& Value(ConnKey key) { return values[static_cast<std::size_t>(key)]; }
  bool Present(ConnKey key) const { return !Value(key).empty(); }
};

// Parses the nine keys and the data source keys: the last occurrence of a key wins, other
// keywords are passed over, and a leading attribute without "=" is the data source name (so
// a text without any keyword is taken whole as the DSN).
ConnectionString ParseConnectionString(std::string_view text);

// The out string: "keyword=value;" for every key with a value, in key order, and always
// for UID= and PWD=, then the data source keys given. A value given in braces keeps them (DRIVER={/path/lib.so}), and values
// that need them get them, so that the string parses back the same.
std::string BuildOutString(const ConnectionString& parsed);

// The text with every PWD attribute left out, for the trace.
std::string WithoutPassword(std::string_view text);

}  // namespace corvant
