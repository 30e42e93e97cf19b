// The four temporary files of a statement: the row index (a unique "DNM" file in the
// temporary directory) and its three companions with the extensions .000, .001 and .002,
// which hold result rows and sort runs. They are created empty when the statement is
// allocated, reused by every execution and deleted when the statement is dropped; on Linux
// their names are gone as soon as they are open (platform::TempFile), so that nothing is left
// behind whatever happens to the process.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/temp_file.h"
#include "results/result_files.h"

namespace corvant {

// The row index: 8-byte entries giving the fetch order of the result rows.
struct RowIndexFile {
  platform::TempFile file;
  std::uint32_t entries = 0;    // entries written
  std::uint16_t entrySize = 8;  // bytes per entry
};

// A result or sort file.
struct WorkFile {
  platform::TempFile file;
  std::uint32_t rowCount = 0;
  std::uint16_t rowSize = 0;
};

class StatementFiles {
 public:
  // Creates the four files in dir: a unique name "DNMxxxx.tmp" and the same name with the
  // extensions .000, .001 and .002, each created exclusively and readable by the owner only.
  // When a companion name is taken already, another unique name is chosen. Nothing when the
  // files cannot be created (nothing is left behind then).
  static std::optional<StatementFiles> Create(const std::string& dir);

  // Forgets the current result: counts back to zero, both current work files the first.
  // The files stay on disk.
  void Reset();

  // The four names, row index first (for the trace).
  std::array<std::string, 4> Paths() const;
  // The four files as the result store reaches them.
  ResultFiles Files() const { return {&rowIndex.file, &work[0].file, &work[1].file, &work[2].file}; }

  RowIndexFile rowIndex;
  std::array<WorkFile, 3> work;
  std::uint8_t readingFile = 0;  // index into work of the file being read
  std::uint8_t writingFile = 0;  // index into work of the file being written
  // The executor keeps the open handles of these files beside them while a result is built
  // or read; they are closed whenever the cursor is closed.
};

}  // namespace corvant
