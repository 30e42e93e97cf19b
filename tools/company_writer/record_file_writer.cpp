/*
 * Streams numbered records through a ring in memory to a file, one background write at a time.
 * count_ and flushed_ divide the records: those above flushed_ belong to the ring and can be
 * changed there, those up to it belong to the file or to the write in progress. FinishWrite()
 * comes before each further use of the descriptor, since the sequential writes share its file
 * position. A caller appends and patches, then calls Close(), which drains the ring and reports
 * failures.
 */
#include "company_writer/record_file_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "company_writer/writer_error.h"

namespace corvant {
namespace {

// Writes all bytes at the file position (or at offset when it is not negative).
bool WriteAll(int fd, const std::byte* data, std::size_t size, off_t offset = -1) {
  while (size > 0) {
    // A write may take only part of the data, so the loop goes on from where it stopped. pwrite
    // leaves the file position alone, which lets a patch come between two sequential writes.
    ssize_t n = offset < 0 ? ::write(fd, data, size) : ::pwrite(fd, data, size, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
    if (offset >= 0) offset += n;
  }
  return true;
}

}  // namespace

RecordFileWriter::RecordFileWriter(std::filesystem::path path, std::uint32_t recordLength,
                                   std::size_t bufferBytes)
    : path_(std::move(path)), recordLength_(recordLength) {
  if (recordLength_ == 0) throw WriterError("record length 0 for " + path_.string());
  // With 96 MiB and records of 669 bytes, 150468 records fit, giving segments of 37617. A buffer
  // too small for four records still gets segments of one, so the ring then takes more than
  // bufferBytes.
  segment_ = static_cast<std::uint32_t>(std::max<std::size_t>(1, bufferBytes / recordLength_ / kSegments));
  capacity_ = kSegments * segment_;
  buffer_.resize(std::size_t{capacity_} * recordLength_);
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) Fail("create");
}

RecordFileWriter::~RecordFileWriter() {
  if (fd_ >= 0) {
    try {
      FinishWrite();
      WriteOut(count_);
    } catch (const WriterError&) {
      // The caller learns of write failures from Close(); a destructor only tidies up.
    }
    ::close(fd_);
  }
}

void RecordFileWriter::Fail(const char* what) const {
  throw WriterError(std::string("cannot ") + what + " " + path_.string() + ": " + std::strerror(errno));
}

void RecordFileWriter::FinishWrite() {
  if (!writing_.valid()) return;
  // get() leaves the future invalid, so an error is thrown once and later calls return at once.
  // The error comes back as a value because errno belongs to the thread that failed.
  const int error = writing_.get();
  if (error != 0) {
    errno = error;
    Fail("write");
  }
}

std::span<std::byte> RecordFileWriter::AppendSlot() {
  if (fd_ < 0) throw WriterError(path_.string() + " is already closed");
  if (count_ == 0xFFFFFFFFu) throw WriterError(path_.string() + " cannot hold more records");
  // With segments of 2 (a ring of 8), records 1 and 2 go out before record 7 is handed out, and 3
  // and 4 before record 9 takes the slot of record 1. The wait for the earlier write ensures that
  // this slot is free by then.
  if (count_ > 0 && count_ % segment_ == 0 && count_ - flushed_ >= (kSegments - 1) * segment_) {
    // The segment just filled leaves one free slot in the ring: the oldest segment goes out
    // in the background while the next one is filled.
    FinishWrite();
    const std::uint32_t first = flushed_ + 1;
    const std::byte* data = Slot(first);
    const std::size_t size = std::size_t{segment_} * recordLength_;
    const int fd = fd_;
    flushed_ += segment_;
    writing_ = std::async(std::launch::async, [fd, data, size] { return WriteAll(fd, data, size) ? 0 : errno; });
  }
  ++count_;
  std::span<std::byte> slot(Slot(count_), recordLength_);
  std::fill(slot.begin(), slot.end(), std::byte{0});
  return slot;
}

void RecordFileWriter::Append(std::span<const std::byte> record) {
  if (record.size() != recordLength_) {
    throw WriterError(path_.string() + ": a record of " + std::to_string(record.size()) + " bytes, expected " +
                      std::to_string(recordLength_));
  }
  std::span<std::byte> slot = AppendSlot();
  std::memcpy(slot.data(), record.data(), record.size());
}

void RecordFileWriter::Patch(std::uint32_t recordNumber, std::size_t offset, std::span<const std::byte> bytes) {
  if (recordNumber == 0 || recordNumber > count_ || offset + bytes.size() > recordLength_) {
    throw WriterError(path_.string() + ": patch outside record " + std::to_string(recordNumber));
  }
  if (recordNumber > flushed_) {
    std::memcpy(Slot(recordNumber) + offset, bytes.data(), bytes.size());
    return;
  }
  // On its way to the file or there already: patched in the file once the write is done.
  FinishWrite();
  const off_t at = static_cast<off_t>(recordNumber - 1) * recordLength_ + static_cast<off_t>(offset);
  if (!WriteAll(fd_, bytes.data(), bytes.size(), at)) Fail("write");
}

void RecordFileWriter::PatchU32(std::uint32_t recordNumber, std::size_t offset, std::uint32_t value) {
  std::byte b[4];
  for (int i = 0; i < 4; ++i) b[i] = static_cast<std::byte>((value >> (8 * i)) & 0xFF);
  Patch(recordNumber, offset, b);
}

void RecordFileWriter::WriteOut(std::uint32_t upTo) {
  // The records lie in at most two pieces of the ring: up to its end, then from its start.
  while (flushed_ < upTo) {
    const std::uint32_t first = flushed_ + 1;
    // In a ring of 8 with first 7 and upTo 10, two records remain to the ring's end; the next
    // round starts at record 9, in the first slot, and writes the other two.
    const std::uint32_t toRingEnd = capacity_ - (first - 1) % capacity_;
    const std::uint32_t n = std::min(upTo - flushed_, toRingEnd);
    if (!WriteAll(fd_, Slot(first), std::size_t{n} * recordLength_)) Fail("write");
    flushed_ += n;
  }
}

void RecordFileWriter::Close() {
  if (fd_ < 0) return;
  FinishWrite();
  WriteOut(count_);
  int fd = fd_;
  // Cleared before the close, so the destructor does not close the descriptor a second time when
  // Fail() throws.
  fd_ = -1;
  if (::close(fd) != 0) Fail("close");
}

void WriteWholeFile(const std::filesystem::path& path, std::span<const std::byte> bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw WriterError("cannot create " + path.string() + ": " + std::strerror(errno));
  bool ok = WriteAll(fd, bytes.data(), bytes.size());
  // close() may change errno, so the write's error is kept first; a close error counts only when
  // the write succeeded.
  int saved = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (!ok) throw WriterError("cannot write " + path.string() + ": " + std::strerror(saved));
}

}  // namespace corvant
