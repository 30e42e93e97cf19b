// The reads of MappedFile that are the same on every platform: a copy out of the mapping or
// straight from the file, and a view of bytes read into the object's own buffer.
#include "platform/mapped_file.h"

#include <cstring>

namespace corvant {

ReadStatus MappedFile::ReadIntoBuffer(std::uint64_t offset, std::size_t length, std::span<const std::byte>& out) {
  buffer_.resize(length);
  std::size_t done = 0;
  const ReadStatus status = ReadAt(offset, buffer_, done);
  if (status == ReadStatus::Ok) out = {buffer_.data(), done};
  return status;
}

ReadStatus MappedFile::Read(std::uint64_t offset, std::span<std::byte> dest, std::size_t& bytes_read) {
  bytes_read = 0;
  if (!is_open()) return ReadStatus::Failed;
  if (map_ == nullptr) return ReadAt(offset, dest, bytes_read);
  std::span<const std::byte> bytes;
  const ReadStatus status = View(offset, dest.size(), bytes);
  if (status == ReadStatus::Ok && !bytes.empty()) {
    std::memcpy(dest.data(), bytes.data(), bytes.size());
    bytes_read = bytes.size();
  }
  return status;
}

}  // namespace corvant
