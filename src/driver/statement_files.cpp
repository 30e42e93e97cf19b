#include "driver/statement_files.h"

#include <cstdio>

#include "platform/file_system.h"

namespace corvant {

std::optional<StatementFiles> StatementFiles::Create(const std::string& dir) {
  // A few attempts: each failure on a taken companion name moves on to a new unique name.
  for (int attempt = 0; attempt < 64; ++attempt) {
    const std::optional<std::string> base = platform::CreateUniqueTempFile(dir, "DNM");
    if (!base) return std::nullopt;
    std::optional<platform::TempFile> index = platform::TempFile::Adopt(*base);
    if (!index) return std::nullopt;
    StatementFiles files;
    files.rowIndex.file = std::move(*index);
    bool complete = true;
    for (int k = 0; k < 3 && complete; ++k) {
      char ext[8];
      std::snprintf(ext, sizeof ext, ".%03d", k);
      bool taken = false;
      std::optional<platform::TempFile> work = platform::TempFile::Create(platform::ReplaceExtension(*base, ext), &taken);
      if (work) {
        files.work[static_cast<std::size_t>(k)].file = std::move(*work);
      } else if (taken) {
        complete = false;  // someone else's file: never touch it, pick another name
      } else {
        return std::nullopt;  // `files` removes what was created
      }
    }
    if (complete) return files;
  }
  return std::nullopt;
}

void StatementFiles::Reset() {
  rowIndex.entries = 0;
  rowIndex.entrySize = 8;
  for (WorkFile& w : work) {
    w.rowCount = 0;
    w.rowSize = 0;
  }
  readingFile = 0;
  writingFile = 0;
}

std::array<std::string, 4> StatementFiles::Paths() const {
  return {rowIndex.file.path(), work[0].file.path(), work[1].file.path(), work[2].file.path()};
}

}  // namespace corvant
