// Temporary files: the system's temporary directory, unique file names created safely,
// and TempFile, which deletes its file when it goes away.
#pragma once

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

// Owns one file on disk and deletes it when destroyed or reset. Move-only.
class TempFile {
 public:
  TempFile() = default;
  explicit TempFile(std::string path) : path_(std::move(path)) {}
  TempFile(TempFile&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
  TempFile& operator=(TempFile&& other) noexcept;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() { Remove(); }

  const std::string& path() const { return path_; }
  bool empty() const { return path_.empty(); }

  // Deletes the file now; afterwards the object owns nothing.
  void Remove() noexcept;

 private:
  std::string path_;
};

}  // namespace corvant::platform
