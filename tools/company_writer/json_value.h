// A small JSON reader for company descriptions: the whole of RFC 8259 except that numbers
// keep whether they were written as whole numbers, objects keep their key order, and errors
// name the line and column.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvant {

class JsonValue {
 public:
  enum class Kind { Null, Bool, Integer, Real, String, Array, Object };
  using Member = std::pair<std::string, JsonValue>;

  JsonValue() = default;
  static JsonValue Bool(bool b) { JsonValue v; v.kind_ = Kind::Bool; v.bool_ = b; return v; }
  static JsonValue Integer(std::int64_t i) { JsonValue v; v.kind_ = Kind::Integer; v.integer_ = i; return v; }
  static JsonValue Real(double d) { JsonValue v; v.kind_ = Kind::Real; v.real_ = d; return v; }
  static JsonValue String(std::string s) { JsonValue v; v.kind_ = Kind::String; v.string_ = std::move(s); return v; }
  static JsonValue Array(std::vector<JsonValue> items) { JsonValue v; v.kind_ = Kind::Array; v.items_ = std::move(items); return v; }
  static JsonValue Object(std::vector<Member> members) { JsonValue v; v.kind_ = Kind::Object; v.members_ = std::move(members); return v; }

  Kind kind() const noexcept { return kind_; }
  bool is_null() const noexcept { return kind_ == Kind::Null; }
  bool boolean() const noexcept { return bool_; }
  std::int64_t integer() const noexcept { return integer_; }
  double real() const noexcept { return kind_ == Kind::Integer ? static_cast<double>(integer_) : real_; }
  const std::string& string() const noexcept { return string_; }
  const std::vector<JsonValue>& items() const noexcept { return items_; }
  const std::vector<Member>& members() const noexcept { return members_; }
  // The member of that key, nullptr when there is none (or this is no object).
  const JsonValue* Find(std::string_view key) const;

  // Where the value began in the text, for messages.
  int line = 0;
  int column = 0;

 private:
  Kind kind_ = Kind::Null;
  bool bool_ = false;
  std::int64_t integer_ = 0;
  double real_ = 0;
  std::string string_;
  std::vector<JsonValue> items_;
  std::vector<Member> members_;
};

const char* JsonKindName(JsonValue::Kind kind);

// Parses a whole document. WriterError "line L, column C: ..." on malformed text, a
// duplicated key or nesting deeper than 200.
JsonValue ParseJson(std::string_view text);

}  // namespace corvant
