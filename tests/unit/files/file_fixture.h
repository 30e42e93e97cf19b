// Small hand-made company files for the file layer's tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "files/data_file.h"

namespace corvant::test {

class FileFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "corvant-files-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  std::string Write(const std::string& name, std::span<const std::byte> bytes) const {
    const std::string path = PathOf(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  std::string Write(const std::string& name, const std::string& text) const {
    return Write(name, std::as_bytes(std::span<const char>(text.data(), text.size())));
  }

  // A file of `count` records of `length` bytes, record n filled with the letter 'A' + n - 1.
  std::string WriteRecords(const std::string& name, std::uint32_t length, std::uint32_t count,
                           std::uint32_t extra_bytes = 0) const {
    std::string bytes;
    for (std::uint32_t n = 1; n <= count; ++n) bytes.append(length, static_cast<char>('A' + (n - 1) % 26));
    bytes.append(extra_bytes, '#');
    return Write(name, bytes);
  }

  // A DataFile set up for a path; the wait for held files is short so that refusals are quick.
  static void Setup(DataFile& file, const std::string& path, std::uint32_t record_length,
                    std::uint32_t lock_wait_ms = 0) {
    InitialiseFile(file);
    SetFilePath(file, path);
    SetRecordLength(file, record_length);
    FileWaitPolicy policy;
    policy.lock_wait_ms = lock_wait_ms;
    file.set_wait_policy(policy);
  }

  std::filesystem::path dir_;
};

inline std::string AsText(std::span<const std::byte> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace corvant::test
