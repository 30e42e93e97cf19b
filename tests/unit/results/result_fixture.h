// A statement's four temporary files in a directory of their own, removed afterwards, and a
// few helpers to build rows.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <optional>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "results/result_row.h"
#include "results/result_store.h"

namespace corvant::testing {

class TempDir {
 public:
  TempDir() {
    // mkdtemp writes the final name over the six X's, so it needs a string that can be changed.
    std::string pattern = (std::filesystem::temp_directory_path() / "corv-results-XXXXXX").string();
    // A constructor can't use the ASSERT macros, which return from the function, so a failure is
    // thrown.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    path_ = pattern;
    const char* names[] = {"DNM1.TMP", "DNM1.000", "DNM1.001", "DNM1.002"};
    for (std::size_t k = 0; k < files_.size(); ++k) {
      std::optional<platform::TempFile> file = platform::TempFile::Create((path_ / names[k]).string());
      if (!file) throw std::runtime_error("temporary file");
      files_[k] = std::move(*file);
    }
  }
  ~TempDir() {
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

  // The statement's four files, as a statement makes them.
  ResultFiles Files() const { return {&files_[0], &files_[1], &files_[2], &files_[3]}; }

 private:
  std::filesystem::path path_;
  std::array<platform::TempFile, 4> files_;
};

inline std::uintmax_t FileSize(const platform::TempFile* file) { return file != nullptr ? file->Size() : 0; }

template <typename T>
std::span<const std::byte> Bytes(const T& value) {
  // This is a view, not a copy: the bytes of a temporary last only until the end of the full
  // expression.
  return std::as_bytes(std::span(&value, 1));
}

inline std::span<const std::byte> TextBytes(const char* text) {
  // The NUL is counted, so "abc" gives four bytes.
  return std::as_bytes(std::span(text, std::strlen(text) + 1));
}

template <typename T>
T ValueAt(const std::byte* row, const ResultRowLayout& layout, std::size_t column) {
  T v;
  // Values are packed without padding and may be misaligned, so they are copied out rather than
  // read through a cast pointer.
  std::memcpy(&v, row + layout.ValueOffset(column), sizeof v);
  return v;
}

inline std::string TextAt(const std::byte* row, const ResultRowLayout& layout, std::size_t column) {
  const char* p = reinterpret_cast<const char*>(row + layout.ValueOffset(column));
  // A text that fills its column has no NUL, so the column's length bounds the search.
  return std::string(p, strnlen(p, layout.MaxLength(column)));
}

}  // namespace corvant::testing
