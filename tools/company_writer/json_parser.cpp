/*
 * Parses JSON text by recursive descent and finds members in the resulting tree. ParseJson runs a
 * Parser over the text; Value looks at the next character and passes control to the object, array,
 * text or number routine, and the first two call Value again for their contents. They all advance
 * one shared cursor, at_, and leave it just behind what they have read. SkipSpace keeps the line
 * count from which Fail builds its position. A syntax error ends the parse with a WriterError, so
 * a partial tree is never returned.
 */
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>

#include "company_writer/json_value.h"
#include "company_writer/writer_error.h"

namespace corvant {
namespace {

// Keeps a view of the text, not a copy, so the text must outlive the parser. The cursor is not set
// back, so one instance reads one document.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  // A single value of any kind may form the document. In "1 2" the cursor stops at the 2, and the
  // error names column 3.
  JsonValue Document() {
    SkipSpace();
    JsonValue v = Value(0);
    SkipSpace();
    if (at_ != text_.size()) Fail("unexpected text after the document");
    return v;
  }

 private:
  // Columns start at 1 and count bytes, so a multi-byte UTF-8 character advances them by more than
  // one. The position is that of the cursor, which may already be behind the offending character.
  [[noreturn]] void Fail(const std::string& what) const {
    throw WriterError("line " + std::to_string(line_) + ", column " + std::to_string(at_ - lineStart_ + 1) + ": " + what);
  }

  // Counting lines here alone is enough, because StringValue refuses a raw line break and no other
  // token can contain one.
  void SkipSpace() {
    while (at_ < text_.size()) {
      char c = text_[at_];
      if (c == '\n') {
        ++line_;
        lineStart_ = at_ + 1;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        break;
      }
      ++at_;
    }
  }

  // The cursor moves only on a full match. What follows the word is not examined: in "truex" the x
  // is left for the caller, which then reports it.
  bool Consume(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  // Expects the cursor on the first character of the value, so callers skip white space first.
  JsonValue Value(int depth) {
    // The outermost value has depth 0 and each enclosing object or array adds one. The limit
    // bounds the recursion and with it the use of the stack.
    if (depth > 200) Fail("the document nests too deeply");
    if (at_ >= text_.size()) Fail("a value is missing");
    // Saved before the cursor moves on, and stored only at the end, because assigning to v also
    // replaces its line and column.
    const int line = line_, column = static_cast<int>(at_ - lineStart_ + 1);
    JsonValue v;
    char c = text_[at_];
    if (c == '{') v = ObjectValue(depth);
    else if (c == '[') v = ArrayValue(depth);
    else if (c == '"') v = JsonValue::String(StringValue());
    else if (Consume("true")) v = JsonValue::Bool(true);
    else if (Consume("false")) v = JsonValue::Bool(false);
    else if (Consume("null")) v = JsonValue();
    else if (c == '-' || (c >= '0' && c <= '9')) v = NumberValue();
    else Fail(std::string("unexpected character '") + c + "'");
    v.line = line;
    v.column = column;
    return v;
  }

  // Starts on the '{' and ends behind the matching '}'. The set only detects repeated keys; the
  // vector keeps the members in written order.
  JsonValue ObjectValue(int depth) {
    ++at_;
    std::vector<JsonValue::Member> members;
    std::set<std::string> keys;
    SkipSpace();
    // The empty object is settled before the loop, so inside it a comma must be followed by
    // another member and {"a":1,} is refused.
    if (at_ < text_.size() && text_[at_] == '}') {
      ++at_;
      return JsonValue::Object(std::move(members));
    }
    for (;;) {
      SkipSpace();
      if (at_ >= text_.size() || text_[at_] != '"') Fail("a member name in double quotes is expected");
      std::string key = StringValue();
      if (!keys.insert(key).second) Fail("the key \"" + key + "\" occurs twice");
      SkipSpace();
      if (at_ >= text_.size() || text_[at_] != ':') Fail("':' is expected after \"" + key + "\"");
      ++at_;
      SkipSpace();
      members.emplace_back(std::move(key), Value(depth + 1));
      SkipSpace();
      if (at_ < text_.size() && text_[at_] == ',') {
        ++at_;
        continue;
      }
      if (at_ < text_.size() && text_[at_] == '}') {
        ++at_;
        return JsonValue::Object(std::move(members));
      }
      Fail("',' or '}' is expected");
    }
  }

  // Works like ObjectValue: "[]" is settled first, and in "[1,]" Value meets the ']' and refuses
  // it.
  JsonValue ArrayValue(int depth) {
    ++at_;
    std::vector<JsonValue> items;
    SkipSpace();
    if (at_ < text_.size() && text_[at_] == ']') {
      ++at_;
      return JsonValue::Array(std::move(items));
    }
    for (;;) {
      SkipSpace();
      items.push_back(Value(depth + 1));
      SkipSpace();
      if (at_ < text_.size() && text_[at_] == ',') {
        ++at_;
        continue;
      }
      if (at_ < text_.size() && text_[at_] == ']') {
        ++at_;
        return JsonValue::Array(std::move(items));
      }
      Fail("',' or ']' is expected");
    }
  }

  static void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | cp >> 6));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | cp >> 12));
      out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | cp >> 18));
      out.push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }

  std::uint32_t Hex4() {
    if (at_ + 4 > text_.size()) Fail("\\u needs four hexadecimal digits");
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      char c = text_[at_++];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') v |= static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') v |= static_cast<std::uint32_t>(c - 'A' + 10);
      else Fail("\\u needs four hexadecimal digits");
    }
    return v;
  }

  // Starts on the opening quote and ends behind the closing one; reads both member names and text
  // values.
  std::string StringValue() {
    ++at_;
    std::string out;
    for (;;) {
      if (at_ >= text_.size()) Fail("a text is not closed");
      char c = text_[at_++];
      if (c == '"') return out;
      // Where char is signed, the bytes of a UTF-8 sequence are negative and would pass for
      // control characters without this cast.
      if (static_cast<unsigned char>(c) < 0x20) Fail("a control character inside a text");
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      if (at_ >= text_.size()) Fail("a text is not closed");
      char e = text_[at_++];
      switch (e) {
        case '"': out.push_back('"'); break;
        case '\\': out.push_back('\\'); break;
        case '/': out.push_back('/'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': {
          std::uint32_t cp = Hex4();
          if (cp >= 0xD800 && cp < 0xDC00 && Consume("\\u")) {
            std::uint32_t low = Hex4();
            if (low < 0xDC00 || low > 0xDFFF) Fail("a broken surrogate pair");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(out, cp);
          break;
        }
        default: Fail(std::string("unknown escape \\") + e);
      }
    }
  }

  // A fraction or an exponent makes the number Real even if its value is whole: 5 is an Integer,
  // 5.0 and 5e0 are Real.
  JsonValue NumberValue() {
    const std::size_t start = at_;
    bool whole = true;
    if (text_[at_] == '-') ++at_;
    // Reports whether it passed at least one digit, which is how "-", "1." and "1e" are refused.
    auto digits = [&] {
      std::size_t from = at_;
      while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
      return at_ > from;
    };
    if (!digits()) Fail("a number needs digits");
    if (at_ < text_.size() && text_[at_] == '.') {
      whole = false;
      ++at_;
      if (!digits()) Fail("a number needs digits after '.'");
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      whole = false;
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (!digits()) Fail("a number needs digits in its exponent");
    }
    // The C conversion functions need a terminated string, which a view into the text does not
    // provide.
    const std::string number(text_.substr(start, at_ - start));
    // strtoll sets errno on overflow but does not clear it on success, so an older ERANGE would be
    // mistaken for a failure.
    errno = 0;
    if (whole) {
      long long v = std::strtoll(number.c_str(), nullptr, 10);
      if (errno == ERANGE) Fail("the number " + number + " is too large");
      return JsonValue::Integer(v);
    }
    double d = std::strtod(number.c_str(), nullptr);
    // An overflow such as 1e999 comes back as infinity and is refused.
    if (!std::isfinite(d)) Fail("the number " + number + " is too large");
    return JsonValue::Real(d);
  }

  std::string_view text_;
  std::size_t at_ = 0;
  int line_ = 1;
  std::size_t lineStart_ = 0;
};

}  // namespace

// Scans in written order and returns the first match. The pointer leads into this value's own
// members, so it is valid only while they live.
const JsonValue* JsonValue::Find(std::string_view key) const {
  for (const auto& [name, value] : members_) {
    if (name == key) return &value;
  }
  return nullptr;
}

const char* JsonKindName(JsonValue::Kind kind) {
  switch (kind) {
    case JsonValue::Kind::Null: return "null";
    case JsonValue::Kind::Bool: return "true or false";
    case JsonValue::Kind::Integer: return "a whole number";
    case JsonValue::Kind::Real: return "a number";
    case JsonValue::Kind::String: return "a text";
    case JsonValue::Kind::Array: return "an array";
    case JsonValue::Kind::Object: return "an object";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

// The tree owns copies of its texts, so the input may be released after the call.
JsonValue ParseJson(std::string_view text) { return Parser(text).Document(); }

}  // namespace corvant
