// Writes a file of fixed-length records front to back through one large buffer, so that a
// company of millions of records is written at the speed of the disk with constant memory.
// Records are numbered from 1 as the driver reads them. A record already appended can still
// be changed (Patch) — the synthetic company links a record to one that comes later this way.
// The buffer is a ring of four segments. When a segment is full, the oldest one goes to the
// file on a background thread while the next is filled, so that making records and writing
// them overlap; the records of at least one full segment before the one being filled can
// always be patched in memory, older ones are patched with a positioned write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <future>
#include <span>
#include <vector>

namespace corvant {

class RecordFileWriter {
 public:
  static constexpr std::size_t kDefaultBufferBytes = std::size_t{16} << 20;

  // Creates (or truncates) the file. WriterError when it cannot be created.
  RecordFileWriter(std::filesystem::path path, std::uint32_t recordLength,
                   std::size_t bufferBytes = kDefaultBufferBytes);
  RecordFileWriter(const RecordFileWriter&) = delete;
  RecordFileWriter& operator=(const RecordFileWriter&) = delete;
  // Closes without reporting; call Close() to learn of a failed write.
  ~RecordFileWriter();

  // A zero-filled record at the end of the file, to be filled in place; valid until the next
  // call on the writer.
  std::span<std::byte> AppendSlot();
  void Append(std::span<const std::byte> record);

  // Overwrites bytes of record n (1 ... count()).
  void Patch(std::uint32_t recordNumber, std::size_t offset, std::span<const std::byte> bytes);
  void PatchU32(std::uint32_t recordNumber, std::size_t offset, std::uint32_t value);

  std::uint32_t count() const noexcept { return count_; }
  std::uint64_t bytes_written() const noexcept { return std::uint64_t{count_} * recordLength_; }
  const std::filesystem::path& path() const noexcept { return path_; }

  // Writes what is buffered and closes the file. WriterError when a write failed.
  void Close();

 private:
  static constexpr std::uint32_t kSegments = 4;

  // Waits for the background write, if any.
  void FinishWrite();
  // Writes records flushed_ + 1 ... upTo (all in the buffer) to the file, in this thread.
  void WriteOut(std::uint32_t upTo);
  std::byte* Slot(std::uint32_t recordNumber) {
    return buffer_.data() + std::size_t{(recordNumber - 1) % capacity_} * recordLength_;
  }
  [[noreturn]] void Fail(const char* what) const;

  std::filesystem::path path_;
  std::uint32_t recordLength_;
  int fd_ = -1;
  std::vector<std::byte> buffer_;
  std::uint32_t segment_ = 1;   // records per segment of the ring
  std::uint32_t capacity_ = 4;  // records the ring holds
  std::uint32_t count_ = 0;     // records appended
  std::uint32_t flushed_ = 0;   // records written to the file, or being written
  std::future<int> writing_;    // the background write: 0, or the errno it failed with
};

// Writes a whole small file at once. WriterError when it cannot.
void WriteWholeFile(const std::filesystem::path& path, std::span<const std::byte> bytes);

}  // namespace corvant
