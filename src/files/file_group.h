// Opening the set of files a statement needs in one fixed global order, so that statements,
// connections and the application never take two files in opposite orders.
#pragma once

#include <cstdint>
#include <span>

#include "files/data_file.h"

namespace corvant {

// One file a statement needs and how. An entry with file id -1 ends a list early.
struct FileListEntry {
  std::int32_t file_id = -1;
  FileAccess access = FileAccess::Read;
  FileSharing sharing = FileSharing::DenyWrite;
};

// The order in which a group is opened (and, reversed, closed): 275 ids; ids 239-243 are not
// in it and are never opened by a group.
std::span<const std::uint16_t> FileOpenOrder();

// Opens every listed file in FileOpenOrder (the first entry of an id counts; ids outside the
// order are skipped). When one fails, the files this call opened are closed again in reverse
// order and the result is false; the caller reports "Cannot open data file".
bool OpenFileGroup(FileTable& table, std::span<const FileListEntry> list);

// Closes every listed file once, in reverse FileOpenOrder.
void CloseFileGroup(FileTable& table, std::span<const FileListEntry> list);

// OpenFileGroup that throws DriverError(CannotOpenDataFile) on failure.
void OpenFileGroupOrFail(FileTable& table, std::span<const FileListEntry> list);

}  // namespace corvant
