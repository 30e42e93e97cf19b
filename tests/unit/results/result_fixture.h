// A statement's four temporary files in a directory of their own, removed afterwards, and a
// few helpers to build rows.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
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
    std::string pattern = (std::filesystem::temp_directory_path() / "corv-results-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

  ResultFilePaths StatementPaths() const {
    const std::string base = (path_ / "DNM1.TMP").string();
    return {base, (path_ / "DNM1.000").string(), (path_ / "DNM1.001").string(), (path_ / "DNM1.002").string()};
  }

 private:
  std::filesystem::path path_;
};

inline std::uintmax_t FileSize(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  return ec ? 0 : size;
}

template <typename T>
std::span<const std::byte> Bytes(const T& value) {
  return std::as_bytes(std::span(&value, 1));
}

inline std::span<const std::byte> TextBytes(const char* text) {
  return std::as_bytes(std::span(text, std::strlen(text) + 1));
}

template <typename T>
T ValueAt(const std::byte* row, const ResultRowLayout& layout, std::size_t column) {
  T v;
  std::memcpy(&v, row + layout.ValueOffset(column), sizeof v);
  return v;
}

inline std::string TextAt(const std::byte* row, const ResultRowLayout& layout, std::size_t column) {
  const char* p = reinterpret_cast<const char*>(row + layout.ValueOffset(column));
  return std::string(p, strnlen(p, layout.MaxLength(column)));
}

}  // namespace corvant::testing
