// One open result file: positioned reads and writes at 64-bit offsets, truncation, and the
// small handle number the trace shows. The platform side lives in result_file_io_*.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/temp_file.h"

namespace corvant {

class ResultFileIo {
 public:
  ResultFileIo() = default;
  ResultFileIo(const ResultFileIo&) = delete;
  ResultFileIo& operator=(const ResultFileIo&) = delete;
  ~ResultFileIo() { Close(); }

  // Opens the temporary file for reading and writing and empties it. False when it cannot be
  // opened (or there is none).
  bool OpenEmpty(const platform::TempFile* file);
  bool IsOpen() const { return handle_ != kClosed; }
  void Close() noexcept;

  // Bytes actually transferred; fewer than asked means end of file or a failure.
  std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t bytes);
  std::size_t WriteAt(std::uint64_t offset, const void* buffer, std::size_t bytes);
  bool Truncate(std::uint64_t size);

  // Low 16 bits of the handle, 0xFFFF when closed (the trace shows it as "%04x").
  std::uint16_t TraceHandle() const { return static_cast<std::uint16_t>(handle_); }

 private:
  static constexpr std::intptr_t kClosed = -1;
  std::intptr_t handle_ = kClosed;
};

}  // namespace corvant
