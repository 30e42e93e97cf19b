// Helpers of the writer's tests: a scratch directory per test and plain reads of the bytes
// the writer left, at offsets the tests spell out themselves.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace corvant::writer_test {

// Gives each writer test a directory of its own and lets it check the written files byte by byte.
// A test makes a ScratchDir, has the writer fill it, then passes the bytes from ReadAll or
// RecordAt to the integer, double and text readers with an offset. The directory goes when the
// object does.
class ScratchDir {
 public:
  ScratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("corv_writer_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
             std::to_string(::getpid()));
    // Files left by an earlier process with the same id would otherwise mix with this run's.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    // With an error_code, remove_all reports a failed removal without throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline std::vector<unsigned char> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Record n (from 1) of a file of fixed-length records.
inline std::vector<unsigned char> RecordAt(const std::filesystem::path& path, std::size_t length, std::size_t n) {
  std::vector<unsigned char> all = ReadAll(path);
  // With length 100, record 2 needs 200 bytes and is bytes 100 to 199. Record 0 or a short file
  // gives an empty vector.
  if (n == 0 || all.size() < n * length) return {};
  return {all.begin() + static_cast<std::ptrdiff_t>((n - 1) * length),
          all.begin() + static_cast<std::ptrdiff_t>(n * length)};
}

inline std::uint16_t U16At(const std::vector<unsigned char>& r, std::size_t at) {
  // Low byte first: 0x34 followed by 0x12 reads as 0x1234.
  return static_cast<std::uint16_t>(r.at(at) | r.at(at + 1) << 8);
}
inline std::uint32_t U32At(const std::vector<unsigned char>& r, std::size_t at) {
  return static_cast<std::uint32_t>(r.at(at)) | static_cast<std::uint32_t>(r.at(at + 1)) << 8 |
         static_cast<std::uint32_t>(r.at(at + 2)) << 16 | static_cast<std::uint32_t>(r.at(at + 3)) << 24;
}
inline double DoubleAt(const std::vector<unsigned char>& r, std::size_t at) {
  double v;
  std::memcpy(&v, r.data() + at, 8);
  return v;
}
inline std::string TextAt(const std::vector<unsigned char>& r, std::size_t at, std::size_t width) {
  std::string s;
  // A field filled to its full width needs no zero byte to end it.
  for (std::size_t i = at; i < at + width && r.at(i) != 0; ++i) s.push_back(static_cast<char>(r[i]));
  return s;
}

}  // namespace corvant::writer_test
