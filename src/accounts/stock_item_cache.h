// Stock items found by their code, kept for one execution: the explosion of assemblies and
// their make-up quantities meet the same components again and again. After enough first-time
// look-ups the whole stock index is read into it in one pass (accounts/stock.cpp), and then a
// code it does not hold is not in the index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace corvant {

struct StockItemRef {
  std::uint32_t record = 0;  // in STOCK.DTA; 0 when the stock index has no such code
  bool assembly = false;     // its first component slot is used
};

class StockItemCache {
 public:
  // Codes as the index compares them: at most 30 characters, trailing blanks left out.
  static std::string_view KeyOf(std::string_view code) {
    code = code.substr(0, kKeyCharacters);
    while (!code.empty() && code.back() == ' ') code.remove_suffix(1);
    return code;
  }

  const StockItemRef* Find(std::string_view code) const {
    const auto it = items_.find(KeyOf(code));
    return it == items_.end() ? nullptr : &it->second;
  }
  const StockItemRef& Store(std::string_view code, StockItemRef item) {
    return items_.insert_or_assign(std::string(KeyOf(code)), item).first->second;
  }
  // The first entry of a code wins, as the index's own search gives it.
  void StoreIfNew(std::string_view code, StockItemRef item) { items_.try_emplace(std::string(KeyOf(code)), item); }

  // Whether every code of the index is held (a code not held is not in the index).
  bool Complete() const { return complete_; }
  void SetComplete() { complete_ = true; }
  // First-time look-ups made through the index so far.
  std::uint32_t& Searches() { return searches_; }

  void Clear() {
    items_.clear();
    complete_ = false;
    searches_ = 0;
  }

 private:
  static constexpr std::size_t kKeyCharacters = 30;
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // At most one entry per code of the stock index, so no more than the stock file holds.
  std::unordered_map<std::string, StockItemRef, Hash, std::equal_to<>> items_;
  bool complete_ = false;
  std::uint32_t searches_ = 0;
};

}  // namespace corvant
