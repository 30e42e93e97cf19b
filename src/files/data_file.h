// Data files of the company directory: one DataFile per file id of a connection, opened on
// demand with open counts so that nested users share one operating-system file, and read by
// record number.
//
// Records are numbered from 1; record n lies at byte (n - 1) x record length; files have no
// header. A file holds size / record length whole records; a partial record at the end (an
// append in progress or a damaged file) is not a record, and neither is any number outside
// 1 ... RecordCount: reading one gives 0 bytes.
//
// The first opener of a file fixes its access and sharing until the open count falls back to
// 0; later opens are compared with them (see Open). A file held by someone else is waited for
// up to FileWaitPolicy::lock_wait_ms and then fails like any other open error.
//
// Records of a file someone holds open are served from a view of up to 64 records at a time,
// so that a sequential scan makes no call into the operating-system file per record; the view
// is asked for again after 64 records and dropped whenever the file's size is asked, so growth
// and shrinking are seen as by single reads.
//
// A FileTable belongs to one connection and is used by one thread at a time: the calls on a
// connection take turns (driver/call_frame.h).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/mapped_file.h"

namespace corvant {

// Key type of an index file (see files/index_file.h for the encodings and the orders).
enum class IndexKeyType : std::uint8_t { Text = 0, U32 = 1, U16 = 2, Double = 3 };

// How long an open waits for a file that another program holds, and whether the thread's
// network messages are pumped meanwhile. The connection fills it from the data source key
// LockWaitMs and the application's NetMessages switch.
struct FileWaitPolicy {
  // Ten of the application's 3000 ms retry steps; 0 tries once and does not wait.
  static constexpr std::uint32_t kDefaultLockWaitMs = 30000;
  std::uint32_t lock_wait_ms = kDefaultLockWaitMs;
  bool net_messages = false;
};

class DataFile {
 public:
  DataFile() = default;
  DataFile(DataFile&&) noexcept = default;
  DataFile& operator=(DataFile&&) noexcept = default;
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  const std::string& path() const noexcept { return path_; }
  std::uint32_t record_length() const noexcept { return record_length_; }
  IndexKeyType key_type() const noexcept { return key_type_; }
  bool duplicate_keys() const noexcept { return duplicate_keys_; }
  std::int32_t open_count() const noexcept { return open_count_; }
  bool is_open() const noexcept { return file_.is_open(); }
  // Access and sharing of the first opener; no access while the file is not open.
  std::optional<FileAccess> first_access() const noexcept { return first_access_; }
  FileSharing first_sharing() const noexcept { return first_sharing_; }
  // The operating system's error of the last failed open or read, 0 when none.
  int last_error() const noexcept { return last_error_; }

  // The index cursor: the entry last found or stepped to, 0 when none. A scan that shares an
  // index with other users saves and restores it.
  std::uint32_t index_position() const noexcept { return index_position_; }
  void set_index_position(std::uint32_t entry) noexcept { index_position_ = entry; }

  const FileWaitPolicy& wait_policy() const noexcept { return wait_; }
  void set_wait_policy(const FileWaitPolicy& policy) noexcept { wait_ = policy; }

 private:
  friend bool InitialiseFile(DataFile&);
  friend void SetFilePath(DataFile&, std::string);
  friend void SetRecordLength(DataFile&, std::uint32_t);
  friend void SetFileLayout(DataFile&, std::uint32_t, IndexKeyType, bool);
  friend bool Open(DataFile&, FileAccess, FileSharing);
  friend void Close(DataFile&);
  friend std::span<const std::byte> ReadRecView(DataFile&, std::uint32_t);
  friend std::span<const std::byte> ReadRecViewOutsideWindow(DataFile&, std::uint32_t);
  friend std::span<const std::byte> ReadRecRun(DataFile&, std::uint32_t, std::uint32_t);
  friend std::uint32_t RecordCount(DataFile&);
  friend bool RecordExists(DataFile&, std::uint32_t);
  friend std::span<const std::byte> ReadBytes(DataFile&, std::uint64_t, std::size_t);
  friend std::span<const std::byte> HeldRecord(DataFile&, std::uint64_t);
  friend void ForgetWindow(DataFile&);
  friend bool ViewCutShort(const DataFile&);

  std::string path_;
  std::uint32_t record_length_ = 0;
  IndexKeyType key_type_ = IndexKeyType::Text;
  bool duplicate_keys_ = false;
  std::uint32_t index_position_ = 0;
  std::optional<FileAccess> first_access_;
  FileSharing first_sharing_ = FileSharing::Compatibility;
  std::int32_t open_count_ = 0;
  bool trace_reads_ = false;  // the Read trace, taken at the first open (settings never change)
  int last_error_ = 0;
  FileWaitPolicy wait_;
  MappedFile file_;
  std::vector<std::byte> copy_;  // a record read while nobody held the file open
  // Records of a held, mapped file are served from one view of several records, asked of the
  // file again after a few uses so that the file's own size checks still run (see
  // data_file.cpp); empty whenever anything else may have moved the mapping.
  const std::byte* window_ = nullptr;
  std::uint64_t window_offset_ = 0;
  std::size_t window_length_ = 0;
  std::uint32_t window_uses_ = 0;
};

// --- Setting a file up -------------------------------------------------------------------------

// Closes the file if it is open and resets it: no path, record length 0, text keys without
// duplicates, cursor 0, open count 0, no first opener. The wait policy stays. Returns true.
bool InitialiseFile(DataFile& file);

// Stores the path every later open uses; a path of 127 characters or more is replaced by its
// short form where the platform has short names.
void SetFilePath(DataFile& file, std::string path);

void SetRecordLength(DataFile& file, std::uint32_t length);
inline std::uint32_t GetRecordLength(const DataFile* file) { return file ? file->record_length() : 0; }

// Record length, key type and duplicate-keys flag in one step, as the registry gives them.
void SetFileLayout(DataFile& file, std::uint32_t record_length, IndexKeyType key_type,
                   bool duplicate_keys);

// --- Opening and closing -------------------------------------------------------------------------

// Opens the file for the caller; true when it is open for the caller afterwards.
// A file already open is not opened again: the request is compared with the first opener's
// access and sharing and refused (false, nothing changed) when
//   - read is asked and the first opener has write-only access,
//   - write or read-write is asked and the first opener has not read-write access,
//   - Exclusive is asked and the first opener did not use Exclusive,
//   - DenyWrite is asked and the first opener used neither Exclusive nor DenyWrite,
//   - DenyRead is asked and the first opener used neither Exclusive nor DenyRead.
// Otherwise the file is opened by its path; when another program's access or sharing stands
// in the way, the open is retried until the wait policy's time is up.
bool Open(DataFile& file, FileAccess access, FileSharing sharing);

// Undoes one Open; the operating-system file is closed when the count reaches 0.
void Close(DataFile& file);

// Holds a file open for a scope.
class FileHold {
 public:
  FileHold(DataFile& file, FileAccess access, FileSharing sharing)
      : file_(&file), held_(Open(file, access, sharing)) {}
  ~FileHold() {
    if (held_) Close(*file_);
  }
  FileHold(const FileHold&) = delete;
  FileHold& operator=(const FileHold&) = delete;
  explicit operator bool() const noexcept { return held_; }

 private:
  DataFile* file_;
  bool held_;
};

// --- Reading ---------------------------------------------------------------------------------

// Copies record n into buffer and returns the bytes copied: the record length (or the buffer
// size when that is smaller), 0 for n = 0, an empty buffer, a record outside 1 ... RecordCount
// or a file that cannot be opened. Opens and closes the file itself, so it works whether or
// not someone holds the file open; when someone does, the read costs no system call.
std::uint32_t ReadRec(DataFile& file, std::uint32_t n, std::span<std::byte> buffer);

// Record n without a copy; empty when absent. The view stays valid until the next read, Close
// or InitialiseFile of this file. (Defined below.)
//
// ReadRecView of a record that is not served from the window of a held file.
std::span<const std::byte> ReadRecViewOutsideWindow(DataFile& file, std::uint32_t n);

// The usual step of a scan, here so that it costs no call: the next record lies in the window
// of a held file (which the file was not cut short under). Anything else is ReadRecView's.
inline std::span<const std::byte> ReadRecView(DataFile& file, std::uint32_t n) {
  const std::uint64_t offset = static_cast<std::uint64_t>(n - 1) * file.record_length_;
  if (n != 0 && file.window_uses_ != 0 && !file.trace_reads_ && offset >= file.window_offset_ &&
      offset + file.record_length_ <= file.window_offset_ + file.window_length_ && !file.file_.CutShort()) {
    --file.window_uses_;
    return {file.window_ + (offset - file.window_offset_), file.record_length_};
  }
  return ReadRecViewOutsideWindow(file, n);
}

// Records n, n + 1, ... as one view, up to `most` of them and at least record n itself (empty
// when it is absent): those of the window that served record n which follow it there, so
// that a scan reading records in turn takes them without a read per record. The view stays
// valid as ReadRecView's does, and the records in it count as read from the window.
inline std::span<const std::byte> ReadRecRun(DataFile& file, std::uint32_t n, std::uint32_t most) {
  const std::span<const std::byte> first = ReadRecView(file, n);
  const std::uint64_t offset = static_cast<std::uint64_t>(n - 1) * file.record_length_;
  if (first.empty() || most <= 1 || file.window_ == nullptr || file.trace_reads_ || offset < file.window_offset_ ||
      first.data() != file.window_ + (offset - file.window_offset_)) {
    return first;
  }
  const std::uint64_t after = (file.window_offset_ + file.window_length_ - offset) / file.record_length_ - 1;
  const auto more = static_cast<std::uint32_t>(std::min<std::uint64_t>({after, file.window_uses_, most - 1}));
  file.window_uses_ -= more;
  return {first.data(), std::size_t{more + 1} * file.record_length_};
}

// Whether the file was cut short by another program under a view handed out since the last
// read, so that bytes of it that the file lost read as zeros: a reader that copies a record
// out of a view asks this afterwards and takes no record when it is true (the next read asks
// the file's size again).
inline bool ViewCutShort(const DataFile& file) { return file.file_.CutShort(); }

// Whole records in the file now; 0 when it cannot be opened or has record length 0.
std::uint32_t RecordCount(DataFile& file);

// Whether record n lies within 1 ... RecordCount; cheap while the file is held open.
bool RecordExists(DataFile& file, std::uint32_t n);

// The bytes [offset, offset + length) as far as the file holds them (memo files, which are
// byte streams); opens and closes like ReadRecView and has the same view lifetime.
std::span<const std::byte> ReadBytes(DataFile& file, std::uint64_t offset, std::size_t length);

// --- The connection's files ----------------------------------------------------------------------

inline constexpr std::size_t kFileTableSize = 280;
// Ids 0-243 are the application's files; 244-279 the report work files and chart layouts.
inline constexpr std::size_t kRegistryFileCount = 244;

class FileTable {
 public:
  FileTable() = default;
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  DataFile& operator[](std::size_t id) { return files_[id]; }
  const DataFile& operator[](std::size_t id) const { return files_[id]; }
  // The file of an id, nullptr when the id is outside 0 ... 279.
  DataFile* Find(std::int64_t id) {
    return id >= 0 && id < static_cast<std::int64_t>(kFileTableSize) ? &files_[id] : nullptr;
  }

  // Gives every file the connection's wait policy.
  void SetWaitPolicy(const FileWaitPolicy& policy) {
    for (DataFile& file : files_) file.set_wait_policy(policy);
  }

 private:
  std::array<DataFile, kFileTableSize> files_;
};

}  // namespace corvant
