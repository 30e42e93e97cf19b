// GlobalArray: a growable list owned by a handle record. Capacity grows exactly to what is
// asked for and new elements are zero (value-initialised); the element count is kept by the
// owner, as the lists of a statement count their entries themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace corvant {

template <class T>
class GlobalArray {
 public:
  // Makes room for at least needed elements. Needed 0 changes nothing. False when memory
  // runs out (the caller posts "Out of memory"); the old contents stay intact then.
  bool EnsureCapacity(std::size_t needed) noexcept {
    if (needed == 0 || storage_.size() >= needed) return true;
    try {
      std::vector<T> grown(needed);  // value-initialised: zero for plain records
      for (std::size_t i = 0; i < storage_.size(); ++i) grown[i] = std::move(storage_[i]);
      storage_ = std::move(grown);
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }

  // Frees the block and zeroes count and capacity.
  void Release() noexcept {
    std::vector<T>().swap(storage_);
    count = 0;
  }

  std::size_t capacity() const { return storage_.size(); }
  bool allocated() const { return !storage_.empty(); }
  T& operator[](std::size_t i) { return storage_[i]; }
  const T& operator[](std::size_t i) const { return storage_[i]; }
  T* data() { return storage_.data(); }
  const T* data() const { return storage_.data(); }
  T* begin() { return storage_.data(); }
  T* end() { return storage_.data() + count; }
  const T* begin() const { return storage_.data(); }
  const T* end() const { return storage_.data() + count; }

  std::uint16_t count = 0;  // elements in use, maintained by the owner

 private:
  std::vector<T> storage_;
};

}  // namespace corvant
