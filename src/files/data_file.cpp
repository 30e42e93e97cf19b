#include "files/data_file.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "files/file_trace.h"
#include "platform/message_pump.h"

namespace corvant {
namespace {

using Clock = std::chrono::steady_clock;

// Paths this long are replaced by their short form where the platform has short names.
constexpr std::size_t kShortenFrom = 127;
// A wait for a held file tries again this often, and pumps messages in slices of this.
constexpr std::chrono::milliseconds kRetryStep{100};
constexpr std::chrono::milliseconds kPumpSlice{20};

// Sleeps until the next try, pumping the thread's network messages when they are on.
// A small variation per attempt keeps two of our processes from retrying in lockstep.
void PauseBeforeRetry(const FileWaitPolicy& policy, Clock::time_point deadline, int attempt) {
  const Clock::time_point wake =
      std::min(deadline, Clock::now() + kRetryStep + std::chrono::milliseconds((attempt * 37) % 50));
  while (Clock::now() < wake) {
    if (policy.net_messages) PumpMessages();
    std::this_thread::sleep_for(std::min<Clock::duration>(kPumpSlice, wake - Clock::now()));
  }
}

// Runs attempt() until it is not busy or the policy's wait is over.
template <typename Status, typename Attempt>
Status RetryWhileBusy(const FileWaitPolicy& policy, Status busy, Attempt attempt) {
  Status status = attempt();
  if (status != busy) return status;  // the usual case asks no clock
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(policy.lock_wait_ms);
  for (int tries = 0; status == busy && Clock::now() < deadline; ++tries) {
    PauseBeforeRetry(policy, deadline, tries);
    status = attempt();
  }
  return status;
}

// Whether a request may share a file already held with the first opener's access and sharing.
bool SharesWithHolder(FileAccess held_access, FileSharing held_sharing, FileAccess access,
                      FileSharing sharing) {
  switch (access) {
    case FileAccess::Read:
      if (held_access == FileAccess::Write) return false;
      break;
    case FileAccess::Write:
    case FileAccess::ReadWrite:
      if (held_access != FileAccess::ReadWrite) return false;
      break;
  }
  switch (sharing) {
    case FileSharing::Exclusive:
      return held_sharing == FileSharing::Exclusive;
    case FileSharing::DenyWrite:
      return held_sharing == FileSharing::Exclusive || held_sharing == FileSharing::DenyWrite;
    case FileSharing::DenyRead:
      return held_sharing == FileSharing::Exclusive || held_sharing == FileSharing::DenyRead;
    default:
      return true;
  }
}

}  // namespace

bool InitialiseFile(DataFile& file) {
  ForgetWindow(file);
  file.file_.Close();
  file.path_.clear();
  file.record_length_ = 0;
  file.key_type_ = IndexKeyType::Text;
  file.duplicate_keys_ = false;
  file.index_position_ = 0;
  file.first_access_.reset();
  file.first_sharing_ = FileSharing::Compatibility;
  file.open_count_ = 0;
  file.trace_reads_ = false;
  file.last_error_ = 0;
  file.copy_.clear();
  return true;
}

void SetFilePath(DataFile& file, std::string path) {
  file.path_ = path.size() >= kShortenFrom ? ShortFormOfPath(path) : std::move(path);
}

void SetRecordLength(DataFile& file, std::uint32_t length) { file.record_length_ = length; }

void SetFileLayout(DataFile& file, std::uint32_t record_length, IndexKeyType key_type,
                   bool duplicate_keys) {
  file.record_length_ = record_length;
  file.key_type_ = key_type;
  file.duplicate_keys_ = duplicate_keys;
}

bool Open(DataFile& file, FileAccess access, FileSharing sharing) {
  if (file.file_.is_open() || file.open_count_ >= 1) {
    if (!file.first_access_ || !SharesWithHolder(*file.first_access_, file.first_sharing_, access, sharing)) {
      return false;
    }
    ++file.open_count_;
    return true;
  }
  if (file.path_.empty()) return false;
  const OpenStatus status = RetryWhileBusy(file.wait_, OpenStatus::Busy,
                                           [&] { return file.file_.Open(file.path_, access, sharing); });
  if (status != OpenStatus::Opened) {
    file.last_error_ = file.file_.last_error();
    return false;
  }
  file.last_error_ = 0;
  file.first_access_ = access;
  file.first_sharing_ = sharing;
  file.open_count_ = 1;
  file.trace_reads_ = RecordReadsTraced();
  TraceFileOpened(file.path_);
  return true;
}

void Close(DataFile& file) {
  if (!file.file_.is_open()) return;
  if (--file.open_count_ == 0) {
    TraceFileClosed(file.path_);
    ForgetWindow(file);
    file.file_.Close();
  }
  if (file.open_count_ <= 0) {
    file.open_count_ = 0;
    file.first_access_.reset();
  }
}

namespace {

// The bytes at [offset, offset + length) of a file the caller holds open, waiting out a
// region another process has locked.
std::span<const std::byte> ViewHeld(MappedFile& os_file, const FileWaitPolicy& policy,
                                    std::uint64_t offset, std::size_t length, int& last_error) {
  std::span<const std::byte> bytes;
  const ReadStatus status = RetryWhileBusy(policy, ReadStatus::Locked,
                                           [&] { return os_file.View(offset, length, bytes); });
  if (status != ReadStatus::Ok) {
    last_error = os_file.last_error();
    return {};
  }
  return bytes;
}

}  // namespace

// The window ends whenever the mapping may move or the known size may have shrunk under it.
void ForgetWindow(DataFile& file) {
  file.window_ = nullptr;
  file.window_length_ = 0;
  file.window_uses_ = 0;
}

namespace {

// Records a window serves before the file is asked again: few enough that a scan still
// passes through the file's size checks every few dozen records, many enough that a
// sequential scan costs no file call per record.
constexpr std::uint32_t kWindowRecords = 64;

bool ServedFromWindow(const DataFile& file) {
  return file.open_count() >= 1 && file.is_open() && file.first_access() &&
         *file.first_access() != FileAccess::Write;
}

}  // namespace

// The record at offset of a held file, whole or empty: from the window when it lies there,
// else from a new window of the records from offset on.
std::span<const std::byte> HeldRecord(DataFile& file, std::uint64_t offset) {
  const std::size_t length = file.record_length_;
  if (file.window_uses_ == 0 || offset < file.window_offset_ ||
      offset + length > file.window_offset_ + file.window_length_) {
    ForgetWindow(file);
    const std::span<const std::byte> bytes =
        ViewHeld(file.file_, file.wait_, offset, std::size_t{kWindowRecords} * length, file.last_error_);
    if (bytes.size() < length) return {};  // past the end, or a partial last record
    if (!file.file_.mapped()) return bytes.first(length);  // bytes read into a buffer: no window
    file.window_ = bytes.data();
    file.window_offset_ = offset;
    file.window_length_ = bytes.size();
    file.window_uses_ = kWindowRecords;
  }
  --file.window_uses_;
  return {file.window_ + (offset - file.window_offset_), length};
}

std::span<const std::byte> ReadBytes(DataFile& file, std::uint64_t offset, std::size_t length) {
  if (length == 0) return {};
  ForgetWindow(file);
  if (ServedFromWindow(file)) {
    // Held by someone and readable: what a hold of our own would allow, without taking it on
    // every record of a scan.
    return ViewHeld(file.file_, file.wait_, offset, length, file.last_error_);
  }
  FileHold hold(file, FileAccess::Read, FileSharing::DenyNone);
  if (!hold) return {};
  if (file.open_count_ > 1) {
    // Someone holds the file and keeps it open after this read: a view will do.
    return ViewHeld(file.file_, file.wait_, offset, length, file.last_error_);
  }
  // Opened for this read alone: it closes when the hold ends, so the bytes are copied out.
  file.copy_.resize(length);
  std::size_t bytes = 0;
  const ReadStatus status = RetryWhileBusy(file.wait_, ReadStatus::Locked,
                                           [&] { return file.file_.Read(offset, file.copy_, bytes); });
  if (status != ReadStatus::Ok) {
    file.last_error_ = file.file_.last_error();
    bytes = 0;
  }
  return std::span<const std::byte>(file.copy_).first(bytes);
}

std::span<const std::byte> ReadRecViewOutsideWindow(DataFile& file, std::uint32_t n) {
  if (n == 0 || file.record_length_ == 0) return {};
  const std::uint64_t offset = static_cast<std::uint64_t>(n - 1) * file.record_length_;
  // The usual step of a scan: the next record lies in the window (which only a held file has).
  // A window the file was cut short under is asked of the file again.
  if (file.window_uses_ != 0 && offset >= file.window_offset_ &&
      offset + file.record_length_ <= file.window_offset_ + file.window_length_ && !file.file_.CutShort()) {
    if (file.trace_reads_) TraceRecordRead(file.path_, n);
    --file.window_uses_;
    return {file.window_ + (offset - file.window_offset_), file.record_length_};
  }
  if (file.open_count_ >= 1 ? file.trace_reads_ : RecordReadsTraced()) TraceRecordRead(file.path_, n);
  if (ServedFromWindow(file)) return HeldRecord(file, offset);
  std::span<const std::byte> record = ReadBytes(file, offset, file.record_length_);
  // A partial last record is no record.
  return record.size() == file.record_length_ ? record : std::span<const std::byte>();
}

std::uint32_t ReadRec(DataFile& file, std::uint32_t n, std::span<std::byte> buffer) {
  if (buffer.empty()) return 0;
  std::span<const std::byte> record = ReadRecView(file, n);
  const std::size_t bytes = std::min(record.size(), buffer.size());
  if (bytes > 0) std::memcpy(buffer.data(), record.data(), bytes);
  if (ViewCutShort(file)) return 0;
  return static_cast<std::uint32_t>(bytes);
}

std::uint32_t RecordCount(DataFile& file) {
  if (file.record_length_ == 0) return 0;
  FileHold hold(file, FileAccess::Read, FileSharing::DenyNone);
  if (!hold) return 0;
  ForgetWindow(file);
  const std::optional<std::uint64_t> size = file.file_.Size();
  if (!size) return 0;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(*size / file.record_length_, UINT32_MAX));
}

bool RecordExists(DataFile& file, std::uint32_t n) {
  if (n == 0 || file.record_length_ == 0) return false;
  const std::uint64_t offset = static_cast<std::uint64_t>(n - 1) * file.record_length_;
  if (ServedFromWindow(file)) return !HeldRecord(file, offset).empty();
  return ReadBytes(file, offset, file.record_length_).size() == file.record_length_;
}

}  // namespace corvant
