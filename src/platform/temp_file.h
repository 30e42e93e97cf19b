// Temporary files: the system's temporary directory, unique file names created safely,
// and TempFile, which owns one such file and leaves nothing behind.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvant::platform {

// The system's directory for temporary files: TMPDIR, else /tmp on Linux; GetTempPath on Windows.
std::string SystemTempDirectory();

// Creates a new empty file named prefix + a unique number + ".tmp" in dir (the Windows
// temporary-file-name scheme: up to three prefix characters, four hex digits). The file is
// created exclusively with owner-only permissions, so a name planted by someone else is
// never reused. Returns the full path, or nothing when no file could be created.
std::optional<std::string> CreateUniqueTempFile(const std::string& dir, std::string_view prefix);

// path with its extension (from the last '.' of the file name) replaced by ext, which
// includes its dot; when the name has no dot, ext is appended.
std::string ReplaceExtension(const std::string& path, std::string_view ext);

// Owns one temporary file. On Linux the file is unlinked as soon as it is open and lives on
// as the open descriptor alone, so that nothing is left on disk whatever happens to the
// process (killed, or ended with the file still in use); on Windows it keeps its name until it
// is deleted. Either way it is gone when the object goes or is reset. Move-only.
class TempFile {
 public:
  TempFile() = default;
  TempFile(TempFile&& other) noexcept;
  TempFile& operator=(TempFile&& other) noexcept;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() { Remove(); }

  // Creates the file at path, which must not exist yet, readable and writable by its owner
  // only (a symbolic link in its place is not followed). Nothing when it cannot be created;
  // `taken` then tells whether something else has the name.
  static std::optional<TempFile> Create(std::string path, bool* taken = nullptr);
  // Takes over the file just created at path (by CreateUniqueTempFile); nothing when it
  // cannot be opened, and the file is deleted then.
  static std::optional<TempFile> Adopt(std::string path);

  // The name the file was created with (on Linux no longer on disk): for the trace.
  const std::string& path() const { return path_; }
  bool empty() const { return path_.empty(); }
#if !defined(_WIN32)
  // The open descriptor; the file's users duplicate it rather than open the file by name.
  int descriptor() const { return fd_; }
#endif
  // The file's size now; 0 when it cannot be had.
  std::uint64_t Size() const;

  // Deletes the file now; afterwards the object owns nothing.
  void Remove() noexcept;

 private:
  explicit TempFile(std::string path) : path_(std::move(path)) {}

  std::string path_;
#if !defined(_WIN32)
  int fd_ = -1;
#endif
};

}  // namespace corvant::platform
